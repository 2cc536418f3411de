/*
 * Runs the app runtime from its launch to one of three outcomes: running, the init failure screen,
 * or a second instance that passes on its arguments and ends. A test first puts preferences or a
 * held lock in the data folder, since the start reads them, then calls start(), which waits for
 * the outcome, or launchApp(), which returns while the start is still going on. Providers, root
 * item and window show the result, and new Preferences objects show what reached the disk. An exit
 * appears as a code in m_exitCodes, so the test process itself goes on.
 */
#include "../AppHostFixture.h"
#include "../FakeTrayIcon.h"
#include "WaitFor.h"
#include "ItemTree.h"
#include "app/AppRuntime.h"
#include "app/BrandFingerprint.h"
#include "app/ExitSequence.h"
#include "app/InitFailure.h"
#include "app/InstanceLock.h"
#include "app/platform/PluginRegistry.h"
#include "app/platform/WindowExtPlugin.h"
#include "app/platform/WindowManagerPlugin.h"
#include "common/AppPaths.h"
#include "common/MethodChannel.h"
#include "core/CoreConnection.h"
#include "shell/ShellContext.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <map>
#include <memory>

using namespace vantorel;

namespace {

// Has the older layout, with its keys at the top level. The tests store it without a "version"
// entry, which makes the start treat it as version 0.
const char* kVersion0Config = R"({"currentProfileId": 7, "proxiesStyle": {"type": "list"}})";

class StartupTest : public test::AppHostFixture {
protected:
    QString prefsFile() const { return QDir(dataDir()).filePath(QStringLiteral("preferences.json")); }

    // Call it before start(). A failed open ends just this helper, and the test then goes on
    // without the file.
    void writePreferences(const QByteArray& json)
    {
        QDir().mkpath(dataDir());
        QFile file(prefsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }

    // Launches with a profile link as its argument and with the start-up steps off, so no core is
    // started and nothing shows the window by itself. The extra function runs last and can turn
    // the steps on again.
    AppRuntime& start(const std::function<void(AppRuntimeOptions&)>& more = {})
    {
        return startApp(
            [&more](AppRuntimeOptions& options) {
                options.launchArgs = {QStringLiteral("clashmeta://install-config?url=https%3A%2F%2Fs.example%2Fa")};
                options.runStartupSteps = false;
                if (more)
                    more(options);
            },
            10000);
    }

    // Every file below the folder with its bytes.
    static std::map<QString, QByteArray> snapshot(const QString& dir)
    {
        // Keys are paths relative to the folder and the map is sorted, so two snapshots compare
        // with == however the folder was walked. Hidden files count too; an empty folder leaves no
        // trace.
        std::map<QString, QByteArray> files;
        QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            files[QDir(dir).relativeFilePath(file)] = f.readAll();
        }
        return files;
    }

};

TEST_F(StartupTest, FreshHomeStartsWithDefaultsStoredAndTheLockHeld)
{
    AppRuntime& app = start();
    ASSERT_EQ(app.stage(), AppRuntime::Stage::running) << qPrintable(app.initError());
    ASSERT_NE(app.container(), nullptr);
    EXPECT_TRUE(app.container()->profilesProvider.value().isEmpty());
    // The start-up steps that would bring up a core are off, so the status stays at its first
    // value.
    EXPECT_EQ(app.container()->coreStatusProvider.value(), CoreStatus::connecting);
    EXPECT_EQ(app.container()->currentPageLabelProvider.value(), PageLabel::dashboard);
    EXPECT_TRUE(app.instanceLock().isHeld());
    EXPECT_NE(app.rootItem(), nullptr);
    EXPECT_TRUE(m_exitCodes.isEmpty());

    // Read back from disk through a new object: defaults held just in memory would not pass.
    Preferences prefs(prefsFile());
    EXPECT_TRUE(prefs.contains(QStringLiteral("config")));
    EXPECT_EQ(prefs.getInt(QStringLiteral("version")), 1);
    EXPECT_EQ(prefs.getString(QStringLiteral("brand_fingerprint")), BrandFingerprint::current());
    EXPECT_TRUE(QFile::exists(QDir(dataDir()).filePath(QStringLiteral("Qlx.lock"))));
    EXPECT_EQ(m_window->size(), QSize(720, 720));
}

// The root view with the sign-in place, then, with a token, the home shell on
// the page the bar lights: the real Home page, not the start-up label's
// dashboard, which has no button on the desktop bar.
TEST_F(StartupTest, SignedInTheHomeShellShowsTheHomePage)
{
    AppRuntime& app = start();
    ASSERT_EQ(app.stage(), AppRuntime::Stage::running) << qPrintable(app.initError());
    QQuickItem* root = app.rootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->objectName(), QStringLiteral("RootView"));
    EXPECT_TRUE(root->findChild<QQuickItem*>(QStringLiteral("AuthNavigator")));

