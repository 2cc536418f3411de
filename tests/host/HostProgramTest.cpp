/*
 * Drives the host side of the app inside the test process: login item, plugins, quit requests,
 * window and exit watchdog. One fixture calls the login handler directly on an autostart entry in
 * a temporary folder; the other builds a whole HostProgram with a login item kept in memory and
 * reaches it through its messenger and delegate. A quit request is answered with Cancel and passed
 * on as shouldTerminate over the window_ext channel, so tests put their own handler there to see
 * it. The watchdog's real exit is tested in a separate process, because it ends the one it runs
 * in.
 */
#include "TempHome.h"

#include "app/platform/PluginRegistry.h"
#include "app/platform/WindowManagerPlugin.h"
#include "common/ChildProcesses.h"
#include "common/HostChannels.h"
#include "host/AppDelegate.h"
#include "host/HostProgram.h"
#include "host/LaunchAtLoginHandler.h"
#include "host/MainWindow.h"
#include "host/TitleStrip.h"
#include "host/XdgAutostartLoginItem.h"
#include "store/SecureStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

using namespace vantorel;
using namespace vantorel::host;

namespace {

MethodCall call(const QString& method, QVariant arguments = {})
{
    return MethodCall{method, std::move(arguments)};
}

// The value is a QVariant so that a test can also pass one of the wrong type.
QVariantMap enabledArg(QVariant value)
{
    return {{channels::setEnabledValue(), std::move(value)}};
}

class LaunchAtLoginTest : public test::TempHome {
protected:
    XdgAutostartLoginItem makeItem() const
    {
        // The program path has a space on purpose: the Exec line must quote it, or it would split
        // into two words.
        return XdgAutostartLoginItem(path(QStringLiteral("autostart")), QStringLiteral("/opt/Van torel/bin/Vantorel"));
    }
};

TEST_F(LaunchAtLoginTest, SetEnabledWritesAndRemovesTheAutostartEntry)
{
    auto item = makeItem();
    // The state is asked before, between and after the changes, so the answer has to follow the
    // entry file.
    EXPECT_EQ(handleLaunchAtLogin(item, call(channels::launchAtStartupIsEnabled())).value(), QVariant(false));

    auto set = handleLaunchAtLogin(item, call(channels::launchAtStartupSetEnabled(), enabledArg(true)));
    EXPECT_TRUE(set.isSuccess());
    EXPECT_FALSE(set.value().isValid()) << "setEnabled answers null";
    ASSERT_TRUE(QFile::exists(item.entryPath()));
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("Exec=\"/opt/Van torel/bin/Vantorel\"\n")) << text.constData();
    EXPECT_EQ(handleLaunchAtLogin(item, call(channels::launchAtStartupIsEnabled())).value(), QVariant(true));

    handleLaunchAtLogin(item, call(channels::launchAtStartupSetEnabled(), enabledArg(false)));
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(handleLaunchAtLogin(item, call(channels::launchAtStartupIsEnabled())).value(), QVariant(false));
}

TEST_F(LaunchAtLoginTest, MalformedSetEnabledAnswersNullAndChangesNothing)
{
    auto item = makeItem();
    // In turn: no arguments, a list instead of a map, a text instead of a truth value, and a map
    // without the key. QVariant would convert the text "yes" to true, so the type itself has to be
    // checked.
    const QVariant malformed[] = {QVariant(), QVariant(QVariantList{true}), QVariant(enabledArg(QStringLiteral("yes"))),
                                  QVariant(QVariantMap{})};
    for (const QVariant& arguments : malformed) {
        auto answer = handleLaunchAtLogin(item, call(channels::launchAtStartupSetEnabled(), arguments));
        EXPECT_TRUE(answer.isSuccess());
        EXPECT_FALSE(answer.value().isValid());
        EXPECT_FALSE(QFile::exists(item.entryPath()));
    }
}

TEST_F(LaunchAtLoginTest, EntrySwitchedOffByTheDesktopCountsAsDisabled)
{
    auto item = makeItem();
    item.setEnabled(true);
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::Append));
    // The file still exists after this, so its presence alone must not count as enabled.
    entry.write("Hidden=true\n");
    entry.close();
    EXPECT_FALSE(item.isEnabled());
}

TEST_F(LaunchAtLoginTest, OtherMethodsAreNotImplemented)
{
    auto item = makeItem();
    // One name is longer and one differs in case, so a match by prefix or without regard to case
    // would fail here.
    for (const auto& method : {QStringLiteral("launchAtStartupIsEnabled2"), QStringLiteral("launchatstartupisenabled"),
                               QStringLiteral("")})
        EXPECT_TRUE(handleLaunchAtLogin(item, call(method)).isNotImplemented()) << qPrintable(method);
}

// A login-item service that remembers what it was told.
class MemoryLoginItems final : public LoginItemService {
public:
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }

private:
    bool m_enabled = false;
};

