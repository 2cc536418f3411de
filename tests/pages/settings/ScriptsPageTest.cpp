// The override scripts page against a real database file and a private home
// folder: the page is pushed on a navigator, the editor and the dialogs open on
// the app-wide overlay layer, and the tests assert on what the page and the
// editor show, the scripts list, the database rows and the script files.
#include "AwaitTask.h"
#include "PageHarness.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "common/AppPaths.h"
#include "components/ComponentsModule.h"
#include "components/InputDialogModel.h"
#include "components/MessageQueue.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/Sheets.h"
#include "core/ScriptFiles.h"
#include "model/state/ViewSize.h"
#include "pages/settings/ScriptsViewModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/db/AppDatabase.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Polls while running the Qt event loop, so work that is delivered through this thread's loop can
// still finish the future. A plain wait would stop that loop. After ten seconds a test failure is
// recorded, and result() then waits for the value itself.
template <class T> T await(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
    return future.result();
}

// Fixture holding the whole chain below the page: a database file in the private home, the
// container whose providers follow it, the controller and the scene. A test seeds scripts first,
// then calls openPage(), then drives the page through its view model or its buttons. The file, the
// provider's list and the table are read by separate helpers, because a save or a delete reaches
// them at different moments.
class ScriptsPageTest : public vantorel::test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        // The database path is built from home(), so the base SetUp has to run before this line.
        m_db = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(home()));
        m_container = std::make_unique<ProviderContainer>(makeStartupAppState(14, Brightness::light), Config {}, std::nullopt);
        m_container->attachDatabase(*m_db);
        m_controller.attach(nullptr, *m_container);
        // The list is loaded from the attached table asynchronously. listed() turns a list that is
        // still loading into an empty one, so without this wait "nothing listed" could not be told
        // from "not loaded yet".
        VT_WAIT_FOR(!m_container->scriptsProvider.value().isLoading());

        m_scene = std::make_unique<vantorel::test::PageScene>();
        // pushPage is there so that C++ can reach the StackView through invokeMethod. The empty
        // initial item makes the navigator's depth 1 before any page is pushed, so an open scripts
        // page means depth 2. The layer is declared after the navigator and therefore lies above
        // it.
        ASSERT_TRUE(m_scene->load(R"(
import QtQuick
import QtQuick.Controls
import Vantorel.Components
Item {
    function pushPage(page) { navigator.push(page) }
    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Item {}
    }
    OverlayLayer { objectName: "layer"; anchors.fill: parent; appWide: true; backdrop: navigator }
})",
            u"qrc:/test/Scene.qml"_s, QSizeF(800, 600)));
        m_root = m_scene->root.get();
        m_navigator = m_root->findChild<QQuickItem*>(u"navigator"_s);
        m_stack = m_scene->overlays;
        ASSERT_TRUE(m_stack);
        m_toasts.setAppWide(true);
    }

    void TearDown() override
    {
        // Users go before what they use: the page's model is attached to the controller and so to
        // the container, and the container is attached to the database. The home folder goes last
        // because the database file lives in it.
        m_scene.reset();
        m_root = nullptr;
        m_container.reset();
        m_db.reset();
        TempHome::TearDown();
    }

    QString scriptsDir() const { return path(u"scripts"_s); }
    // A missing file and an empty one both give an empty string; fileExists() tells them apart.
    QString fileText(qint64 id) const
    {
        QFile file(scriptFilePath(scriptsDir(), id));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool fileExists(qint64 id) const { return QFile::exists(scriptFilePath(scriptsDir(), id)); }
    // What the provider holds at this moment, without waiting. A provider without a value gives an
    // empty list.
    QList<Script> listed() const { return m_container->scriptsProvider.value().valueOr({}); }
    // Reads the table itself, past the provider. The list can be ahead of it after a save, which
    // is why tests wrap this call in a wait where a write is expected.
    QList<Script> rows() { return await(m_db->scriptsDao().selectAllScripts().get()); }

    // A script already in the table, its file, and the list: the list has it
    // from the watched table, so no older delivery of the table is still due.
    Script seed(const QString& label, const QString& text)
    {
        Script script = newScript(label);
        // The table keeps whole seconds, and the wait below compares the complete script.
        // 1'700'000'000'000'000 microseconds are exactly 1'700'000'000 seconds, so the row reads
        // back equal. Being fixed in the past, it is also older than the time a later save sets.
        script.lastUpdateTime = DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);
        writeTextFile(scriptFilePath(scriptsDir(), script.id), text);
        await(m_db->scriptsDao().upsertScript(script));
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed().contains(script); }, 5000));
        return script;
    }

    // Pushes a fresh scripts page and gives its view model.
    ScriptsViewModel* openPage()
    {
        // The engine is the scene's own, so page and overlay layer share one QML world. A page
        // that fails to load is reported with the QML error text and gives a null model.
        QQmlComponent component(&m_scene->engine, QUrl(u"qrc:/qt/qml/Vantorel/Pages/Settings/ScriptsPage.qml"_s));
        m_page = qobject_cast<QQuickItem*>(component.create());
        if (!m_page) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // The view model comes from the page's own property. It gets the controller and the
        // private scripts folder before the page is pushed, so the page is wired by the time it is
        // on the navigator.
        auto* model = m_page->property("model").value<ScriptsViewModel*>();
        model->attach(m_controller, scriptsDir());
        // An untyped parameter of a QML function is seen from C++ as a QVariant, so the page has
        // to be wrapped in one or the call finds no matching method.
        QMetaObject::invokeMethod(m_root, "pushPage", Q_ARG(QVariant, QVariant::fromValue<QObject*>(m_page)));
        return model;
    }

    QObject* inPage(const QString& name) const { return m_page->findChild<QObject*>(name); }
    // Looks in the topmost overlay's content alone. With a question open above the editor,
    // "confirm" and "cancel" are therefore searched for in the question. Null when no overlay is
    // open.
    QObject* inTop(const QString& name) const
    {
        QQuickItem* content = m_stack->top() ? m_stack->top()->content() : nullptr;
        return content ? content->findChild<QObject*>(name) : nullptr;
    }
    // Emits the button's signal directly, with no pointer event, so position and overlap play no
    // part. The assertion leaves this helper and not the calling test, which goes on after the
    // recorded failure.
    static void click(QObject* button)
    {
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
    }
    // In Qt Quick an item reads as visible only while its parents are visible too, so a hidden
    // container hides its buttons here. A name that is not found counts as not shown.
    bool shown(const QString& name) const
    {
        QObject* item = inPage(name);
        return item && item->property("visible").toBool();
    }
    // The message dialog on top, by its text.
    QString topMessage() const
    {
        // The text is read by property name, so the helper needs no model type. It is empty
        // without an overlay, without a model, or when the model has no message.
        OverlayRoute* top = m_stack->top();
        return top && top->model() ? top->model()->property("message").toString() : QString();
    }

    // Types into the open editor.
    void typeInEditor(ScriptsViewModel* model, const QString& title, const QString& text)
    {
        // Replaces both fields completely through their properties, so passing an empty title
        // clears it. The editor must already be open, hence the wait for model->editor() ahead of
        // each call.
        QQuickItem* editor = model->editor();
        ASSERT_TRUE(editor);
        editor->findChild<QObject*>(u"titleField"_s)->setProperty("text", title);
        editor->findChild<QObject*>(u"editorText"_s)->setProperty("text", text);
    }
    static QString editorTitle(QQuickItem* editor) { return editor->findChild<QObject*>(u"titleField"_s)->property("text").toString(); }
    static QString editorText(QQuickItem* editor) { return editor->findChild<QObject*>(u"editorText"_s)->property("text").toString(); }
    static void pressSave(ScriptsViewModel* model) { click(model->editor()->findChild<QObject*>(u"saveButton"_s)); }
    static void requestClose(ScriptsViewModel* model) { QMetaObject::invokeMethod(model->editor(), "requestClose"); }

    std::unique_ptr<db::AppDatabase> m_db;
    std::unique_ptr<ProviderContainer> m_container;
    AppController m_controller;
    // The app's toasts: a failed step shows its text there.
    MessageQueue m_toasts;
    std::unique_ptr<vantorel::test::PageScene> m_scene;
    // These point into the scene or, for the page, at what openPage() created; the unique pointers
    // above are the owners.
    QQuickItem* m_root = nullptr;
    QQuickItem* m_navigator = nullptr;
    // Set by openPage(). inPage() and shown() search below it, so they may be called only after
    // that.
    QQuickItem* m_page = nullptr;
    OverlayStack* m_stack = nullptr;
};

} // namespace