    // Setting the token is all it takes to leave the sign-in place; no request is made here.
    app.container()->authTokenProvider.set(QStringLiteral("token"));
    QQuickItem* page = nullptr;
    QQuickItem* home = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Three steps down: the shell, its currentPage, then that loader's item. Each may still be
        // null while the view is built, so the whole path is looked up again on every poll.
        home = test::findItem(root, QStringLiteral("HomeShell"));
        page = home ? qvariant_cast<QQuickItem*>(home->property("currentPage")) : nullptr;
        page = page ? qvariant_cast<QQuickItem*>(page->property("item")) : nullptr;
        return page != nullptr;
    }, 10000));
    ASSERT_NE(page, nullptr);
    // QML adds a suffix of its own to the class name of a type, so the beginning is compared and
    // not the whole name.
    EXPECT_TRUE(QString::fromLatin1(page->metaObject()->className()).startsWith(QStringLiteral("PanelHomePage")))
        << page->metaObject()->className();
    EXPECT_FALSE(test::findItem(root, QStringLiteral("page:dashboard")));
    QQuickItem* homeButton = test::findItem(root, QStringLiteral("navButton:panel"));
    ASSERT_NE(homeButton, nullptr);
    EXPECT_TRUE(homeButton->property("selected").toBool());

    // The proxies page has no button either: the shell is switched to it by hand.
    QMetaObject::invokeMethod(qvariant_cast<QObject*>(home->property("model")), "showPageWithoutButton",
        Q_ARG(QString, QStringLiteral("proxies")));
    // The loader can be there before it has loaded its item. page is set anew on each poll, so the
    // Home page found above cannot satisfy this.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* loader = root->findChild<QQuickItem*>(QStringLiteral("page:proxies"));
        page = loader ? qvariant_cast<QQuickItem*>(loader->property("item")) : nullptr;
        return page && QString::fromLatin1(page->metaObject()->className()).startsWith(QStringLiteral("ProxiesPage"));
    }, 10000));
}

// The root view's close (Command-W): hides the window while minimise-on-exit
// is on, otherwise runs the exit sequence.
TEST_F(StartupTest, RootViewCloseHidesOrQuitsByMinimiseOnExit)
{
    // The tray is needed for the first half: without one, minimise-on-exit acts as off and the
    // close would quit.
    AppRuntime& app = start([](AppRuntimeOptions& options) {
        options.makeTrayIcon = [] { return std::make_unique<test::FakeTrayIcon>(); };
    });
    ASSERT_EQ(app.stage(), AppRuntime::Stage::running) << qPrintable(app.initError());
    ShellContext* shell = ShellContext::of(app.engine());
    ASSERT_NE(shell, nullptr);
    // With the start-up steps off the window was not shown, and a window that is already hidden
    // would pass the check below at once.
    m_window->show();
    app.container()->appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.minimizeOnExit = true;
        return next;
    });
    shell->handleWindowClose();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->isVisible(); }, 5000));
    // Hiding must not start the exit as well.
    EXPECT_TRUE(m_exitCodes.isEmpty());

    app.container()->appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.minimizeOnExit = false;
        return next;
    });
    // The window is still hidden from the first close. The same call must now run the exit, so the
    // setting is read at each close and not once at the start.
    shell->handleWindowClose();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_exitCodes.isEmpty(); }, 15000));
    EXPECT_EQ(m_exitCodes, QList<int>({ 0 }));
}

