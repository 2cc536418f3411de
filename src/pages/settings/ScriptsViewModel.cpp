/*
 * Lists stored scripts, tracks which one is selected and runs the flows that create, edit and
 * delete them. The selection lives in a provider under a key of this page; a listener mirrors it
 * into a member, so writes go to the provider and come back as signals. Opening an editor reads
 * the script and its text, builds the page and links its signals to save and close coroutines
 * through a shared state. That state outlives the page, so those flows can finish after the page
 * is gone.
 */
#include "pages/settings/ScriptsViewModel.h"

#include "common/AppLog.h"
#include "common/AppPaths.h"
#include "common/Identifiers.h"
#include "components/DialogModel.h"
#include "components/Dialogs.h"
#include "components/FramedCreation.h"
#include "components/InputDialogModel.h"
#include "components/MessageQueue.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/RouteHelpers.h"
#include "components/Sheets.h"
#include "core/ScriptFiles.h"
#include "l10n/AppLocalizations.h"
#include "pages/settings/SettingsPageServices.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QQmlEngine>
#include <QQuickItem>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// A cleared selection, or one holding anything but an integer, counts as no selection.
std::optional<qint64> idOf(const AnyValue& value)
{
    const Json& json = value.json();
    if (json.is_number_integer())
        return json.get<qint64>();
    return std::nullopt;
}

// What one open editor needs, also after the page that opened it is gone.
struct EditState {
    // None for a new script.
    std::optional<Script> script;
    // The text the editor opened with.
    QString openedText;
    // Becomes null when the editor is destroyed, and closing it then does nothing.
    QPointer<QQuickItem> editor;
    // While this is set, a successful save closes the editor. Once the page is gone, a save still
    // stores the script but leaves the editor alone, and a close request no longer saves.
    QPointer<ScriptsViewModel> page;
    QPointer<OverlayStack> stack;
    // A plain pointer without a guard, so the container has to outlive every open editor and its
    // running flows.
    ProviderContainer* container = nullptr;
    QString scriptsDir;
};

void closeEditorOf(const EditState& state)
{
    if (!state.editor)
        return;
    if (OverlayRoute* route = enclosingRoute(state.editor))
        route->close();
}

// A failed step ends its action: logged, and its text shown as a toast.
void reportFailure(const QString& title, const std::exception& error)
{
    const QString text = QString::fromUtf8(error.what());
    logAppMessage(title % u" ===> "_s % text, LogLevel::warning);
    showMessage(text);
}

// The arguments are taken by value because the coroutine goes on after its caller has returned;
// references to the signal's arguments would dangle after the first suspension.
QCoro::Task<> runSave(std::shared_ptr<EditState> state, QString title, QString content)
{
    Script toSave;
    if (state->script) {
        // An existing script is copied so that it keeps its id and other fields, and only the
        // label is replaced.
        toSave = *state->script;
        toSave.label = title;
    } else {
        toSave = newScript(title);
    }
    // The file comes first: a failure here leaves the list and the database alone.
    Script saved;
    try {
        QCoro::Task<Script> writing = saveScriptText(state->scriptsDir, toSave, content);
        saved = co_await writing;
    } catch (const std::exception& error) {
        reportFailure(u"saveScript"_s, error);
        co_return;
    }

    // The label from before the edit, empty for a new script. It lets a script keep its own name
    // in the checks below.
    const QString editedLabel = state->script ? state->script->label : QString();
    if (saved.label.isEmpty()) {
        auto* dialog = new InputDialogModel;
        dialog->setTitle(texts().save());
        dialog->setValue(QString());
        dialog->setLabelText(texts().pleaseEnterScriptName());
        dialog->setValidateMode(InputDialogModel::ValidateMode::OnUserInteraction);
        ProviderContainer* container = state->container;
        // The rule reads the script list each time it runs, so a name taken while the dialog is
        // open is noticed. It captures the container and not the page, which may be gone.
        dialog->setRule([container, editedLabel](const QString& value) {
            return scriptNameError(container->scriptsProvider.value().valueOr({}), editedLabel, value);
        });
        QCoro::Task<QVariant> asking = showAppDialog(dialog, true, state->stack);
        const QVariant answer = co_await asking;
        // Without a name the save ends before the list is touched, and the editor stays open.
        if (!answer.isValid() || answer.toString().isEmpty())
            co_return;
        saved.label = answer.toString();
    }

    const QList<Script> scripts = state->container->scriptsProvider.value().valueOr({});
    // A title typed in the editor has not been through the dialog's rule, so the name is checked
    // here for both paths. Editing "a" and saving it as "a" passes; a new script called "a" is
    // refused when one exists.
    if ((!state->script || saved.label != editedLabel) && isScriptLabelUsed(scripts, saved.label)) {
        const QString message = texts().existsTip(texts().name());
        QCoro::Task<std::optional<bool>> telling = showMessageDialog(message, std::nullopt, true, state->stack);
        co_await telling;
        co_return;
    }
    state->container->putScript(saved);
    if (state->page)
        closeEditorOf(*state);
}