TEST_F(ScriptsPageTest, AddOpensTheDefaultScriptAndSaveWritesFileListAndRow)
{
    ScriptsViewModel* model = openPage();
    ASSERT_TRUE(model);
    EXPECT_EQ(m_page->findChild<QObject*>(u"title"_s)->property("text").toString(), u"Script"_s);
    EXPECT_TRUE(shown(u"emptyState"_s));
    EXPECT_EQ(inPage(u"emptyState"_s)->property("text").toString(), u"No Script yet"_s);
    EXPECT_TRUE(shown(u"addButton"_s));
    // Add and the pair Edit and Delete exclude each other: the pair belongs to a selected script,
    // and nothing is selected yet.
    EXPECT_FALSE(shown(u"editButton"_s));
    EXPECT_FALSE(shown(u"deleteButton"_s));

    click(inPage(u"addButton"_s));
    VT_WAIT_FOR(model->editor() != nullptr);
    QQuickItem* editor = model->editor();
    EXPECT_EQ(m_stack->top()->content(), editor);
    EXPECT_EQ(editorTitle(editor), QString());
    EXPECT_EQ(editorText(editor), u"const main = (config) => {\n  return config;\n}"_s);

    typeInEditor(model, u"rewrite"_s, u"const main = (c) => c;"_s);
    pressSave(model);
    VT_WAIT_FOR(model->editor() == nullptr);
    EXPECT_EQ(m_stack->count(), 0) << "a successful save closes the editor";

    // The closed editor is the signal that the save is through, so the list is checked without
    // another wait. The table gets its own wait further down.
    ASSERT_EQ(listed().size(), 1);
    const Script saved = listed().first();
    EXPECT_EQ(saved.label, u"rewrite"_s);
    EXPECT_EQ(fileText(saved.id), u"const main = (c) => c;"_s);
    EXPECT_EQ(model->labels(), QStringList { u"rewrite"_s });
    EXPECT_FALSE(shown(u"emptyState"_s));
    // The table keeps whole seconds.
    VT_WAIT_FOR(rows().size() == 1);
    // Id and label are compared singly because the saved time may carry a fraction of a second
    // that the row does not have.
    EXPECT_EQ(rows().first().id, saved.id);
    EXPECT_EQ(rows().first().label, u"rewrite"_s);
}

