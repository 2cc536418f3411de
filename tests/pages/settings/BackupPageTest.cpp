// The backup and restore page offscreen against a real database file, a real
// lighttpd WebDAV server and real clicks: the binding form, the connectivity
// mark, the file row, the remote and local actions and the strategy choice.
#include "AwaitTask.h"
#include "DavServer.h"
#include "ManualClock.h"
#include "PageHarness.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "app/FileSaver.h"
#include "common/AppPaths.h"
#include "components/InputDialogModel.h"
#include "components/OptionsDialogModel.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "core/DataCodec.h"
#include "l10n/Locale.h"
#include "l10n/MessageRegistry.h"
#include "pages/settings/BackupViewModel.h"
#include "pages/settings/WebDAVFormModel.h"
#include "profiles/BackupService.h"
#include "store/db/AppDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the page over a stored state, a database file, a WebDAV server and an overlay stack, all
// built in SetUp. openPage creates the page, hands its model the services and pushes it on the
// navigator; what the page asks or reports then appears on the overlay stack, where inTop,
// topModel and topMessage read it. Results are checked in the providers, in the files on disk and
// in the server's folder. The work is asynchronous, so tests poll for an outcome before they check
// what depends on it. The restore message is tested at the end without the page.
class BackupPageTest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        // The app has loaded its language by the time a user opens the page.
        m_previousRegistry = l10n::MessageRegistry::install(m_registry.get());
        // The tests compare whole English sentences, so the locale is fixed here and does not
        // depend on the machine.
        m_registry->loadAppLocalizations(*l10n::parseLocaleText(u"en"_s));
        ASSERT_TRUE(m_server.start());
        QDir().mkpath(path(u"home"_s));
        QDir().mkpath(path(u"tmp"_s));
        m_paths = std::make_unique<AppPaths>(path(u"home"_s), path(u"tmp"_s), path(u"Downloads"_s));
        m_codec = std::make_unique<DataCodec>(&m_secure, [] { return QString(); });
        m_codec->setKey(QByteArray(DataCodec::kKeySize, 'k'));
        m_state = std::make_unique<StoredPageState>(path(u"home"_s), m_clock);
        m_state->prefs.setInt(u"version"_s, 1);
        m_db = std::make_unique<db::AppDatabase>(*m_paths);
        // From here the container's profile list follows the rows of the database: the remote test
        // writes a row and waits for profilesProvider to show it.
        m_state->container.attachDatabase(*m_db);
        m_service = std::make_unique<BackupService>(m_state->container, *m_db, m_state->loader, *m_codec, *m_paths);

        m_scene = std::make_unique<PageScene>();
        ASSERT_TRUE(m_scene->load(R"(
import QtQuick
import QtQuick.Controls
import Vantorel.Components
Item {
    function pushPage(page) { navigator.push(page) }
    StackView { id: navigator; objectName: "navigator"; anchors.fill: parent; initialItem: Item {} }
    OverlayLayer { objectName: "layer"; anchors.fill: parent; appWide: true; backdrop: navigator }
})",
            u"qrc:/test/BackupScene.qml"_s, QSizeF(720, 720)));
        m_stack = m_scene->overlays;
        ASSERT_TRUE(m_stack);
    }

    void TearDown() override
    {
        // Users go before what they use: the page holds the service and the controller, and the
        // service was built on the container and the database.
        m_scene.reset();
        m_service.reset();
        // Null when SetUp stopped at an earlier assertion, for example because the server did not
        // start.
        if (m_db) {
            // The capture calls close() once, however often the condition is polled. Waiting here
            // lets the close finish while the event loop can still run.
            EXPECT_TRUE(QTest::qWaitFor([f = m_db->close()] { return f.isFinished(); }, 5000));
        }
        // The container was attached to the database, so it goes before the database object does.
        m_state.reset();
        m_db.reset();
        // The registry in use belongs to this fixture and is about to be destroyed, so the former
        // one is put back first.
        l10n::MessageRegistry::install(m_previousRegistry);
        TempHome::TearDown();
    }

    ProviderContainer& c() { return m_state->container; }

    // Returns the page's model, or nullptr after recording a failure. Whatever the page needs from
    // the fixture, m_saveFile above all, must be set before this call, because the services are
    // copied into the model here.
    BackupViewModel* openPage()
    {
        BackupPageServices services;
        services.backup = m_service.get();
        services.saveFile = m_saveFile;
        if (!services.saveFile)
            services.saveFile = [this](QString name, QString source) -> QCoro::Task<std::optional<QString>> {
                m_offeredName = name;
                const QString target = path(u"saved.zip"_s);
                // QFile::copy does not overwrite, so a file left by an earlier save would make the
                // copy fail.
                QFile::remove(target);
                QFile::copy(source, target);
                // Copy and remove together act as a move, so the source archive does not stay in
                // its folder.
                QFile::remove(source);
                co_return target;
            };
        // m_picked is read when the page asks for a file, not when it opens, so a test may set it
        // later. Left unset, it gives no path.
        services.pickFile = [this]() -> QCoro::Task<std::optional<QString>> { co_return m_picked; };
        QQmlComponent component(
            &m_scene->engine, QUrl(u"qrc:/qt/qml/Vantorel/Pages/Settings/BackupAndRestorePage.qml"_s));
        m_page = qobject_cast<QQuickItem*>(component.create());
        // create() gives null when the QML has errors. ASSERT_TRUE cannot be used in a function
        // that returns a value, so the failure is added by hand with the QML error text.
        if (!m_page) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // The model gets its overlay stack and services before the page is pushed, so the page is
        // complete by the time it is shown.
        auto* model = m_page->property("model").value<BackupViewModel*>();
        model->setOverlayStack(m_stack);
        model->attach(m_state->controller, std::move(services));
        // Functions declared in QML take their arguments as QVariant, so the page is wrapped as a
        // QObject pointer in one.
        QMetaObject::invokeMethod(
            m_scene->root.get(), "pushPage", Q_ARG(QVariant, QVariant::fromValue<QObject*>(m_page)));
        waitForTransitions();
        return model;
    }
    // Until the page has slid in and the overlays have come in or gone.
    void waitForTransitions()
    {
        QQuickItem* navigator = m_scene->find(u"navigator"_s);
        ASSERT_TRUE(navigator);
        // StackView keeps busy true while a page transition runs.
        EXPECT_TRUE(QTest::qWaitFor([navigator] { return !navigator->property("busy").toBool(); }, 5000));
        EXPECT_TRUE(waitUntilSettled(m_page));
        if (OverlayRoute* top = m_stack->top()) {
            EXPECT_TRUE(waitUntilEntered(top));
        }
        EXPECT_TRUE(waitUntilExited(m_stack));
    }

    QQuickItem* inPage(const QString& name) const { return findItem(m_page, name); }
    // False both for a row that does not exist and for one that is hidden, so a test need not know
    // how the page leaves it out.
    bool shown(const QString& name) const
    {
        QQuickItem* item = inPage(name);
        return item && item->isVisible();
    }
    // Gives nullptr while no overlay is open or its content has not been created, so it can be
    // polled until a dialog is up.
    QQuickItem* inTop(const QString& name) const
    {
        QQuickItem* content = m_stack->top() ? m_stack->top()->content() : nullptr;
        return content ? findItem(content, name) : nullptr;
    }
    // A model of another type also gives nullptr, so waiting for a non-null result waits for that
    // kind of dialog and not for just any overlay.
    template <class T> T* topModel() const
    {
        return m_stack->top() ? qobject_cast<T*>(m_stack->top()->model()) : nullptr;
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        m_scene->click(item);
    }
    // A row of the lower part of the page: offscreen, the mouse does not reach
    // it inside the flickable, so its click is sent as the row's own signal.
    static void activate(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        // Invoking the signal would work on a hidden row too, which no user could click, so
        // visibility is checked by hand.
        ASSERT_TRUE(item->isVisible());
        QMetaObject::invokeMethod(item, "clicked");
    }
    // Types into a field of the open dialog, as a user would: focus, select all, type.
    void type(const QString& field, const QString& text)
    {
        QQuickItem* input = inTop(field);
        ASSERT_TRUE(input);
        click(input);
        input->forceActiveFocus();
        // Select all and Backspace empty the field first. An empty text therefore clears it, which
        // the attempt with the empty account relies on.
        QTest::keyClick(&m_scene->window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_scene->window, Qt::Key_Backspace);
        // Only Latin-1 text can be typed this way: toLatin1() gives 0 for other characters.
        if (!text.isEmpty())
            for (const QChar ch : text)
                QTest::keyClick(&m_scene->window, ch.toLatin1());
    }
    // Empty when there is no overlay, no model or no message property, so a wait for a given text
    // goes on until that text is shown.
    QString topMessage() const
    {
        return m_stack->top() && m_stack->top()->model() ? m_stack->top()->model()->property("message").toString()
                                                         : QString();
    }
    void screenshot(const QString& name)
    {
        // Without this the picture could catch a page or dialog halfway through its animation.
        waitForTransitions();
        const QImage image = m_scene->window.grabWindow();
        ASSERT_FALSE(image.isNull());
        // Written one folder above VANTOREL_BIN_DIR.
        EXPECT_TRUE(image.save(QDir(QStringLiteral(VANTOREL_BIN_DIR)).filePath(u"../"_s + name)));
    }
    DAVProps serverBinding(const QString& password) const
    {
        return DAVProps { m_server.url(), m_server.user(), password, u"backup.zip"_s };
    }

    std::unique_ptr<l10n::MessageRegistry> m_registry = std::make_unique<l10n::MessageRegistry>();
    l10n::MessageRegistry* m_previousRegistry = nullptr;
    DavServer m_server;
    MemorySecureStore m_secure;
    std::unique_ptr<AppPaths> m_paths;
    std::unique_ptr<DataCodec> m_codec;
    // The busy flag's minimum time waits on it.
    ManualClock m_clock;
    std::unique_ptr<StoredPageState> m_state;
    std::unique_ptr<db::AppDatabase> m_db;
    std::unique_ptr<BackupService> m_service;
    std::unique_ptr<PageScene> m_scene;
    QQuickItem* m_page = nullptr;
    OverlayStack* m_stack = nullptr;
    // Filled by the default save in openPage. It stays empty when a test supplies its own
    // m_saveFile.
    QString m_offeredName;
    std::optional<QString> m_picked;
    // The save a test puts in place of the one that always succeeds.
    std::function<QCoro::Task<std::optional<QString>>(QString, QString)> m_saveFile;
};