class HostProgramTest : public test::TempHome {
protected:
    void SetUp() override
    {
        // The host is built after the temporary home is set up, and TearDown destroys it while
        // that home is still in place.
        TempHome::SetUp();
        m_host = std::make_unique<HostProgram>(std::make_unique<MemoryLoginItems>());
        // The real watchdog would end the test binary.
        m_host->delegate().setExitWatchdog(std::chrono::hours(1), [] {});
    }
    void TearDown() override
    {
        m_host.reset();
        TempHome::TearDown();
    }
    std::unique_ptr<HostProgram> m_host;
};

TEST_F(HostProgramTest, LaunchAtLoginIsAnsweredOverTheChannel)
{
    auto& messenger = m_host->messenger();
    messenger.invoke(channels::launchAtStartup(), call(channels::launchAtStartupSetEnabled(), enabledArg(true)));
    // The second call sees what the first one stored, so both reach the same login item service.
    EXPECT_EQ(messenger.invoke(channels::launchAtStartup(), call(channels::launchAtStartupIsEnabled())).value(),
              QVariant(true));
    EXPECT_TRUE(messenger.invoke(channels::launchAtStartup(), call(QStringLiteral("other"))).isNotImplemented());
}

TEST_F(HostProgramTest, PluginsAreRegisteredInTheirFixedOrder)
{
    EXPECT_EQ(m_host->plugins().keys(), (QList<QString>{QStringLiteral("window_ext"), QStringLiteral("window_manager")}));
}

TEST_F(HostProgramTest, QuitRequestReachesWindowExtAndIsCancelled)
{
    QStringList received;
    m_host->messenger().setHandler(channels::windowExt(), [&](const MethodCall& c) {
        received << c.method;
        return MethodResult::success();
    });

    // The reply is Cancel although the handler succeeded: the request is passed on, and the
    // process does not end by this call.
    EXPECT_EQ(m_host->delegate().applicationShouldTerminate(), AppDelegate::TerminateReply::Cancel);
    EXPECT_EQ(received, QStringList{QStringLiteral("shouldTerminate")});

    // The platform's own quit request goes the same way and the loop keeps running.
    bool loopEnded = false;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    // Had quit() ended the loop, exec() would have returned 0. The 7 shows that it ran on until
    // this timer.
    QTimer::singleShot(50, qApp, [&] { QCoreApplication::exit(7); });
    loopEnded = QCoreApplication::exec() == 7;
    EXPECT_TRUE(loopEnded) << "only the explicit exit ends the loop";
    // One request came from the direct call above and one from quit().
    EXPECT_EQ(received.size(), 2);
}

TEST_F(HostProgramTest, TerminationSignalBecomesAQuitRequest)
{
    QStringList received;
    m_host->messenger().setHandler(channels::windowExt(), [&](const MethodCall& c) {
        received << c.method;
        return MethodResult::success();
    });
    // This must come before the raise, as the default action of SIGTERM would end the test binary.
    m_host->delegate().watchTerminationSignals();
    ::raise(SIGTERM);
    // Waiting this way processes events, which gives the request the chance to arrive after
    // raise() has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 2000));
    EXPECT_EQ(received, QStringList{QStringLiteral("shouldTerminate")});
}

TEST_F(HostProgramTest, WindowIsFixedHiddenAtLaunchAndShownByTheApp)
{
    MainWindow& window = m_host->window();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.minimumSize(), QSize(720, 720));
    EXPECT_EQ(window.maximumSize(), QSize(720, 720));

    // These options keep the start inside the test: a home under the temporary folder, secrets in
    // memory, an exit that does nothing and no search for the API host.
    AppRuntimeOptions options;
    options.homeDir = path(QStringLiteral("data"));
    options.makeSecureStore = [] { return std::make_unique<MemorySecureStore>(); };
    options.exitProcess = [](int) {};
    options.discoverApiHost = false;
    ASSERT_EQ(m_host->startApp(options), QString());
    ASSERT_NE(m_host->app(), nullptr);
    // The app shows the window once its start-up steps run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));

    // Neither 900 nor 500 is allowed, as the minimum and maximum sizes are equal, so the window
    // must stay 720 by 720.
    window.resize(900, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(720, 720));

    EXPECT_EQ(window.titleStrip()->height(), TitleStrip::kHeight);
    EXPECT_EQ(window.titleStrip()->y(), 0);
    EXPECT_EQ(window.titleStrip()->width(), 720);
    EXPECT_LT(window.titleStrip()->z(), 0) << "the strip lies beneath the app's content";
}

TEST_F(HostProgramTest, QuitBeforeTheAppListensIsKeptUntilItDoes)
{
    // No handler is set yet, so the request is held as pending. Delivering it clears that state,
    // which is why the second delivery below sends nothing.
    EXPECT_EQ(m_host->delegate().applicationShouldTerminate(), AppDelegate::TerminateReply::Cancel);
    EXPECT_TRUE(m_host->delegate().isQuitPending());
    QStringList received;
    m_host->messenger().setHandler(channels::windowExt(), [&](const MethodCall& c) {
        received << c.method;
        return MethodResult::success();
    });
    m_host->delegate().deliverPendingQuit();
    EXPECT_EQ(received, QStringList{QStringLiteral("shouldTerminate")});
    EXPECT_FALSE(m_host->delegate().isQuitPending());
    m_host->delegate().deliverPendingQuit();
    EXPECT_EQ(received.size(), 1) << "delivered once";
}