TEST_F(ScriptsPageTest, NewScriptWithoutTitleAsksForANameThatMustBeFreeAndNotEmpty)
{
    seed(u"taken"_s, u"x"_s);
    ScriptsViewModel* model = openPage();
    model->add();
    VT_WAIT_FOR(model->editor() != nullptr);
    typeInEditor(model, QString(), u"const main = (c) => null;"_s);

    // Cancelled prompt: nothing listed, the editor stays with its text.
    pressSave(model);
    // The editor is the first overlay and the name prompt the second, so a count of 2 means the
    // prompt is open and 1 means the editor is alone again.
    VT_WAIT_FOR(m_stack->count() == 2);
    auto* prompt = qobject_cast<InputDialogModel*>(m_stack->top()->model());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title(), u"Save"_s);
    EXPECT_EQ(prompt->labelText(), u"Please enter a script name"_s);
    // Dismissing answers the prompt without a name, which ends the save and not the editing.
    m_stack->top()->dismiss();
    VT_WAIT_FOR(m_stack->count() == 1);
    EXPECT_EQ(listed().size(), 1);
    ASSERT_TRUE(model->editor());
    EXPECT_EQ(editorText(model->editor()), u"const main = (c) => null;"_s);

    // The prompt checks as the user types and keeps an unusable name open.
    pressSave(model);
    // The same save is started again from the editor that stayed, which shows that a cancelled
    // prompt leaves it usable.
    VT_WAIT_FOR(m_stack->count() == 2);
    prompt = qobject_cast<InputDialogModel*>(m_stack->top()->model());
    ASSERT_TRUE(prompt);
    prompt->edit(u"taken"_s);
    EXPECT_EQ(prompt->errorText(), u"Current Name already exists"_s);
    // Submitting while an error is showing must leave the prompt open; the checks then go on with
    // the same dialog object.
    prompt->submit();
    EXPECT_FALSE(prompt->closed());
    prompt->edit(QString());
    EXPECT_EQ(prompt->errorText(), u"Name cannot be empty"_s);
    prompt->edit(u"fresh"_s);
    EXPECT_EQ(prompt->errorText(), QString());
    prompt->submit();
    VT_WAIT_FOR(model->editor() == nullptr);

    ASSERT_EQ(listed().size(), 2);
    // A new script goes to the end of the list, after the seeded one.
    EXPECT_EQ(listed().last().label, u"fresh"_s);
    EXPECT_EQ(fileText(listed().last().id), u"const main = (c) => null;"_s);
}