TEST_F(BackupPageTest, UnboundPageBindsThroughTheFormWhoseChecksRefuseBadInput)
{
    BackupViewModel* model = openPage();
    ASSERT_TRUE(model);
    EXPECT_TRUE(shown(u"unboundRow"_s));
    // These four rows need a binding, while the local backup and the strategy checked below work
    // without one.
    for (const QString& row : { u"boundRow"_s, u"fileRow"_s, u"remoteBackupRow"_s, u"remoteRestoreRow"_s })
        EXPECT_FALSE(shown(row)) << row.toStdString();
    EXPECT_TRUE(shown(u"localBackupRow"_s));
    EXPECT_TRUE(shown(u"strategyRow"_s));
    screenshot(u"backup-page-unbound.png"_s);

    click(inPage(u"bindButton"_s));
    VT_WAIT_FOR(topModel<WebDAVFormModel>() != nullptr);
    EXPECT_FALSE(inTop(u"delete"_s)->isVisible()) << "no Delete without a binding";
    EXPECT_EQ(inTop(u"address"_s)->property("text").toString(), QString());

    // Checked only on Save: an upper-case scheme, FTP and an empty account are refused.
    struct Attempt {
        QString address;
        QString account;
        QString addressError;
        QString accountError;
    };
    const QString addressTip = u"Please enter a valid WebDAV address"_s;
    // Each attempt fills all three fields, and a refused Save leaves the form open for the next
    // one. The last has a good address and no account: only the account error may show, so the
    // address error of the attempts before it must have gone.
    for (const Attempt& a : { Attempt { u"HTTP://dav.test"_s, u"ann"_s, addressTip, {} },
             Attempt { u"dav.test"_s, u"ann"_s, addressTip, {} },
             Attempt { u"ftp://dav.test"_s, u"ann"_s, addressTip, {} },
             Attempt { m_server.url(), QString(), {}, u"Account cannot be empty"_s } }) {
        type(u"address"_s, a.address);
        type(u"account"_s, a.account);
        type(u"password"_s, m_server.password());
        click(inTop(u"save"_s));
        EXPECT_EQ(inTop(u"addressError"_s)->property("text").toString(), a.addressError) << a.address.toStdString();
        EXPECT_EQ(inTop(u"addressError"_s)->isVisible(), !a.addressError.isEmpty());
        EXPECT_EQ(inTop(u"accountError"_s)->property("text").toString(), a.accountError);
        // A refused Save stores nothing, not even the fields that were good.
        EXPECT_FALSE(c().davSettingProvider.value().has_value());
    }
    // The last attempt left a valid address and password in the form, so the account is all that
    // is still wanting.
    type(u"account"_s, m_server.user());
    click(inTop(u"save"_s));
    VT_WAIT_FOR(m_stack->count() == 0);
    ASSERT_TRUE(c().davSettingProvider.value());
    // The whole binding is compared, with the file name backup.zip, which was never typed.
    EXPECT_EQ(*c().davSettingProvider.value(), serverBinding(m_server.password()));

    EXPECT_TRUE(shown(u"boundRow"_s));
    EXPECT_FALSE(shown(u"unboundRow"_s));
    EXPECT_EQ(inPage(u"boundUser"_s)->property("text").toString(), m_server.user());
    // The mark appears once the server has answered the check, hence the wait.
    VT_WAIT_FOR(inPage(u"reachable"_s) != nullptr);
    screenshot(u"backup-page-bound.png"_s);
}