QCoro::Task<> runClose(std::shared_ptr<EditState> state, QString title, QString content)
{
    // Unchanged content needs no question.
    if (content == state->openedText) {
        closeEditorOf(*state);
        co_return;
    }
    const QString message = texts().saveChanges();
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(message, std::nullopt, true, state->stack);
    const std::optional<bool> answer = co_await asking;
    // Anything but a clear "yes" closes the editor without saving, and so does a "yes" given after
    // the page has gone.
    if (answer != std::optional<bool>(true) || !state->page) {
        closeEditorOf(*state);
        co_return;
    }
    // The editor stays open; a successful save closes it.
    QCoro::Task<> saving = runSave(state, title, content);
    co_await saving;
}

// Turns the editor page's requests into the save and close flows.
class ScriptEditorHooks final : public QObject {
    Q_OBJECT

public:
    // The editor is the parent, so the hooks are destroyed with it. Flows already running hold
    // their own reference to the shared state and continue.
    ScriptEditorHooks(std::shared_ptr<EditState> state, QQuickItem* editor)
        : QObject(editor)
        , m_state(std::move(state))
    {
        // The signals are looked up by signature at run time, since the item is known here only as
        // a QQuickItem. A renamed signal or changed parameter in the QML page would break the link
        // without a compile error.
        connect(editor, SIGNAL(saveRequested(QString, QString)), this, SLOT(save(QString, QString)));
        connect(editor, SIGNAL(closeRequested(QString, QString)), this, SLOT(close(QString, QString)));
    }

public Q_SLOTS:
    void save(const QString& title, const QString& content) { runSave(m_state, title, content); }
    void close(const QString& title, const QString& content) { runClose(m_state, title, content); }

private:
    std::shared_ptr<EditState> m_state;
};

} // namespace

// With an edited label of "a", the value "a" passes and a "b" used by another script fails. For a
// new script the edited label is empty, so every used name fails.
std::optional<QString> scriptNameError(const QList<Script>& scripts, const QString& editedLabel, const QString& value)
{
    if (value.isEmpty())
        return texts().emptyTip(texts().name());
    if (value != editedLabel && isScriptLabelUsed(scripts, value))
        return texts().existsTip(texts().name());
    return std::nullopt;
}

ScriptsViewModel::ScriptsViewModel(QObject* parent)
    : QObject(parent)
    , m_selectionKey(generateUniqueId())
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ScriptsViewModel::textsChanged);
}

ScriptsViewModel::~ScriptsViewModel() = default;

void ScriptsViewModel::componentComplete()
{
    AppController* controller = settingsPageController(qmlEngine(this));
    // A controller attached by hand before completion is kept, along with its scripts directory.
    if (!m_controller && controller && controller->isAttached())
        attach(*controller);
}