TEST_F(ScriptsPageTest, AFileErrorEndsTheSaveBeforeTheListAndTheTableChange)
{
    // A plain file where the scripts folder belongs: no script file can be written.
    writeTextFile(scriptsDir(), u"in the way"_s);
    ScriptsViewModel* model = openPage();
    model->add();
    VT_WAIT_FOR(model->editor() != nullptr);
    typeInEditor(model, u"doomed"_s, u"const main = (c) => c;"_s);
    pressSave(model);
    // The failure's toast ends the save.
    VT_WAIT_FOR(m_toasts.hasMessage());

    // All of this was already true before Save was pressed. It proves something because the toast
    // has been waited for first: the save has run, failed at the file, and gone no further.
    EXPECT_TRUE(model->editor()) << "the editor keeps the text";
    EXPECT_EQ(m_stack->count(), 1);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(ScriptsPageTest, EditSavesTheNewTextUnderTheSameId)
{
    const Script first = seed(u"first"_s, u"one"_s);
    const Script second = seed(u"second"_s, u"two"_s);
    ScriptsViewModel* model = openPage();
    EXPECT_EQ(model->labels(), (QStringList { u"first"_s, u"second"_s }));

    model->select(1);
    EXPECT_EQ(model->selectedIndex(), 1);
    // The selection is kept in the container under the model's key as the script's id, not as a
    // position. Index 1 here is stored as the id of "second".
    EXPECT_EQ(m_container->selectedItemProvider(model->selectionKey()).value(), AnyValue(Json(second.id)));
    EXPECT_TRUE(shown(u"editButton"_s));
    EXPECT_TRUE(shown(u"deleteButton"_s));
    EXPECT_FALSE(shown(u"addButton"_s));
    EXPECT_EQ(inPage(u"editButton"_s)->property("text").toString(), u"Edit"_s);

    click(inPage(u"editButton"_s));
    VT_WAIT_FOR(model->editor() != nullptr);
    EXPECT_EQ(editorTitle(model->editor()), u"second"_s);
    EXPECT_EQ(editorText(model->editor()), u"two"_s);

    typeInEditor(model, u"second"_s, u"two, edited"_s);
    pressSave(model);
    VT_WAIT_FOR(model->editor() == nullptr);

    ASSERT_EQ(listed().size(), 2);
    EXPECT_EQ(listed().at(0), first) << "the other script is untouched";
    const Script saved = listed().at(1);
    EXPECT_EQ(saved.id, second.id);
    EXPECT_EQ(saved.label, u"second"_s);
    // The seeded time lies in the past, so a strictly later one shows that the save stamped the
    // script anew.
    EXPECT_LT(second.lastUpdateTime, saved.lastUpdateTime);
    EXPECT_EQ(fileText(second.id), u"two, edited"_s);
    // Both rows exist since seeding, so the size alone would pass at once. The changed time is
    // what shows that the write has reached the table.
    VT_WAIT_FOR(rows().size() == 2 && rows().at(1).lastUpdateTime != second.lastUpdateTime);
    EXPECT_EQ(rows().at(1).id, second.id);
}

TEST_F(ScriptsPageTest, RenameToAnotherScriptsLabelIsRefusedAndKeepsTheOldLabel)
{
    seed(u"alpha"_s, u"a"_s);
    const Script beta = seed(u"beta"_s, u"b"_s);
    ScriptsViewModel* model = openPage();
    model->select(1);
    model->edit();
    VT_WAIT_FOR(model->editor() != nullptr);

    typeInEditor(model, u"alpha"_s, u"b2"_s);
    pressSave(model);
    // Overlay two is the refusal message, above the editor that is still open.
    VT_WAIT_FOR(m_stack->count() == 2);
    EXPECT_EQ(topMessage(), u"Current Name already exists"_s);
    click(inTop(u"confirm"_s));
    VT_WAIT_FOR(m_stack->count() == 1);

    EXPECT_TRUE(model->editor()) << "the editor stays open";
    // The refused save leaves a mixed state on purpose of this check: label "beta" in list and
    // table, but the new text "b2" in the file.
    EXPECT_EQ(model->labels(), (QStringList { u"alpha"_s, u"beta"_s }));
    VT_WAIT_FOR(rows().size() == 2);
    EXPECT_EQ(rows().at(1).label, u"beta"_s);
    // The text was written before the name was checked.
    EXPECT_EQ(fileText(beta.id), u"b2"_s);

    // A label of its own is no collision.
    typeInEditor(model, u"gamma"_s, u"b3"_s);
    // The second save starts from the same open editor, and its new label replaces "beta" under
    // the unchanged id.
    pressSave(model);
    VT_WAIT_FOR(model->editor() == nullptr);
    EXPECT_EQ(model->labels(), (QStringList { u"alpha"_s, u"gamma"_s }));
    EXPECT_EQ(listed().at(1).id, beta.id);
}

TEST_F(ScriptsPageTest, DeleteAsksThenRemovesEntryRowAndFileAndClearsTheSelection)
{
    const Script keep = seed(u"keep"_s, u"k"_s);
    const Script drop = seed(u"drop"_s, u"d"_s);
    VT_WAIT_FOR(rows().size() == 2);
    ScriptsViewModel* model = openPage();
    model->select(1);

    click(inPage(u"deleteButton"_s));
    VT_WAIT_FOR(m_stack->count() == 1);
    EXPECT_EQ(topMessage(), u"Are you sure you want to delete the current Script?"_s);
    // Cancel must leave everything as it was, the selection included, so the second attempt can
    // press Delete without selecting again.
    click(inTop(u"cancel"_s));
    VT_WAIT_FOR(m_stack->count() == 0);
    EXPECT_EQ(listed().size(), 2);
    EXPECT_TRUE(fileExists(drop.id));
    EXPECT_EQ(model->selectedIndex(), 1);

    click(inPage(u"deleteButton"_s));
    VT_WAIT_FOR(m_stack->count() == 1);
    click(inTop(u"confirm"_s));
    // The file's removal is the event waited for. List and selection are read straight after it,
    // so they must have changed by then, while the row is given a wait of its own.
    VT_WAIT_FOR(!fileExists(drop.id));
    EXPECT_EQ(listed(), QList<Script> { keep });
    EXPECT_FALSE(model->hasSelection());
    EXPECT_TRUE(m_container->selectedItemProvider(model->selectionKey()).value().isNull());
    EXPECT_TRUE(shown(u"addButton"_s));
    EXPECT_TRUE(fileExists(keep.id));
    // Whole scripts can be compared here, since the seeded time has no fraction for the table to
    // drop.
    VT_WAIT_FOR(rows() == QList<Script> { keep });
}

TEST_F(ScriptsPageTest, BackClearsTheSelectionBeforeLeavingThePage)
{
    seed(u"only"_s, u"o"_s);
    ScriptsViewModel* model = openPage();
    // Depth 2 is the empty initial item plus the page. It has to be reached first, or the later
    // check for an unchanged depth would have no firm starting point.
    VT_WAIT_FOR(m_navigator->property("depth").toInt() == 2);
    model->select(0);
    // The second call stands for a repeated tap: selecting is no toggle.
    model->select(0);
    EXPECT_EQ(model->selectedIndex(), 0) << "a tap on the selected script keeps it";

    // With a script selected, back is used up by clearing the selection and the depth stays 2. The
    // next one finds no selection and pops the page, leaving depth 1.
    QMetaObject::invokeMethod(m_page, "back");
    EXPECT_FALSE(model->hasSelection());
    EXPECT_EQ(m_navigator->property("depth").toInt(), 2);

    QMetaObject::invokeMethod(m_page, "back");
    VT_WAIT_FOR(m_navigator->property("depth").toInt() == 1);
}

namespace {

// What is done after the close request. With unchanged no question is expected at all;
// confirmThenNoName also makes the loop edit a new, untitled script in place of the seeded one.
enum class Answer { unchanged, cancel, dismiss, confirm, confirmThenNoName };

struct CloseCase {
    const char* name;
    Answer answer;
    // The text typed; the original when empty.
    QString text;
    // Whether the editor is expected to be open, with the typed text, after the answer.
    bool editorStays;
    // Whether the seeded script must have the new label and the new text afterwards. Otherwise
    // list and file must equal their state before the edit.
    bool saved;
};

} // namespace

TEST_F(ScriptsPageTest, ClosingTheEditorAsksOnlyAboutChangedText)
{
    const CloseCase cases[] = {
        // A changed title alone closes at once, without saving.
        { "unchanged", Answer::unchanged, QString(), false, false },
        { "discard", Answer::cancel, u"changed"_s, false, false },
        { "dismissed", Answer::dismiss, u"changed"_s, false, false },
        { "save", Answer::confirm, u"changed"_s, false, true },
        // Confirm on a nameless new script: the name prompt is cancelled and
        // the editor stays for more editing.
        { "keep editing", Answer::confirmThenNoName, u"changed"_s, true, false },
    };
    // One page serves every case, so the list grows by one seeded script per round and each case
    // finds its own script by position.
    ScriptsViewModel* model = openPage();
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool newScript = c.answer == Answer::confirmThenNoName;
        const Script script = seed(u"script "_s + QString::fromLatin1(c.name), u"original"_s);
        // Taken after seeding, so the closing of the editor is the one thing left that could make
        // the list differ from it.
        const QList<Script> before = listed();
        if (newScript) {
            model->add();
        } else {
            model->select(int(before.indexOf(script)));
            model->edit();
        }
        VT_WAIT_FOR(model->editor() != nullptr);
        QQuickItem* editor = model->editor();
        const QString original = editorText(editor);
        // In the first case the text typed equals the original while the title becomes "renamed".
        // That is how a change of title alone is shown to raise no question. A new script gets an
        // empty title so that confirming leads to the name prompt.
        typeInEditor(model, newScript ? QString() : u"renamed"_s, c.text.isEmpty() ? original : c.text);
        requestClose(model);

        if (c.answer != Answer::unchanged) {
            VT_WAIT_FOR(m_stack->count() == 2);
            EXPECT_EQ(topMessage(), u"Do you want to save the changes?"_s);
            if (c.answer == Answer::cancel)
                click(inTop(u"cancel"_s));
            else if (c.answer == Answer::dismiss)
                m_stack->top()->dismiss();
            else
                click(inTop(u"confirm"_s));
            if (c.answer == Answer::confirmThenNoName) {
                // The prompt takes the place of the question, so the overlay count can be 2 before
                // and after. The model's type is what tells the two apart.
                VT_WAIT_FOR(qobject_cast<InputDialogModel*>(m_stack->top()->model()) != nullptr);
                m_stack->top()->dismiss();
            }
        }
        if (c.editorStays) {
            VT_WAIT_FOR(m_stack->count() == 1);
            EXPECT_EQ(model->editor(), editor);
            EXPECT_EQ(editorText(editor), c.text);
            // Closing the route directly ends the editor without asking, although its text is
            // changed. Dismissing it would raise the question again.
            m_stack->top()->close();
        }
        VT_WAIT_FOR(model->editor() == nullptr);
        EXPECT_EQ(m_stack->count(), 0);

        if (c.saved) {
            const QList<Script> after = listed();
            ASSERT_EQ(after.size(), before.size());
            // A save keeps the script's place in the list, so its old index still finds it.
            EXPECT_EQ(after.at(before.indexOf(script)).label, u"renamed"_s);
            EXPECT_EQ(fileText(script.id), c.text);
        } else {
            EXPECT_EQ(listed(), before);
            EXPECT_EQ(fileText(script.id), u"original"_s);
        }
    }
}

