/*
 * Runs backup and restore against WebDAV or a local file, and edits the binding and the restore
 * strategy. Attaching stores the controller and services and listens to the providers; a client is
 * then built from the current binding, and built again when the binding or the busy flag changes.
 * The actions are coroutines that check what they need, ask the user, run the work under the busy
 * flag and report success only when it returned true. The page may be destroyed while a dialog or
 * task is pending, so the actions hold a QPointer to it and test that before touching members
 * again.
 */
#include "pages/settings/BackupViewModel.h"

#include "common/AppPaths.h"
#include "common/BackgroundTask.h"
#include "common/Formatting.h"
#include "common/Detached.h"
#include "components/Dialogs.h"
#include "components/EngineScoped.h"
#include "components/GuardedTask.h"
#include "components/InputDialogModel.h"
#include "components/OptionsDialogModel.h"
#include "l10n/AppLocalizations.h"
#include "l10n/FileFailureTexts.h"
#include "pages/settings/SettingsPageServices.h"
#include "pages/settings/WebDAVFormModel.h"
#include "profiles/BackupService.h"
#include "profiles/LegacyMigration.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QCoroFuture>

namespace vantorel {

namespace {

// Looked up at each call, so a text built after a language change is in the new language.
l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

QString strategyText(RestoreStrategy strategy)
{
    return texts().restoreStrategyLabel(enumValueName(strategy));
}

} // namespace

// Each kind of unreadable profile adds a paragraph only if there is one. With one profile that has
// a url and two that have none, the text is the success line, a paragraph naming the one, and a
// paragraph joining the two with a comma.
QString restoreSuccessMessage(const RestoreOutcome& outcome)
{
    // A subscription is fetched again; a local file can only be given again.
    QStringList subscriptions;
    QStringList localFiles;
    for (const Profile& profile : outcome.unreadableProfiles)
        (profile.url.isEmpty() ? localFiles : subscriptions).append(displayLabel(profile.id, profile.label));
    QString message = texts().restoreSuccess();
    if (!subscriptions.isEmpty())
        message += QStringLiteral("\n\n") + texts().profilesNotReadable(subscriptions.join(QStringLiteral(", ")));
    if (!localFiles.isEmpty())
        message += QStringLiteral("\n\n") + texts().localProfilesNotReadable(localFiles.join(QStringLiteral(", ")));
    return message;
}

BackupViewModel::BackupViewModel(QObject* parent)
    : QObject(parent)
{
    // The strategy label is translated when it is read, so a language change makes the shown text
    // stale although the strategy itself is the same.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &BackupViewModel::strategyChanged);
}

BackupViewModel::~BackupViewModel() = default;

void installBackupPageServices(QQmlEngine& engine, BackupPageServices services)
{
    EngineScoped<BackupPageServices>::install(engine, std::move(services));
}

const BackupPageServices* backupPageServices(const QObject* object)
{
    return EngineScoped<BackupPageServices>::of(object);
}

void BackupViewModel::componentComplete()
{
    AppController* controller = settingsPageController(qmlEngine(this));
    // An earlier attach wins: a model that was given its controller directly is not attached a
    // second time when QML completes it.
    if (m_controller || !controller || !controller->isAttached())
        return;
    const BackupPageServices* services = backupPageServices(this);
    // With no services installed the backup service is null, so the four backup and restore
    // actions return at once, while the binding and the strategy can still be edited.
    attach(*controller, services ? *services : BackupPageServices {});
}

void BackupViewModel::attach(AppController& controller, BackupPageServices services)
{
    m_controller = &controller;
    m_services = std::move(services);
    ProviderContainer& c = controller.container();
    // The old and new values are ignored because rebuild reads the binding from the provider
    // itself.
    m_bindingSubscription = c.davSettingProvider.listen(
        [this](const std::optional<DAVProps>&, const std::optional<DAVProps>&) { rebuild(); });
    // The client is replaced when the flag goes up as well as when it goes down. A running action
    // must therefore hold its own reference to the client it started with.
    m_busySubscription = c.loadingProvider(LoadingTag::backup_restore).listen([this](const bool&, const bool&) {
        Q_EMIT busyChanged();
        rebuild();
    });
    m_settingsSubscription = announceFields(c.appSettingProvider, this,
        onField(&AppSettingProps::restoreStrategy, &BackupViewModel::strategyChanged));
    // Announces the binding and the connectivity; the two signals after it cover the remaining
    // properties that read from the controller, which were empty or false until now.
    rebuild();
    Q_EMIT busyChanged();
    Q_EMIT strategyChanged();
}

std::optional<DAVProps> BackupViewModel::binding() const
{
    return m_controller ? m_controller->container().davSettingProvider.value() : std::nullopt;
}

// Replaces the client to match the current binding, and leaves none when there is no binding. An
// action may still hold the old client, whose signal stays connected; that only causes another
// read, since connectivity() looks at the current client alone.
void BackupViewModel::rebuild()
{
    m_client.reset();
    if (const std::optional<DAVProps> props = binding()) {
        m_client = std::make_shared<DAVClient>(*props, m_services.timeouts);
        connect(m_client.get(), &DAVClient::connectivityChanged, this, &BackupViewModel::connectivityChanged);
    }
    Q_EMIT bindingChanged();
    Q_EMIT connectivityChanged();
}

bool BackupViewModel::bound() const
{
    return binding().has_value();
}

QString BackupViewModel::user() const
{
    const std::optional<DAVProps> props = binding();
    return props ? props->user : QString();
}

QString BackupViewModel::fileName() const
{
    const std::optional<DAVProps> props = binding();
    return props ? props->fileName : QString();
}

int BackupViewModel::connectivity() const
{
    // Zero stands for no client as well as for a check without an answer yet, so it must not be
    // read as proof that a check is running.
    if (!m_client || !m_client->connectivity())
        return 0;
    return *m_client->connectivity() ? 1 : 2;
}

bool BackupViewModel::busy() const
{
    return m_controller && m_controller->container().loadingProvider(LoadingTag::backup_restore).value();
}

QString BackupViewModel::strategyLabel() const
{
    return m_controller ? strategyText(m_controller->container().appSettingProvider.value().restoreStrategy)
                        : QString();
}

void BackupViewModel::setOverlayStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT overlayStackChanged();
}

