/*
 * Runs a user's override script over a configuration in a separate engine process, so a script
 * that hangs or crashes takes only that process with it. run sends script and configuration over
 * standard input, runEngine collects the answer under a time and a size limit, and run turns its
 * first byte into the kept configuration, a parsed replacement or a ScriptError. run blocks until
 * the engine is done; runOverrideScript moves that wait to a worker thread and carries errors back
 * as text.
 */
#include "core/OverrideScript.h"

#include "common/PluginLoader.h"
#include "core/ScriptEngineProgram.h"

#include <QCoroFuture>
#include <QDeadlineTimer>
#include <QProcess>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <optional>

namespace vantorel {

QString scriptEngineProgramFile()
{
    return pluginProgramFile(QStringLiteral("VantorelScriptEngine"));
}

Json OverrideScript::run(const QString& script, Json config, std::chrono::milliseconds timeLimit)
{
    return run(scriptEngineProgramFile(), script, std::move(config), timeLimit);
}

namespace {

QByteArray requestOf(const QString& script, const Json& config)
{
    const QByteArray text = script.toUtf8();
    // The length counts UTF-8 bytes, not characters, and tells where the script ends and the
    // configuration begins: script a=1 with an empty map gives 3, a newline, then a=1{}.
    return QByteArray::number(text.size()) + '\n' + text + json::dumpUtf8(config);
}

[[noreturn]] void stopped(const std::string& why)
{
    throw ScriptError("script stopped: " + why);
}

// The outcome byte and a result of the largest size.
bool tooLarge(const QByteArray& answer)
{
    return std::size_t(answer.size()) > scriptengine::kResultLimitBytes + 1;
}

[[noreturn]] void stoppedTooLarge()
{
    stopped("its result is larger than " + std::to_string(scriptengine::kResultLimitBytes >> 20) + " MiB");
}

// The engine's answer: its outcome byte and text. Ends the process when it
// runs past the deadline or answers more than a result may hold.
QByteArray runEngine(const QString& program, const QByteArray& request, std::chrono::milliseconds timeLimit)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({ QString::number(timeLimit.count()) });
    process.setStandardErrorFile(QProcess::nullDevice());
    // The engine gets the bare limit as its argument, and this deadline adds the grace on top, so
    // the engine has time to report before it is killed.
    const QDeadlineTimer deadline(timeLimit + OverrideScript::kStopGrace);
    process.start(QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (!process.waitForStarted())
        throw ScriptError("the JavaScript engine cannot be started: " + process.errorString().toStdString());
    process.write(request);
    // The configuration has no length in the request, so the end of input marks where it stops.
    process.closeWriteChannel();

    QByteArray answer;
    const auto end = [&process] {
        // After the kill, the wait has no limit, so the process is gone before its QProcess is
        // destroyed.
        process.kill();
        process.waitForFinished(-1);
    };
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            end();
            stopped("it ran longer than " + std::to_string(timeLimit.count()) + " ms");
        }
        // Returns on new output, on exit or at the deadline. Its result is not needed, as the loop
        // checks state and time again.
        process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        answer += process.readAllStandardOutput();
        // Checked after each read, so a script that floods its output is stopped early and not
        // gathered in full.
        if (tooLarge(answer)) {
            end();
            stoppedTooLarge();
        }
    }
    // Output that arrived together with the exit is still buffered when the loop ends.
    answer += process.readAllStandardOutput();
    // Comes before the answer is looked at, so a partial answer from a crashed engine is not used.
    if (process.exitStatus() == QProcess::CrashExit)
        stopped("the JavaScript engine ended with signal " + std::to_string(process.exitCode())
            + ", out of memory or crashed");
    // run reads the first byte without a check of its own and relies on this one.
    if (answer.isEmpty())
        stopped("the JavaScript engine exited with code " + std::to_string(process.exitCode()) + " and no answer");
    if (tooLarge(answer))
        stoppedTooLarge();
    return answer;
}

} // namespace

Json OverrideScript::run(const QString& program, const QString& script, Json config, std::chrono::milliseconds timeLimit)
{
    if (!config.is_object())
        throw ScriptError("configuration is not a map");
    // A missing or null entry becomes an empty map, so a script can add providers without testing
    // for it. The map stays in the configuration returned for kKept.
    if (const auto providers = config.find("proxy-providers"); providers == config.end() || providers->is_null())
        config["proxy-providers"] = Json::object();

    const QByteArray answer = runEngine(program, requestOf(script, config), timeLimit);
    const QByteArray text = answer.mid(1);
    switch (answer.front()) {
    case scriptengine::kKept:
        return config;
    case scriptengine::kFailed:
        throw ScriptError(text.toStdString());
    case scriptengine::kReplaced:
        break;
    default:
        stopped("the JavaScript engine gave an answer of an unknown kind");
    }
    Json next;
    try {
        next = json::parse(text);
    } catch (const JsonError& error) {
        throw ScriptError(std::string("TypeError: main's result is not JSON: ") + error.what());
    }
    if (!next.is_object())
        throw ScriptError("TypeError: main's result is not a configuration object");
    return next;
}

namespace {

// Exceptions do not cross QFuture unless they are QExceptions: carry the text.
struct Outcome {
    Json value;
    std::optional<std::string> error;
};

// Turns the carried text back into a ScriptError, whatever type was thrown on the worker thread.
Json unwrap(Outcome outcome)
{
    if (outcome.error)
        throw ScriptError(*outcome.error);
    return std::move(outcome.value);
}

QFuture<Outcome> startRun(QString script, Json config, std::chrono::milliseconds timeLimit)
{
    // The lambda owns its inputs, so the worker does not depend on the caller's variables; it is
    // mutable so that config can be moved on into run.
    return QtConcurrent::run([script = std::move(script), config = std::move(config), timeLimit]() mutable -> Outcome {
        try {
            return { OverrideScript::run(script, std::move(config), timeLimit), std::nullopt };
        } catch (const std::exception& error) {
            return { Json(), std::string(error.what()) };
        }
    });
}

} // namespace

QCoro::Task<Json> runOverrideScript(QString script, Json config, std::chrono::milliseconds timeLimit)
{
    // The future lives in its own statement: GCC 12 mishandles temporaries of
    // an awaited expression when the coroutine throws afterwards.
    QFuture<Outcome> future = startRun(std::move(script), std::move(config), timeLimit);
    // Awaited as QFuture<void>: awaiting the typed future copies its result here.
    co_await QFuture<void>(future);
    // takeResult() moves the configuration out of the finished future, and unwrap throws here, in
    // the awaiting coroutine, if the run failed.
    co_return unwrap(future.takeResult());
}

} // namespace vantorel