// Nothing but the tray brings a hidden window back: without one, the window
// is shown at start and its close button quits, whatever the two settings say.
TEST_F(StartupTest, WithoutATraySilentLaunchAndMinimiseOnExitActAsOff)
{
    writePreferences(
        R"({"config": "{\"appSettingProps\": {\"silentLaunch\": true, \"minimizeOnExit\": true}}", "version": 1})");
    AppRuntime& app = start([](AppRuntimeOptions& options) {
        // The steps are turned on because they decide whether the window is shown. No makeTrayIcon
        // is set, which is the case under test.
        options.runStartupSteps = true;
        useStandInCore(options);
    });
    ASSERT_EQ(app.stage(), AppRuntime::Stage::running) << qPrintable(app.initError());
    // Guards the test: had the setting not been loaded, the window would show for a different
    // reason.
    ASSERT_TRUE(app.container()->appSettingProvider.value().silentLaunch);
    VT_WAIT_FOR(m_window->isVisible());
    // Goes through the window's own close event, where the Command-W test calls the shell
    // directly.
    m_window->close();
    VT_WAIT_FOR_MS(!m_exitCodes.isEmpty(), 15000);
    EXPECT_EQ(m_exitCodes, QList<int>{0});
}

TEST_F(StartupTest, DamagedConfigurationEndsOnTheInitFailureScreen)
{
    // The outer JSON is sound; the damage is inside the "config" string, where a number stands in
    // place of the settings object.
    writePreferences(R"({"config": "{\"appSettingProps\": 5}", "version": 1})");
    AppRuntime& app = start();
    ASSERT_EQ(app.stage(), AppRuntime::Stage::initFailed);
    EXPECT_EQ(app.initError(), QStringLiteral("Local data is damaged. A reset is required to fix this issue."));
    QQuickItem* page = app.rootItem();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->property("errorText").toString(), app.initError());
    EXPECT_TRUE(m_window->isVisible()) << "the failure is shown in the window";
    EXPECT_EQ(m_window->size(), QSize(720, 720));

    // The copy button puts both texts on the clipboard, the same each time.
    auto* copy = page->findChild<QObject*>(QStringLiteral("copyButton"));
    ASSERT_NE(copy, nullptr);
    // The second round shows that a copy does not add to the earlier text or change it.
    for (int i = 0; i < 2; ++i) {
        // clicked is a signal; invoking it by name emits it and runs the button's handler without
        // a mouse.
        QMetaObject::invokeMethod(copy, "clicked");
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
            initFailureDetails(app.initError(), page->property("stackTrace").toString()));
        auto* snack = page->findChild<QObject*>(QStringLiteral("snackBar"));
        ASSERT_NE(snack, nullptr);
        EXPECT_TRUE(snack->property("visible").toBool());
    }
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("=== ERROR ===\nLocal data is damaged.")));
}