TEST_F(HostProgramTest, HostEndsTheProcessWhenTheAppNeverAnswers)
{
    std::atomic<bool> ended = false;
    // Replaces the one-hour watchdog of SetUp. The flag is atomic because the callback may run on
    // another thread.
    m_host->delegate().setExitWatchdog(std::chrono::milliseconds(50), [&] { ended = true; });
    m_host->delegate().applicationShouldTerminate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, 3000));
}

// Tells whether a process still runs, by its state letter in /proc. A file that cannot be opened
// counts as ended.
bool runningProcess(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // The line looks like "812 (sleep) S 1 ...". The name may hold brackets itself, so the search
    // is for the last one; two characters further stands the state letter.
    const QByteArray text = stat.readAll();
    // A zombie waits only to be reaped.
    return !text.mid(text.lastIndexOf(')') + 2, 1).startsWith('Z');
}

// A process of the app whose event loop is stuck when the quit comes; its child
// stands for the core.
[[noreturn]] void hangWithAChild(const QString& pidFile)
{
    // The arguments are writable arrays because posix_spawnp takes pointers to non-const char.
    // Exit code 2 means that the set-up failed, and 3 that the watchdog did not end the process
    // within ten seconds.
    char sleepName[] = "sleep";
    char seconds[] = "60";
    char* argv[] = {sleepName, seconds, nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ) != 0)
        std::exit(2);
    // The child has to be registered before the quit, as the watchdog's exit can end only children
    // it knows of.
    ChildProcesses::add(child);
    QFile out(pidFile);
    if (!out.open(QIODevice::WriteOnly))
        std::exit(2);
    out.write(QByteArray::number(child));
    // The number must be in the file before the quit request, since the watchdog ends this process
    // without coming back here.
    out.close();
    ChannelMessenger messenger;
    PluginRegistry plugins(messenger, nullptr);
    AppDelegate delegate(plugins);
    // No action is given, so the built-in ending of the process is what runs, unlike in the other
    // tests.
    delegate.setExitWatchdog(std::chrono::milliseconds(50));
    delegate.applicationShouldTerminate();
    // Blocks the main thread, so no event is processed and the watchdog has to fire without an
    // event loop.
    std::this_thread::sleep_for(std::chrono::seconds(10));
    std::exit(3);
}

// The watchdog's hard exit runs no destructor: a child of the app (the core)
// would live on without it. The event loop here is stuck, as when the app
// never answers.
TEST(HostWatchdogTest, TheHardExitEndsTheAppsChildrenFirst)
{
    // In this style the child process starts the test binary afresh instead of going on from a
    // bare fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The death test runs this test again in a new process: it writes where its parent reads.
    const QByteArray inherited = qgetenv("VT_WATCHDOG_PID_FILE");
    // The first run finds no variable and picks a file in its own folder. The run started by the
    // death test inherits the variable set below and writes to that same file, not to one in its
    // own temporary folder.
    const QString pidFile
        = inherited.isEmpty() ? dir.filePath(QStringLiteral("child.pid")) : QString::fromLocal8Bit(inherited);
    qputenv("VT_WATCHDOG_PID_FILE", QFile::encodeName(pidFile));
    // The orphaned child comes to this process, not to an init that may end it itself.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    EXPECT_EXIT(hangWithAChild(pidFile), ::testing::ExitedWithCode(0), "");
    qunsetenv("VT_WATCHDOG_PID_FILE");
    QFile in(pidFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const qint64 pid = in.readAll().toLongLong();
    ASSERT_GT(pid, 0);
    // The child sleeps for 60 seconds, so an end within 3 must come from the watchdog. As a zombie
    // of this process it already counts as ended.
    const bool ended = QTest::qWaitFor([pid] { return !runningProcess(pid); }, 3000);
    // Without the kill, the waitpid below would block until the child's sleep is over.
    if (!ended)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(ended) << "the child outlived the process";
}

TEST_F(HostProgramTest, ClosingTheWindowKeepsTheProcessAlive)
{
    // With this property true, Qt would end the event loop when the last window closes.
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

TEST_F(HostProgramTest, ReopenWithoutVisibleWindowsShowsThem)
{
    auto* windows = m_host->plugins().find<WindowManagerPlugin>(WindowManagerPlugin::key());
    ASSERT_NE(windows, nullptr);
    EXPECT_TRUE(windows->isConfigured());
    EXPECT_FALSE(m_host->window().isVisible());
    // The argument false says that no window is visible, and the delegate then shows the main one.
    // This works without startApp, since the plugin is already configured once the host is built.
    EXPECT_TRUE(m_host->delegate().applicationShouldHandleReopen(false));
    EXPECT_TRUE(m_host->window().isVisible());
}

} // namespace