// The form ends in one of three ways: a saved binding replaces the stored one, a delete clears it,
// and any other result leaves it alone. The provider's listener then rebuilds the client, so
// nothing more is done here.
QCoro::Task<> BackupViewModel::showWebDAVForm()
{
    QPointer<BackupViewModel> self(this);
    auto* form = new WebDAVFormModel(binding());
    QCoro::Task<QVariant> showing = showAppDialog(form, true, m_stack);
    const QVariant result = co_await showing;
    if (!self || !m_controller)
        co_return;
    StateProvider<std::optional<DAVProps>>& provider = m_controller->container().davSettingProvider;
    if (const std::optional<DAVProps> saved = WebDAVFormModel::savedBinding(result))
        provider.set(*saved);
    else if (WebDAVFormModel::isDelete(result))
        provider.set(std::nullopt);
}

QCoro::Task<> BackupViewModel::changeFileName()
{
    QPointer<BackupViewModel> self(this);
    auto* dialog = new InputDialogModel;
    dialog->setTitle(vantorel::texts().file());
    dialog->setValue(fileName());
    dialog->setResetText(QStringLiteral("backup.zip"));
    QCoro::Task<QVariant> asking = showAppDialog(dialog, true, m_stack);
    const QVariant answer = co_await asking;
    // A dismissed dialog and an empty name both keep the old file name.
    if (!self || !m_controller || !answer.isValid() || answer.toString().isEmpty())
        co_return;
    const QString name = answer.toString();
    // The name is put into the binding as it is at this moment, not as it was when the dialog
    // opened. If the binding was removed meanwhile, it stays removed.
    m_controller->container().davSettingProvider.update([name](const std::optional<DAVProps>& props) {
        std::optional<DAVProps> next = props;
        if (next)
            next->fileName = name;
        return next;
    });
}