TEST_F(BackupPageTest, EditShowsTheBindingAndSaveSetsTheFileNameBackWhileDeleteUnbinds)
{
    // The wrong password makes the connectivity check fail, and a file name other than backup.zip
    // makes its change on Save visible.
    c().davSettingProvider.set(DAVProps { m_server.url(), m_server.user(), u"wrong"_s, u"laptop.zip"_s });
    openPage();
    VT_WAIT_FOR(inPage(u"unreachable"_s) != nullptr);
    EXPECT_TRUE(shown(u"remoteBackupRow"_s)) << "a failed check leaves the remote rows usable";
    EXPECT_EQ(inPage(u"fileRow"_s)->property("subtitle").toString(), u"laptop.zip"_s);

    click(inPage(u"editButton"_s));
    VT_WAIT_FOR(topModel<WebDAVFormModel>() != nullptr);
    EXPECT_TRUE(inTop(u"delete"_s)->isVisible());
    EXPECT_EQ(inTop(u"address"_s)->property("text").toString(), m_server.url());
    EXPECT_EQ(inTop(u"account"_s)->property("text").toString(), m_server.user());
    EXPECT_EQ(inTop(u"password"_s)->property("text").toString(), u"wrong"_s);
    // 2 is TextInput.Password in Qt Quick.
    EXPECT_EQ(inTop(u"password"_s)->property("echoMode").toInt(), 2) << "the password is masked";
    // The added slash makes the address differ from the old one, and it is expected to be stored
    // just as typed.
    type(u"address"_s, m_server.url() + u"/"_s);
    type(u"password"_s, m_server.password());
    click(inTop(u"save"_s));
    VT_WAIT_FOR(m_stack->count() == 0);
    EXPECT_EQ(c().davSettingProvider.value()->fileName, u"backup.zip"_s);
    EXPECT_EQ(c().davSettingProvider.value()->uri, m_server.url() + u"/"_s);
    // A new client for the new binding checks again.
    VT_WAIT_FOR(inPage(u"reachable"_s) != nullptr);

    click(inPage(u"editButton"_s));
    VT_WAIT_FOR(topModel<WebDAVFormModel>() != nullptr);
    click(inTop(u"delete"_s));
    VT_WAIT_FOR(m_stack->count() == 0);
    EXPECT_FALSE(c().davSettingProvider.value().has_value());
    EXPECT_TRUE(shown(u"unboundRow"_s));
}

