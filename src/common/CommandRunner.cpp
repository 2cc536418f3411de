/*
 * Starts a tool as a QProcess and turns its signals into one CommandResult. run() resolves the
 * path, then shares a Run with the signal handlers, which answer the future when the process
 * finishes or fails to start. A started tool is known in two places, the set that stopAll() kills
 * from and the pid list of ChildProcesses, and forget() takes it out of both. The calling thread
 * must keep its event loop running, or the future is not answered.
 */
#include "common/CommandRunner.h"

#include "common/ChildProcesses.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QSet>
#include <QTimer>

#include <memory>

namespace vantorel {

namespace {

// Gives a future that is already finished, so callers handle a tool that was not found like one
// that ran.
QFuture<CommandResult> ready(CommandResult result)
{
    QPromise<CommandResult> promise;
    promise.start();
    promise.addResult(std::move(result));
    promise.finish();
    return promise.future();
}

// One run in flight: the promise is answered exactly once.
struct Run {
    QPromise<CommandResult> promise;
    bool timedOut = false;
    bool answered = false;
    qint64 pid = 0;

    void answer(CommandResult result)
    {
        if (answered)
            return;
        answered = true;
        promise.addResult(std::move(result));
        promise.finish();
    }
};

// The tools running now (the calling threads' event loops own them).
QSet<QProcess*>& runningTools()
{
    static QSet<QProcess*> tools;
    return tools;
}

// A run that never started still has pid 0, which the pid list refuses, so removing it there does
// nothing.
void forget(QProcess* process, Run& run)
{
    runningTools().remove(process);
    ChildProcesses::remove(run.pid);
}

} // namespace

void CommandRunner::stopAll()
{
    // A copy, since a run that ends takes itself out of the set.
    const QSet<QProcess*> tools = runningTools();
    for (QProcess* process : tools)
        process->kill();
}

QString CommandRunner::resolve(const QString& program, QString* error)
{
    const auto fail = [&](QString why) {
        if (error)
            *error = std::move(why);
        return QString();
    };
    if (program.isEmpty())
        return fail(QStringLiteral("no program given"));
    // Any slash makes it a path: "./tool" is refused, while "tool" is looked up on PATH.
    if (program.contains(u'/')) {
        if (!QDir::isAbsolutePath(program))
            return fail(QStringLiteral("not an absolute path: %1").arg(program));
        const QFileInfo info(program);
        if (!info.isFile() || !info.isExecutable())
            return fail(QStringLiteral("not an executable file: %1").arg(program));
        return program;
    }
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return fail(QStringLiteral("not found on PATH: %1").arg(program));
    return found;
}

QFuture<CommandResult> CommandRunner::run(
    const QString& program, const QStringList& arguments, std::chrono::milliseconds timeLimit)
{
    CommandResult notStarted;
    const QString path = resolve(program, &notStarted.error);
    if (path.isEmpty())
        return ready(std::move(notStarted));

    auto run = std::make_shared<Run>();
    run->promise.start();
    QFuture<CommandResult> future = run->promise.future();

    auto* process = new QProcess;
    process->setProgram(path);
    process->setArguments(arguments);
    // A tool that reads its input gets end of file at once instead of waiting for text that nobody
    // sends.
    process->setStandardInputFile(QProcess::nullDevice());

    QObject::connect(process, &QProcess::finished, process, [process, run](int exitCode, QProcess::ExitStatus status) {
        CommandResult result;
        result.started = true;
        result.exitCode = exitCode;
        result.crashed = status == QProcess::CrashExit;
        result.timedOut = run->timedOut;
        result.standardOutput = QString::fromUtf8(process->readAllStandardOutput());
        result.standardError = QString::fromUtf8(process->readAllStandardError());
        forget(process, *run);
        // The kill at the time limit also shows as a crash, so the limit is tested first. A plain
        // non-zero exit leaves the error empty.
        if (result.timedOut)
            result.error = QStringLiteral("stopped at its time limit");
        else if (result.crashed)
            result.error = process->errorString();
        run->answer(std::move(result));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, run](QProcess::ProcessError error) {
        // A failed start has no finished signal after it, so it is answered here; a crash is
        // answered by the finished handler.
        if (error != QProcess::FailedToStart)
            return;
        CommandResult result;
        result.error = process->errorString();
        forget(process, *run);
        run->answer(std::move(result));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::started, process, [process, run] {
        // Kept in the run because the process reports 0 once it has ended.
        run->pid = process->processId();
        ChildProcesses::add(run->pid);
    });
    if (timeLimit > std::chrono::milliseconds::zero()) {
        // A child of the process, so it is deleted with it.
        auto* timer = new QTimer(process);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, process, [process, run] {
            run->timedOut = true;
            process->kill();
        });
        timer->start(timeLimit);
    }
    // Must come before start(), which may report a failure before it returns: forget() would then
    // run too early and the set would keep a deleted process.
    runningTools().insert(process);
    process->start();
    return future;
}

} // namespace vantorel
