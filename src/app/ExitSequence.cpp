#include "app/ExitSequence.h"

#include "common/DebugLogFile.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace vantorel {

namespace {

QCoro::Task<> detach(QCoro::Task<> task)
{
    co_await task;
}

// A plain function run as a step; named, not a lambda coroutine (GCC 12).
QCoro::Task<> callNow(std::function<void()> work)
{
    work();
    co_return;
}

} // namespace

ExitSequence::ExitSequence(ExitSteps steps, DebugLogFile* log, std::chrono::milliseconds watchdog, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps))
    , m_log(log)
    , m_watchdog(watchdog)
{
}

ExitSequence::~ExitSequence() = default;

DebugLogFile* ExitSequence::log() const
{
    return m_log ? m_log : &DebugLogFile::instance();
}

QCoro::Task<> ExitSequence::runStep(QString name, std::function<QCoro::Task<>()> step, DebugLogFile* log)
{
    if (!step)
        co_return;
    try {
        QCoro::Task<> running = step();
        co_await running;
    } catch (const std::exception& error) {
        log->logError(QStringLiteral("[exit] step \"") + name + QStringLiteral("\" failed, continuing"),
            QString::fromUtf8(error.what()));
    } catch (...) {
        log->logError(QStringLiteral("[exit] step \"") + name + QStringLiteral("\" failed, continuing"),
            QStringLiteral("unknown error"));
    }
}

void ExitSequence::requestExit()
{
    detach(handleExit());
}

QCoro::Task<> ExitSequence::handleExit()
{
    if (m_exiting)
        co_return;
    m_exiting = true;
    QPointer<ExitSequence> self(this);
    // Never cancelled: whichever of it and the end of the sequence comes first ends the process.
    QTimer::singleShot(m_watchdog, this, [this] {
        log()->logWarning(QStringLiteral("[exit] watchdog fired, ending the process"));
        closeWindowAndExit();
    });
    Q_EMIT exitStarted();
    DebugLogFile* const logFile = log();
    const ExitSteps steps = m_steps;

    std::function<QCoro::Task<>()> stopActivity;
    if (steps.stopActivity)
        stopActivity = [stop = steps.stopActivity] { return callNow(stop); };
    // Tasks are made in their own statements: no temporary may live inside a co_await (GCC 12).
    QCoro::Task<> stopping = runStep(QStringLiteral("stop"), stopActivity, logFile);
    co_await stopping;
    if (!self)
        co_return;

    std::function<QCoro::Task<>()> removeTray;
    if (steps.removeTray)
        removeTray = [remove = steps.removeTray] { return callNow(remove); };
    // The save (a locked keychain may prompt) and the three undo steps run at
    // the same time, so that the watchdog never ends the process before DNS
    // and proxy were touched; each is waited for.
    QCoro::Task<> save = runStep(QStringLiteral("save"), steps.saveState, logFile);
    QCoro::Task<> dns = runStep(QStringLiteral("dns"), steps.restoreDns, logFile);
    QCoro::Task<> proxy = runStep(QStringLiteral("system-proxy"), steps.clearSystemProxy, logFile);
    QCoro::Task<> tray = runStep(QStringLiteral("tray"), removeTray, logFile);
    co_await dns;
    co_await proxy;
    co_await tray;
    co_await save;
    if (!self)
        co_return;

    QCoro::Task<> core = runStep(QStringLiteral("core"), steps.stopCore, logFile);
    co_await core;
    if (!self)
        co_return;
    if (steps.logExit)
        steps.logExit();
    logFile->debugLogInfo(QStringLiteral("[exit] done"));
    closeWindowAndExit();
}

void ExitSequence::closeWindowAndExit()
{
    if (m_ended)
        return;
    m_ended = true;
    try {
        if (m_steps.closeWindow)
            m_steps.closeWindow();
    } catch (const std::exception& error) {
        log()->logError(QStringLiteral("[exit] closing the window failed"), QString::fromUtf8(error.what()));
    }
    log()->waitForWrites(1000);
    if (m_steps.exitProcess)
        m_steps.exitProcess(0);
}

} // namespace vantorel
