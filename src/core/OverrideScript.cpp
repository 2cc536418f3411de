#include "core/OverrideScript.h"

#include "core/ScriptEnginePlugin.h"

#include <QCoroFuture>
#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

namespace vantorel {

QString scriptEnginePluginFile()
{
    return pluginFile(QStringLiteral("VantorelScriptEngine"));
}

ScriptEngineLoad loadScriptEngine(const QString& file)
{
    return loadPlugin<ScriptEnginePlugin>(
        file, QStringLiteral("the JavaScript engine"), QStringLiteral("not the JavaScript engine plug-in"));
}

std::string OverrideScript::programText(const QString& script, const std::string& configJson)
{
    return ScriptEnginePlugin::programText(json::toStdString(script), configJson);
}

Json OverrideScript::run(const QString& script, Json config, std::chrono::milliseconds timeLimit)
{
    return run(loadScriptEngine(), script, std::move(config), timeLimit);
}

Json OverrideScript::run(
    const ScriptEngineLoad& engine, const QString& script, Json config, std::chrono::milliseconds timeLimit)
{
    if (!config.is_object())
        throw ScriptError("configuration is not a map");
    if (const auto providers = config.find("proxy-providers"); providers == config.end() || providers->is_null())
        config["proxy-providers"] = Json::object();
    if (!engine.plugin)
        throw ScriptError(engine.failure.toStdString());

    const ScriptRun outcome
        = engine.plugin->run(json::toStdString(script), json::dumpUtf8(config).toStdString(), timeLimit);
    switch (outcome.outcome) {
    case ScriptRun::Outcome::kept:
        return config;
    case ScriptRun::Outcome::failed:
        throw ScriptError(outcome.text);
    case ScriptRun::Outcome::replaced:
        break;
    }
    Json next;
    try {
        next = json::parse(QByteArray::fromStdString(outcome.text));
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

Json unwrap(Outcome outcome)
{
    if (outcome.error)
        throw ScriptError(*outcome.error);
    return std::move(outcome.value);
}

QFuture<Outcome> startRun(QString script, Json config, std::chrono::milliseconds timeLimit)
{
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
    co_return unwrap(future.takeResult());
}

} // namespace vantorel