// Every way out of an edited script asks first: the back request, Escape in
// the text, the app bar's back button and a tap beside the sheet.
TEST_F(ScriptsPageTest, LeavingAnEditedScriptAnyWayAsksAndDiscardDropsTheChanges)
{
    // One way out of the editor. leave gets the open editor and only starts the exit; the loop
    // then expects the same question from each. While it runs the editor is the sole overlay, so
    // index 0 on the stack is the editor's route.
    struct Way {
        const char* name;
        std::function<void(QQuickItem* editor)> leave;
    };
    const Way ways[] = {
        { "back request", [this](QQuickItem*) { EXPECT_TRUE(m_stack->back()); } },
        { "Escape",
            [this](QQuickItem* editor) {
                auto* text = editor->findChild<QQuickItem*>(u"editorText"_s);
                // A key event sent to the window goes to the item with active focus, so the text
                // has to hold it for Escape to start there.
                text->forceActiveFocus();
                ASSERT_TRUE(text->hasActiveFocus());
                QTest::keyClick(&m_scene->window, Qt::Key_Escape);
            } },
        { "back button", [](QQuickItem* editor) { click(editor->findChild<QObject*>(u"backButton"_s)); } },
        { "barrier", [this](QQuickItem*) { m_stack->at(0)->dismiss(); } },
    };
    ScriptsViewModel* model = openPage();
    ASSERT_TRUE(model);
    // An item can have active focus only in an active window, which the Escape case depends on.
    m_scene->window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_scene->window));
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const Script script = seed(u"script "_s + QString::fromLatin1(way.name), u"original"_s);
        const QList<Script> before = listed();
        model->select(int(before.indexOf(script)));
        model->edit();
        VT_WAIT_FOR(model->editor() != nullptr);
        QQuickItem* editor = model->editor();
        typeInEditor(model, u"renamed"_s, u"changed"_s);

        way.leave(editor);
        VT_WAIT_FOR(m_stack->count() == 2);
        EXPECT_EQ(topMessage(), u"Do you want to save the changes?"_s);
        // Index 0 is still the editor and the question lies above it, so the exit is held back
        // until an answer is given.
        EXPECT_FALSE(m_stack->at(0)->isFinished()) << "the editor stays while the question is open";
        EXPECT_EQ(model->editor(), editor);
        // Cancel here answers "do not save": the question and the editor both close and the
        // changes are dropped.
        click(inTop(u"cancel"_s));
        VT_WAIT_FOR(model->editor() == nullptr);
        EXPECT_EQ(m_stack->count(), 0);
        EXPECT_EQ(listed(), before);
        EXPECT_EQ(fileText(script.id), u"original"_s);
    }
}