QCoro::Task<> BackupViewModel::report(QString title, QString message)
{
    // The dialog takes the message before the title, the reverse of this method's own order.
    QCoro::Task<std::optional<bool>> telling = showMessageDialog(message, title, true, m_stack);
    co_await telling;
}

QCoro::Task<bool> BackupViewModel::runBusy(QString title, std::function<QCoro::Task<bool>()> task)
{
    // The action ends when its failure has been read; the busy overlay is gone by then.
    GuardedTaskOptions options { .silent = false,
        .title = std::move(title),
        .stack = m_stack,
        .controller = m_controller,
        .awaitDialog = true };
    // The callers pass coroutine lambdas, whose captures live in the function object and not in
    // the coroutine frame. The function is handed over whole and has to live until its task ends.
    QCoro::Task<std::optional<bool>> running
        = runWithLoadingState(LoadingTag::backup_restore, std::move(task), std::move(options));
    const std::optional<bool> done = co_await running;
    // No result counts as not done, so callers show the success message only after an explicit
    // true.
    co_return done.value_or(false);
}

QCoro::Task<std::optional<RestoreOption>> BackupViewModel::askRestoreOption()
{
    auto* dialog = new RestoreOptionModel;
    QCoro::Task<QVariant> asking = showAppDialog(dialog, true, m_stack);
    const QVariant answer = co_await asking;
    if (!answer.isValid())
        co_return std::nullopt;
    // Any valid answer other than onlyProfiles means a full restore; only a dismissed dialog gives
    // no option.
    co_return answer.toInt() == int(RestoreOption::onlyProfiles) ? RestoreOption::onlyProfiles : RestoreOption::all;
}

QCoro::Task<> BackupViewModel::remoteBackup()
{
    BackupService* service = m_services.backup;
    // Raising the busy flag makes rebuild drop the page's client, so this copy keeps the one in
    // use alive. The task captures the copy and the service, not the page, and can go on when the
    // page is closed.
    const std::shared_ptr<DAVClient> client = m_client;
    if (!service || !client || !m_controller)
        co_return;
    const QString title = vantorel::texts().backup();
    QPointer<BackupViewModel> self(this);
    QCoro::Task<bool> running = runBusy(title, [service, client]() -> QCoro::Task<bool> {
        QCoro::Task<> uploading = service->backupToRemote(*client);
        co_await uploading;
        co_return true;
    });
    const bool done = co_await running;
    if (done && self)
        co_await report(title, vantorel::texts().backupSuccess());
}

QCoro::Task<> BackupViewModel::remoteRestore()
{
    BackupService* service = m_services.backup;
    // Taken before the question is asked: a binding changed while the dialog is open does not
    // redirect this restore.
    const std::shared_ptr<DAVClient> client = m_client;
    if (!service || !client || !m_controller)
        co_return;
    QPointer<BackupViewModel> self(this);
    QCoro::Task<std::optional<RestoreOption>> asking = askRestoreOption();
    const std::optional<RestoreOption> option = co_await asking;
    if (!option || !self)
        co_return;
    const QString title = vantorel::texts().restore();
    // Shared between this coroutine and the task, because the task can only return a bool through
    // runBusy. It is read only after the task has returned true.
    auto outcome = std::make_shared<RestoreOutcome>();
    const RestoreOption chosen = *option;
    QCoro::Task<bool> running = runBusy(title, [service, client, chosen, outcome]() -> QCoro::Task<bool> {
        QCoro::Task<RestoreOutcome> restoring = service->restoreFromRemote(*client, chosen);
        *outcome = co_await restoring;
        co_return true;
    });
    const bool done = co_await running;
    if (!done || !self)
        co_return;
    co_await report(title, restoreSuccessMessage(*outcome));
}