TEST_F(BackupPageTest, FileRowRenamesTheRemoteFileAndResetOffersBackupZip)
{
    c().davSettingProvider.set(serverBinding(m_server.password()));
    openPage();
    activate(inPage(u"fileRow"_s));
    VT_WAIT_FOR(topModel<InputDialogModel>() != nullptr);
    auto* dialog = topModel<InputDialogModel>();
    EXPECT_EQ(dialog->value(), u"backup.zip"_s);
    EXPECT_EQ(dialog->resetValue().toString(), u"backup.zip"_s);
    // Set through the dialog's model instead of the keyboard; only the submit is a real click.
    dialog->edit(u"desk.zip"_s);
    click(inTop(u"submit"_s));
    VT_WAIT_FOR(c().davSettingProvider.value()->fileName == u"desk.zip"_s);
    EXPECT_EQ(inPage(u"fileRow"_s)->property("subtitle").toString(), u"desk.zip"_s);
}

TEST_F(BackupPageTest, RemoteBackupAndRestoreRunUnderTheBusyOverlayAndReportSuccess)
{
    c().davSettingProvider.set(serverBinding(m_server.password()));
    Profile profile;
    profile.id = 77;
    profile.label = u"work"_s;
    EXPECT_TRUE(QTest::qWaitFor([f = m_db->profilesDao().upsertProfile(profile)] { return f.isFinished(); }, 5000));
    // The backup must not start before the row has reached the container, or the test could not
    // tell what the archive holds.
    VT_WAIT_FOR(c().profilesProvider.value().size() == 1);
    BackupViewModel* model = openPage();

    activate(inPage(u"remoteBackupRow"_s));
    VT_WAIT_FOR(model->busy());
    VT_WAIT_FOR_MS(topMessage() == u"Backup success"_s, 10000);
    // The server keeps the file in a Vantorel folder, under the file name of the binding.
    EXPECT_TRUE(QFileInfo::exists(m_server.served(u"Vantorel/backup.zip"_s)));
    EXPECT_TRUE(QDir(path(u"tmp"_s)).isEmpty()) << "the uploaded archive is not kept";
    // The confirm button is looked up under two names. If neither exists, click() receives null
    // and fails the test.
    click(inTop(u"confirm"_s) ? inTop(u"confirm"_s) : inTop(u"confirmButton"_s));
    VT_WAIT_FOR(m_stack->count() == 0);
    // The busy overlay stays its minimum time, so that a quick backup does not flicker.
    EXPECT_TRUE(model->busy());
    // The clock moves only when told to, so the minimum time passes at once and the flag drops
    // without a real delay.
    m_clock.advance(LoadingFlag::kMinimumOn);
    EXPECT_FALSE(model->busy());

    // The row goes; the restore brings it back.
    EXPECT_TRUE(QTest::qWaitFor([f = m_db->profilesDao().deleteProfileRow(77)] { return f.isFinished(); }, 5000));
    // The list must be seen empty first. Otherwise the later wait for one profile could be met by
    // the old row, before the restore had done anything.
    VT_WAIT_FOR(c().profilesProvider.value().isEmpty());
    activate(inPage(u"remoteRestoreRow"_s));
    VT_WAIT_FOR(inTop(u"allData"_s) != nullptr);
    activate(inTop(u"allData"_s));
    VT_WAIT_FOR_MS(topMessage() == u"Restore success"_s, 10000);
    VT_WAIT_FOR(c().profilesProvider.value().size() == 1);
    // The archive fetched for the restore is removed again afterwards.
    EXPECT_FALSE(QFileInfo::exists(m_paths->getBackupFilePath()));
}