void ScriptsViewModel::attach(AppController& controller, std::optional<QString> scriptsDir)
{
    m_controller = &controller;
    m_scriptsDir = scriptsDir ? *scriptsDir : AppPaths::instance().scriptsDirPath();
    ProviderContainer& c = controller.container();
    // A changed list also announces the selection, because the selected index is worked out from
    // the list.
    m_scriptsSubscription
        = announce(c.scriptsProvider, this, &ScriptsViewModel::scriptsChanged, &ScriptsViewModel::selectionChanged);
    StateProvider<AnyValue>& selection = c.selectedItemProvider(m_selectionKey);
    m_selectionSubscription = selection.listen([this](const AnyValue&, const AnyValue& next) {
        m_selectedId = idOf(next);
        Q_EMIT selectionChanged();
    });
    // The listener hears later changes, so the value already stored is read once here.
    m_selectedId = idOf(selection.value());
    Q_EMIT scriptsChanged();
    Q_EMIT selectionChanged();
}

QList<Script> ScriptsViewModel::scripts() const
{
    return m_controller ? m_controller->container().scriptsProvider.value().valueOr({}) : QList<Script>();
}

QStringList ScriptsViewModel::labels() const
{
    QStringList result;
    for (const Script& script : scripts())
        result.append(script.label);
    return result;
}

// The selection is kept as an id and searched for on each call, so it follows the script when the
// list changes. With ids 7, 9, 4 and 9 selected the index is 1; once 7 is removed it is 0. A
// selected id no longer in the list gives -1.
int ScriptsViewModel::selectedIndex() const
{
    if (!m_selectedId)
        return -1;
    const QList<Script> list = scripts();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id == *m_selectedId)
            return i;
    }
    return -1;
}

// False before a controller is attached and while scripts are loading, so the empty text does not
// show before the list is known.
bool ScriptsViewModel::empty() const
{
    if (!m_controller)
        return false;
    const ScriptsValue& value = m_controller->container().scriptsProvider.value();
    return !value.isLoading() && value.valueOr({}).isEmpty();
}

QString ScriptsViewModel::title() const
{
    return texts().script();
}

QString ScriptsViewModel::emptyText() const
{
    return texts().nullTip(texts().script());
}

void ScriptsViewModel::setOverlayStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT overlayStackChanged();
}

void ScriptsViewModel::setEditor(QQuickItem* editor)
{
    if (m_editor == editor)
        return;
    m_editor = editor;
    Q_EMIT editorChanged();
}

void ScriptsViewModel::setSelected(std::optional<qint64> id)
{
    if (!m_controller)
        return;
    // Only the provider is written. The listener set up in attach then updates the mirrored id and
    // emits the signal, so the two stay in step.
    m_controller->container().selectedItemProvider(m_selectionKey).set(id ? AnyValue(Json(*id)) : AnyValue());
}

void ScriptsViewModel::select(int index)
{
    const QList<Script> list = scripts();
    if (index >= 0 && index < list.size())
        setSelected(list.at(index).id);
}

// Steps back in two stages: with a script selected it clears the selection and returns false, and
// with none it returns true.
bool ScriptsViewModel::back()
{
    if (!m_selectedId)
        return true;
    setSelected(std::nullopt);
    return false;
}

void ScriptsViewModel::leave(QQuickItem* page)
{
    if (enclosingRoute(page))
        popIfCurrent(page);
}

void ScriptsViewModel::add()
{
    openScriptEditor(std::nullopt);
}

void ScriptsViewModel::edit()
{
    if (m_selectedId)
        openScriptEditor(*m_selectedId);
}

void ScriptsViewModel::deleteSelected()
{
    if (m_selectedId)
        deleteFlow(*m_selectedId);
}

