#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

#include <chrono>

namespace vantorel {

// What became of one run of a command-line tool.
struct CommandResult final {
    // False when the tool was not found or could not be started; `error` says why.
    bool started = false;
    int exitCode = -1;
    // The tool ended on a signal (also after being stopped at its time limit).
    bool crashed = false;
    bool timedOut = false;
    QString standardOutput; // UTF-8
    QString standardError;
    QString error;

    bool succeeded() const { return started && !crashed && !timedOut && exitCode == 0; }
};

// Runs command-line tools: a tool named without a path is looked up on PATH
// when the run starts, otherwise the path must be absolute. The arguments go
// to the tool as they are, never through a shell. The run happens on the
// calling thread's event loop; a coroutine awaits the future (QCoroFuture).
class CommandRunner final {
public:
    static constexpr std::chrono::milliseconds kNoTimeLimit{0};

    // With a time limit, a tool still running when it passes is killed and
    // the result is marked timed out.
    static QFuture<CommandResult> run(
        const QString& program, const QStringList& arguments, std::chrono::milliseconds timeLimit = kNoTimeLimit);

    // Ends every tool still running (the exit): nothing may change the
    // machine after the exit's own undo steps, nor outlive the app. Their runs
    // answer as crashed.
    static void stopAll();

    // The absolute path the program would run from; empty (with `error` set) when none.
    static QString resolve(const QString& program, QString* error = nullptr);
};

} // namespace vantorel
