/*
 * Turns termination signals and the platform's quit events into one quit request to the app, and
 * ends the process itself if the app does not do so in time. Signals cross a socket pair to reach
 * the event loop, where they join the same path as quit events. That path starts the watchdog
 * thread, then sends the request or holds it until the app's handler is registered. Reopening the
 * app brings its windows back.
 */
#include "host/AppDelegate.h"

#include "app/platform/PluginRegistry.h"
#include "app/platform/WindowExtPlugin.h"
#include "common/ChildProcesses.h"
#include "common/HostChannels.h"
#include "common/MethodChannel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace vantorel::host {

namespace {
// The handler writes to [0] and the notifier reads from [1]; -1 means the pair has not been
// created. Global because a signal handler receives no object.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const auto n = ::write(g_signalPipe[0], &byte, 1);
}
} // namespace

// Reads the self-pipe on the event loop and turns each signal into a quit request.
class AppDelegate::SignalBridge final : public QObject {
public:
    explicit SignalBridge(AppDelegate& delegate)
        : QObject(&delegate)
        , m_notifier(g_signalPipe[1], QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [&delegate] {
            char byte = 0;
            // Takes one byte per activation; bytes still queued keep the descriptor readable, so
            // the notifier fires again for them.
            [[maybe_unused]] const auto n = ::read(g_signalPipe[1], &byte, 1);
            delegate.applicationShouldTerminate();
        });
    }

private:
    QSocketNotifier m_notifier;
};

AppDelegate::AppDelegate(PluginRegistry& plugins, QObject* parent)
    : QObject(parent)
    , m_plugins(plugins)
{
    QGuiApplication::setQuitOnLastWindowClosed(shouldTerminateAfterLastWindowClosed());
    qApp->installEventFilter(this);
}

AppDelegate::~AppDelegate()
{
    if (qApp)
        qApp->removeEventFilter(this);
    {
        // The flag changes under the mutex so that the watchdog cannot miss the wake-up between
        // testing it and going to sleep.
        const std::lock_guard lock(m_watchdogMutex);
        m_watchdogCancelled = true;
    }
    m_watchdogWake.notify_all();
    if (m_watchdog.joinable())
        m_watchdog.join();
}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate()
{
    // Started before the handler check, so a request that is only held back is under the time
    // limit too.
    startExitWatchdog();
    if (!m_plugins.messenger().hasHandler(channels::windowExt())) {
        // The app does not listen yet: kept, and sent as soon as it does.
        m_quitPending = true;
        return TerminateReply::Cancel;
    }
    sendQuit();
    return TerminateReply::Cancel;
}

void AppDelegate::sendQuit()
{
    if (auto* windowExt = m_plugins.find<WindowExtPlugin>(WindowExtPlugin::key()))
        windowExt->terminate();
}

void AppDelegate::deliverPendingQuit()
{
    if (!m_quitPending || !m_plugins.messenger().hasHandler(channels::windowExt()))
        return;
    m_quitPending = false;
    sendQuit();
}

void AppDelegate::setExitWatchdog(std::chrono::milliseconds limit, std::function<void()> onExpired)
{
    // Takes effect only before the first quit request, because the watchdog copies both values
    // when it starts.
    m_watchdogLimit = limit;
    m_onWatchdog = std::move(onExpired);
}

void AppDelegate::startExitWatchdog()
{
    // A started thread stays joinable until the destructor joins it, so repeated quit requests
    // neither add a second watchdog nor extend the limit.
    if (m_watchdog.joinable())
        return;
    const auto limit = m_watchdogLimit;
    std::function<void()> onExpired = m_onWatchdog;
    m_watchdog = std::thread([this, limit, onExpired] {
        std::unique_lock lock(m_watchdogMutex);
        if (m_watchdogWake.wait_for(lock, limit, [this] { return m_watchdogCancelled; }))
            return;
        // Released before the callback, so the destructor can take the mutex meanwhile; it then
        // waits in join.
        lock.unlock();
        if (onExpired) {
            onExpired();
            return;
        }
        // The app did not end the process in time. _Exit runs no destructor,
        // so the core and any tool still running are ended here first.
        ChildProcesses::endAll(kChildGrace);
        // _Exit does not flush stdio buffers either.
        std::fflush(nullptr);
        std::_Exit(0);
    });
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (hasVisibleWindows)
        return true;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            window->show();
        window->raise();
        window->requestActivate();
    }
    return true;
}

void AppDelegate::watchTerminationSignals()
{
    if (m_signals)
        return;
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    // The pair and its reader exist before the handlers are installed, so the first signal already
    // has somewhere to go.
    m_signals = new SignalBridge(*this);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object also sees events meant for other objects.
    if (watched == qApp) {
        switch (event->type()) {
        case QEvent::Quit:
            // The platform's quit request (menu, Dock, session end): the app decides.
            event->ignore();
            applicationShouldTerminate();
            // Swallows the event; passed on, it would end the event loop before the app has
            // decided.
            return true;
#ifdef Q_OS_MACOS
        case QEvent::ApplicationActivate: {
            bool anyVisible = false;
            for (QWindow* window : QGuiApplication::topLevelWindows())
                anyVisible = anyVisible || window->isVisible();
            applicationShouldHandleReopen(anyVisible);
            break;
        }
#endif
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantorel::host