QCoro::Task<> BackupViewModel::localBackup()
{
    BackupService* service = m_services.backup;
    // A copy of the function, so that the save step does not reach back into a page that may be
    // gone.
    const auto saveFile = m_services.saveFile;
    if (!service || !saveFile || !m_controller)
        co_return;
    const QString title = vantorel::texts().backup();
    QPointer<BackupViewModel> self(this);
    QCoro::Task<bool> running = runBusy(title, [service, saveFile]() -> QCoro::Task<bool> {
        // The archive is built before the save dialog opens, since the dialog is given its path.
        // Both steps run under the busy flag.
        QCoro::Task<BackupArchive> building = service->buildBackupArchive();
        const BackupArchive archive = co_await building;
        QCoro::Task<std::optional<QString>> saving = saveFile(backupFileName(), archive.path);
        const std::optional<QString> chosen = co_await saving;
        // A cancelled save returns false, so it ends without a success message and without being
        // treated as a failure.
        co_return chosen.has_value();
    });
    const bool done = co_await running;
    if (done && self)
        co_await report(title, vantorel::texts().backupSuccess());
}

QCoro::Task<> BackupViewModel::localRestore()
{
    BackupService* service = m_services.backup;
    const auto pickFile = m_services.pickFile;
    if (!service || !pickFile || !m_controller)
        co_return;
    QPointer<BackupViewModel> self(this);
    QCoro::Task<std::optional<RestoreOption>> asking = askRestoreOption();
    const std::optional<RestoreOption> option = co_await asking;
    if (!option || !self)
        co_return;
    // The file is picked before the busy flag is raised, so cancelling here leaves the flag and
    // the client untouched.
    QCoro::Task<std::optional<QString>> picking = pickFile();
    const std::optional<QString> picked = co_await picking;
    if (!picked || !self)
        co_return;
    const QString title = vantorel::texts().restore();
    const RestoreOption chosen = *option;
    const QString source = *picked;
    // restoreFromBackup takes no path, so the picked file is first copied to the service's own
    // backup path.
    const QString archive = service->paths().getBackupFilePath();
    auto outcome = std::make_shared<RestoreOutcome>();
    // Fetched before the copy moves to the background and passed by value, so the job carries its
    // failure texts with it.
    const FileTexts texts = l10n::currentFileTexts();
    QCoro::Task<bool> running
        = runBusy(title, [service, chosen, source, archive, outcome, texts]() -> QCoro::Task<bool> {
              QFuture<void> copying
                  = runInBackground([source, archive, texts] { copyFileIfExists(source, archive, texts); });
              // The restore must not start before the copy has finished, or it could meet an old
              // or half-written archive.
              co_await copying;
              QCoro::Task<RestoreOutcome> restoring = service->restoreFromBackup(chosen);
              *outcome = co_await restoring;
              co_return true;
          });
    const bool done = co_await running;
    if (!done || !self)
        co_return;
    co_await report(title, restoreSuccessMessage(*outcome));
}

QCoro::Task<> BackupViewModel::chooseStrategy()
{
    if (!m_controller)
        co_return;
    QPointer<BackupViewModel> self(this);
    auto* dialog = new OptionsDialogModel;
    dialog->setTitle(vantorel::texts().restoreStrategy());
    // Options and labels belong together by position, so a new strategy has to be added to both
    // lists at the same place.
    dialog->setOptions({ int(RestoreStrategy::compatible), int(RestoreStrategy::override) });
    dialog->setLabels({ strategyText(RestoreStrategy::compatible), strategyText(RestoreStrategy::override) });
    dialog->setValue(int(m_controller->container().appSettingProvider.value().restoreStrategy));
    QCoro::Task<QVariant> asking = showAppDialog(dialog, true, m_stack);
    const QVariant answer = co_await asking;
    if (!self || !answer.isValid())
        co_return;
    // Anything but override falls back to compatible, so an unexpected answer picks the latter.
    const RestoreStrategy strategy
        = answer.toInt() == int(RestoreStrategy::override) ? RestoreStrategy::override : RestoreStrategy::compatible;
    // The lambda gets its own copy of the current settings, so fields changed while the dialog was
    // open are kept.
    m_controller->container().appSettingProvider.update([strategy](AppSettingProps props) {
        props.restoreStrategy = strategy;
        return props;
    });
}

} // namespace vantorel