// The screen is all that runs: closing it, or its quit button, ends the process
// (and with it the lock), whatever came before the failure.
TEST_F(StartupTest, ClosingTheInitFailureScreenEndsTheProcess)
{
    writePreferences(R"({"config": "{\"appSettingProps\": 5}", "version": 1})");
    AppRuntime& app = start();
    ASSERT_EQ(app.stage(), AppRuntime::Stage::initFailed);
    ASSERT_TRUE(m_window->isVisible());
    // No tray and no setting applies on this screen: the close has to end the process even though
    // the start never reached running.
    m_window->close();
    VT_WAIT_FOR_MS(!m_exitCodes.isEmpty(), 10000);
    EXPECT_EQ(m_exitCodes, QList<int>{0});
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(StartupTest, TheInitFailureScreensQuitButtonEndsTheProcess)
{
    writePreferences(R"({"config": "{\"appSettingProps\": 5}", "version": 1})");
    AppRuntime& app = start();
    ASSERT_EQ(app.stage(), AppRuntime::Stage::initFailed);
    auto* quit = app.rootItem()->findChild<QQuickItem*>(QStringLiteral("quitButton"));
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(quit->isVisible());
    auto* header = qvariant_cast<QQuickItem*>(app.rootItem()->property("header"));
    ASSERT_NE(header, nullptr);
    // A button taller than its bar would stick out of it, and the click below could pass by
    // chance.
    EXPECT_GE(header->height(), quit->height()) << "the bar holds its button";
    // mouseClick wants a position in the window, so the button's centre is mapped from its own
    // coordinates. A real click also fails when another item covers the button, which invoking
    // clicked would not notice.
    const QPoint centre = quit->mapToScene(QPointF(quit->width() / 2, quit->height() / 2)).toPoint();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre);
    VT_WAIT_FOR_MS(!m_exitCodes.isEmpty(), 10000);
    EXPECT_EQ(m_exitCodes, QList<int>{0});
}

TEST_F(StartupTest, DamagedTextWithTheOldKeyIsMigratedAsVersionZero)
{
    QByteArray prefs = R"({"config": ")";
    // The configuration goes into a JSON string, so each quote gets a backslash:
    // {"currentProfileId": 7 becomes {\"currentProfileId\": 7. The pieces around it supply the
    // outer quotes.
    prefs += QByteArray(kVersion0Config).replace("\"", "\\\"");
    prefs += R"(", "clash_config": "{\"mixed-port\": 7890}"})";
    writePreferences(prefs);
    AppRuntime& app = start();
    ASSERT_EQ(app.stage(), AppRuntime::Stage::running) << qPrintable(app.initError());
    // The stored 7890 is not what the running app holds: after the conversion the port is 26800.
    EXPECT_EQ(app.container()->patchClashConfigProvider.value().mixedPort, 26800);
    // The older data's current profile is none of its profiles: the conversion drops it.
    EXPECT_EQ(app.container()->currentProfileIdProvider.value(), std::nullopt);
    // The list style does come from the old data, so the conversion read the configuration and did
    // not just start afresh.
    EXPECT_EQ(app.container()->proxiesStyleSettingProvider.value().type, ProxiesType::list);
    Preferences stored(prefsFile());
    // The file has to be marked as version 1 and lose the old key, or the next start would find
    // version 0 data again.
    EXPECT_EQ(stored.getInt(QStringLiteral("version")), 1);
    EXPECT_FALSE(stored.contains(QStringLiteral("clash_config")));
}

TEST_F(StartupTest, SecondLaunchForwardsItsArgumentsAndWritesNothingElse)
{
    // Old data is used on purpose: a second launch that went on to migrate would change this file,
    // and the comparison at the end would show it.
    QByteArray prefs = R"({"config": ")";
    prefs += QByteArray(kVersion0Config).replace("\"", "\\\"");
    prefs += R"("})";
    writePreferences(prefs);
    // Plays the running app. It sets no watch, so the activation file stays where it is and can be
    // read below.
    InstanceLock first(dataDir());
    ASSERT_EQ(first.acquireInstanceLock(), InstanceLockResult::acquired);
    // Taken after the lock was acquired, so the lock file is in both snapshots.
    const auto before = snapshot(dataDir());

    AppRuntime& app = start();
    EXPECT_EQ(app.stage(), AppRuntime::Stage::secondInstance);
    EXPECT_EQ(m_exitCodes, QList<int>{0});
    EXPECT_FALSE(m_window->isVisible()) << "no window of its own";

    auto after = snapshot(dataDir());
    ASSERT_TRUE(after.count(QStringLiteral("activate/launch")));
    EXPECT_EQ(InstanceLock::parseActivation(after[QStringLiteral("activate/launch")]),
        QStringList{QStringLiteral("clashmeta://install-config?url=https%3A%2F%2Fs.example%2Fa")});
    // The handed-over arguments are the one allowed change. Without that entry the two maps must
    // match in names and bytes.
    after.erase(QStringLiteral("activate/launch"));
    EXPECT_EQ(after, before) << "no migration, no database, no preferences write";
}

