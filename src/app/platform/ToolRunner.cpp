#include "app/platform/ToolRunner.h"

#include "common/CommandRunner.h"

#include <QCoroFuture>
#include <QStringBuilder>

namespace vantorel {

QCoro::Task<ToolOutput> ToolRunner::runTool(QString executable, QStringList arguments) const
{
    QFuture<CommandResult> future = CommandRunner::run(executable, arguments, m_timeLimit);
    const CommandResult result = co_await future;
    if (!result.started)
        throw CommandStartError(QString(executable % u": " % result.error).toStdString());
    ToolOutput output;
    // A crash or a stop at the time limit never counts as success.
    output.exitCode = !result.succeeded() && result.exitCode == 0 ? -1 : result.exitCode;
    output.output = result.standardOutput;
    output.timedOut = result.timedOut;
    co_return output;
}

} // namespace vantorel