// Not a coroutine itself: the references are read into the properties before it returns, so the
// caller's values are not needed afterwards. It needs an attached controller, which
// openScriptEditor checks first.
QCoro::Task<QQuickItem*> ScriptsViewModel::createEditor(const std::optional<Script>& script, const QString& text)
{
    QVariantMap properties {
        { u"title"_s, script ? script->label : QString() },
        { u"content"_s, text },
        { u"languages"_s, QStringList { u"javascript"_s } },
        { u"allowImport"_s, true },
        { u"titleEditable"_s, true },
        { u"readOnly"_s, false },
        { u"mobile"_s, m_controller->container().isMobileViewProvider.value() },
    };
    return createItemInFrames(qmlEngine(this), componentsView("CodeEditorPage.qml"), std::move(properties));
}

QCoro::Task<> ScriptsViewModel::openScriptEditor(std::optional<qint64> id)
{
    if (!m_controller)
        co_return;
    // The page can be destroyed at each suspension below, so what is needed later is copied into
    // locals and members are used only after the guarded pointer is checked.
    QPointer<ScriptsViewModel> self(this);
    ProviderContainer* container = &m_controller->container();
    const QString scriptsDir = m_scriptsDir;
    std::optional<Script> script;
    std::optional<QString> text;
    try {
        QCoro::Task<std::optional<Script>> reading = container->readScript(id);
        script = co_await reading;
        if (script) {
            QCoro::Task<std::optional<QString>> readingText = readScriptText(scriptsDir, *script);
            text = co_await readingText;
        }
    } catch (const std::exception& error) {
        reportFailure(u"openScriptEditor"_s, error);
        co_return;
    }
    if (!self)
        co_return;
    OverlayStack* stack = m_stack ? m_stack.data() : OverlayStack::app();
    if (!stack)
        co_return;

    auto state = std::make_shared<EditState>();
    state->script = script;
    // The close flow compares against this text, so an untouched template in a new script also
    // counts as unchanged.
    state->openedText = text.value_or(kDefaultScriptText);
    state->page = this;
    state->stack = m_stack;
    state->container = container;
    state->scriptsDir = scriptsDir;
    QCoro::Task<QQuickItem*> creating = createEditor(script, state->openedText);
    QQuickItem* editor = co_await creating;
    if (!editor)
        co_return;
    // The stack is looked up again because the page or its stack may have gone while the editor
    // was being built.
    stack = self && self->m_stack ? self->m_stack.data() : OverlayStack::app();
    if (!self || !stack) {
        // The editor has not been handed to a page route yet, so it must be deleted here.
        delete editor;
        co_return;
    }
    // Set before the editor is shown, because the save and close flows find the route to close
    // through it.
    state->editor = editor;
    new ScriptEditorHooks(state, editor);
    setEditor(editor);
    // The editor is a full page at every width.
    QCoro::Task<QVariant> showing = showAsPage(editor, stack);
    co_await showing;
    // Another editor may have been opened in the meantime, and its entry must not be cleared by
    // this one closing.
    if (self && self->m_editor == editor)
        self->setEditor(nullptr);
}

QCoro::Task<> ScriptsViewModel::deleteFlow(qint64 id)
{
    // The confirmed delete runs to its end even when the page goes meanwhile.
    ProviderContainer* container = &m_controller->container();
    const QString key = m_selectionKey;
    const QString scriptsDir = m_scriptsDir;
    const QString message = texts().deleteTip(texts().script());
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(message, std::nullopt, true, m_stack);
    const std::optional<bool> answer = co_await asking;
    if (answer != std::optional<bool>(true))
        co_return;
    // The script leaves the list first and the file goes last, so a failed file removal is
    // reported but does not bring the script back.
    container->deleteScript(id);
    container->selectedItemProvider(key).set(AnyValue());
    try {
        QCoro::Task<> deleting = deleteScriptFile(scriptsDir, id);
        co_await deleting;
    } catch (const std::exception& error) {
        reportFailure(u"deleteScript"_s, error);
    }
}

} // namespace vantorel

#include "ScriptsViewModel.moc"