// The lock, then at once the watch: a launch that comes while the first one
// still loads its state is neither taken for a stale one nor lost, and waits
// for the window.
TEST_F(StartupTest, ALaunchDuringTheFirstOnesStartUpIsHandedOver)
{
    // The spy is made in the same turn of the event loop: nothing was delivered yet.
    launchApp([](AppRuntimeOptions& options) { options.runStartupSteps = false; });
    QSignalSpy links(m_app.get(), &AppRuntime::appLinkReceived);
    ASSERT_TRUE(m_app->instanceLock().isHeld());
    ASSERT_NE(m_app->stage(), AppRuntime::Stage::running) << "the start-up ran through: this test shows nothing";

    // Shares the data folder with the app under test, so it is refused and can act as the second
    // launch.
    InstanceLock second(dataDir());
    ASSERT_EQ(second.acquireInstanceLock(), InstanceLockResult::heldByOther);
    const QString link = QStringLiteral("clash://install-config?url=https%3A%2F%2Fs.example%2Fb");
    second.setLaunchArgs({link});
    second.notifyRunningInstance();

    VT_WAIT_FOR_MS(m_app->stage() == AppRuntime::Stage::running, 10000);
    // Polling for exactly one link also fails when the same launch is delivered twice before the
    // check.
    VT_WAIT_FOR_MS(links.count() == 1, 5000);
    EXPECT_EQ(links.first().first().toUrl(), QUrl(link));
    // The start-up steps are off, so nothing but the activation can have shown the window.
    EXPECT_TRUE(m_window->isVisible()) << "the activation shows the window";
    EXPECT_TRUE(m_exitCodes.isEmpty());
}

// The start-up steps on and the core starting when the quit comes: the exit
// runs once, nothing of the start-up goes on after it, and no core is left.
TEST_F(StartupTest, QuitRequestDuringStartupRunsTheExitSequence)
{
    // The steps stay on here, unlike in start(), because a core has to be starting when the quit
    // comes.
    launchApp(useStandInCore);
    std::optional<qint64> core;
    // The assignment inside the condition is meant: each poll stores the process id or nothing,
    // and the wait ends at the first real one. The connection itself may still be null early on.
    VT_WAIT_FOR_MS((core = m_app->coreConnection() ? m_app->coreConnection()->coreProcessId() : std::nullopt), 20000);

    // Two requests in a row. The second must join the exit already under way, so a single 0 is
    // expected and not two.
    m_plugins->find<WindowExtPlugin>(WindowExtPlugin::key())->terminate();
    m_plugins->find<WindowExtPlugin>(WindowExtPlugin::key())->terminate();
    VT_WAIT_FOR_MS(!m_exitCodes.isEmpty(), 15000);
    EXPECT_EQ(m_exitCodes, QList<int>{0});
    EXPECT_TRUE(m_app->exitSequence().isExiting());
    EXPECT_FALSE(m_app->isStartupDone());
    EXPECT_FALSE(m_app->coreConnection()->coreProcessId().has_value()) << "the core was stopped";
    // The number saved before the quit is asked for once more. The connection having no process
    // shows that it let go; this shows that the process is really gone.
    EXPECT_NE(::kill(static_cast<pid_t>(*core), 0), 0) << "no core is left running";
}

} // namespace