TEST_F(BackupPageTest, LocalBackupOffersTheDatedNameAndAFailedRestoreShowsItsError)
{
    openPage();
    activate(inPage(u"localBackupRow"_s));
    VT_WAIT_FOR_MS(topMessage() == u"Backup success"_s, 10000);
    EXPECT_TRUE(m_offeredName.startsWith(u"Vantorel_backup_"_s));
    EXPECT_TRUE(QFileInfo(path(u"saved.zip"_s)).size() > 0);
    m_stack->top()->close();
    VT_WAIT_FOR(m_stack->count() == 0);

    writeTextFile(path(u"broken.zip"_s), u"not a zip"_s);
    // Set after openPage, which works because the pick function reads it only when called.
    m_picked = path(u"broken.zip"_s);
    activate(inPage(u"localRestoreRow"_s));
    VT_WAIT_FOR(inTop(u"onlyProfiles"_s) != nullptr);
    activate(inTop(u"onlyProfiles"_s));
    VT_WAIT_FOR_MS(topMessage() == u"Invalid backup file"_s, 10000);
    EXPECT_EQ(m_stack->top()->model()->property("title").toString(), u"Restore"_s);
}

// The copy to the chosen place runs on a worker; its failure is still said in
// the user's language. A file stands where the folder must be, since
// permissions stop no root.
TEST_F(BackupPageTest, ABackupIntoAFolderThatCannotBeWrittenSaysSoInTheUserLanguage)
{
    writeTextFile(path(u"blocker"_s), u"a file where the folder must go"_s);
    const QString target = path(u"blocker/backup.zip"_s);
    // The dialog is replaced by a function that answers with the blocked path at once, while
    // FileSaver itself is the real one. The lambda below holds a share of it, so it lives as long
    // as m_saveFile or a copy of it does.
    auto saver = std::make_shared<FileSaver>(
        [target](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return target; }, QString());
    m_saveFile = [saver](QString name, QString source) { return saver->saveFileWithDialog(name, source); };
    // Replaces the English of SetUp before the page is created, so the page and its messages are
    // in Japanese.
    m_registry->loadAppLocalizations(*l10n::parseLocaleText(u"ja"_s));
    openPage();
    activate(inPage(u"localBackupRow"_s));
    VT_WAIT_FOR_MS(m_stack->count() > 0 && !topMessage().isEmpty(), 10000);
    // Only the beginning is compared: the path and the translated sentence. What follows the colon
    // is left open.
    EXPECT_TRUE(topMessage().startsWith(target + u" に書き込めません: "_s)) << topMessage().toStdString();
    EXPECT_EQ(m_stack->top()->model()->property("title").toString(), u"バックアップ"_s);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(BackupPageTest, StrategyDialogMarksTheCurrentOneAndRelabelsTheButton)
{
    openPage();
    EXPECT_EQ(inPage(u"strategyButton"_s)->property("text").toString(), u"Compatible"_s);
    activate(inPage(u"strategyButton"_s));
    VT_WAIT_FOR(topModel<OptionsDialogModel>() != nullptr);
    auto* dialog = topModel<OptionsDialogModel>();
    EXPECT_EQ(dialog->labels(), (QStringList { u"Compatible"_s, u"Override"_s }));
    EXPECT_EQ(dialog->currentIndex(), 0);
    // Index 1 is Override in the labels just checked. The stored setting is what relabels the
    // button, so the test waits for the setting first.
    dialog->choose(1);
    VT_WAIT_FOR(c().appSettingProvider.value().restoreStrategy == RestoreStrategy::override);
    EXPECT_EQ(inPage(u"strategyButton"_s)->property("text").toString(), u"Override"_s);
}

// Profiles that came back without their file are named as the user knows
// them, with what brings back the content of their kind.
TEST_F(BackupPageTest, ARestoreNamesTheProfilesItCouldNotBringBackWithTheirRepair)
{
    const auto profile = [](qint64 id, const QString& label, const QString& url) {
        Profile p;
        p.id = id;
        p.label = label;
        p.url = url;
        return p;
    };
    const QString subscriptions = u"Not readable on this device, update them from their subscription: "_s;
    const QString localFiles = u"Not readable on this device, give them their file again (Edit, then Upload): "_s;
    struct Case {
        QList<Profile> unreadable;
        QString expected;
    };
    // A profile with a URL counts as a subscription, one without as a local file, and a profile
    // without a label is named by its id: 6 gives "office, 6". In the last case the local "notes"
    // comes first in the list, yet the subscriptions still form the first paragraph. With nothing
    // unreadable the plain success text stands alone.
    const QList<Case> cases {
        { {}, u"Restore success"_s },
        { { profile(5, u"office"_s, u"https://sub.test/a"_s), profile(6, QString(), u"https://sub.test/b"_s) },
            u"Restore success\n\n"_s + subscriptions + u"office, 6"_s },
        { { profile(7, u"notes"_s, QString()), profile(8, u"office"_s, u"https://sub.test/a"_s) },
            u"Restore success\n\n"_s + subscriptions + u"office\n\n"_s + localFiles + u"notes"_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoreSuccessMessage(RestoreOutcome { c.unreadable }).toStdString(), c.expected.toStdString());
}

} // namespace