// The editor is the full page of the window at every width, never a sheet.
TEST_F(ScriptsPageTest, TheEditorOpensAsAFullPage)
{
    ScriptsViewModel* model = openPage();
    ASSERT_TRUE(model);
    for (const double width : { 500.0, 800.0 }) {
        SCOPED_TRACE(width);
        // Changes the width the app state reports and not the window, which stays 800 by 600. That
        // is why both rounds expect an editor of 800 by 600, even with 500 reported.
        m_container->viewSizeProvider.set(ViewSize { width, 600 });
        model->add();
        VT_WAIT_FOR(model->editor() != nullptr);
        QQuickItem* editor = model->editor();
        OverlayRoute* route = m_stack->top();
        ASSERT_EQ(route->content(), editor);
        EXPECT_EQ(route->kind(), OverlayRoute::Kind::Page);
        // The scene position includes any offset from an opening transition, so the wait lets the
        // page come to rest at the left edge.
        VT_WAIT_FOR(editor->mapToScene(QPointF(0, 0)).x() == 0.0);
        EXPECT_EQ(editor->width(), 800);
        EXPECT_EQ(editor->height(), 600);
        route->close();
        VT_WAIT_FOR(model->editor() == nullptr);
    }
}

// Content that does not take back itself is closed by it, with none.
TEST_F(ScriptsPageTest, AnAdaptiveSheetWithoutAPopScopeClosesOnBack)
{
    auto content = std::make_unique<QQuickItem>();
    content->setProperty("implicitWidth", 200);
    content->setProperty("implicitHeight", 200);
    // Two levels of emptiness: the optional is empty until the sheet has closed, and the QVariant
    // in it is invalid when it closed without a result. It is shared so that the coroutine holds
    // its own reference.
    auto result = std::make_shared<std::optional<QVariant>>();
    // Captures nothing and takes its arguments by value, because parameters are kept in the
    // coroutine's frame while captures would end with the lambda object.
    auto task = [](QCoro::Task<QVariant> shown, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<> {
        *out = co_await std::move(shown);
    };
    // A QCoro task starts running when it is called, so the sheet is already on the stack at the
    // next line. The returned task is not kept; the outcome arrives through result.
    task(showAdaptiveSheet(content.release(), m_stack, false), result);
    ASSERT_EQ(m_stack->count(), 1);
    EXPECT_TRUE(m_stack->back());
    VT_WAIT_FOR(result->has_value());
    // Back ended the sheet, so the awaiting code gets an answer, but one that carries no value.
    EXPECT_FALSE((*result)->isValid());
    EXPECT_EQ(m_stack->count(), 0);
}

// A label longer than the title field's limit stays whole through an edit.
TEST_F(ScriptsPageTest, ALabelLongerThanTheTitleLimitIsKeptWholeBySave)
{
    const QString longLabel = u"a label that is longer than forty characters"_s;
    // Guards the premise: the label has 44 characters, so a cut at 40 would leave it ending in
    // "forty charac" and the comparisons below would fail.
    ASSERT_GT(longLabel.size(), 40);
    const Script script = seed(longLabel, u"original"_s);
    ScriptsViewModel* model = openPage();
    ASSERT_TRUE(model);
    model->select(0);
    model->edit();
    VT_WAIT_FOR(model->editor() != nullptr);
    EXPECT_EQ(editorTitle(model->editor()), longLabel);
    // Sets the text alone and leaves the title as the editor filled it in. typeInEditor() would
    // write the title too and hide a label shortened on opening.
    model->editor()->findChild<QObject*>(u"editorText"_s)->setProperty("text", u"changed"_s);
    pressSave(model);
    VT_WAIT_FOR(model->editor() == nullptr);
    ASSERT_EQ(listed().size(), 1);
    EXPECT_EQ(listed().first().label, longLabel);
    EXPECT_EQ(fileText(script.id), u"changed"_s);
}

// Checks the naming rule without page or database, since the function works on the list it is
// given.
TEST(ScriptNameError, EmptyOrAnotherScriptsLabelFails)
{
    const QList<Script> scripts { Script { 1, u"a"_s, DateTime() }, Script { 2, u"b"_s, DateTime() } };
    // edited is the label the script has now, empty for a new one; value is the name wanted. No
    // error means the name may be used. With edited "a", the value "a" passes as the script's own
    // label, while "b" fails because script 2 has it.
    struct Case {
        QString edited;
        QString value;
        std::optional<QString> error;
    };
    const Case cases[] = {
        { u"a"_s, QString(), u"Name cannot be empty"_s },
        { u"a"_s, u"a"_s, std::nullopt },
        { u"a"_s, u"b"_s, u"Current Name already exists"_s },
        { QString(), u"b"_s, u"Current Name already exists"_s },
        { QString(), u"c"_s, std::nullopt },
        // Labels match exactly.
        { QString(), u"B"_s, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(scriptNameError(scripts, c.edited, c.value), c.error) << c.value.toStdString();
}
