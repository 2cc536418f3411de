#pragma once

#include "common/Json.h"
#include "common/PluginLoader.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <stdexcept>

namespace vantorel {

class ScriptEnginePlugin;

// An override script that failed: the engine's error text, an unusable
// result, a run stopped for taking too long, or an engine that cannot be loaded.
class ScriptError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JavaScript engine plug-in, or why scripts cannot run.
using ScriptEngineLoad = PluginLoad<ScriptEnginePlugin>;

QString scriptEnginePluginFile();
// Loads the plug-in from the file once per process (later calls, from any
// thread, answer the same); a failure is one warning.
ScriptEngineLoad loadScriptEngine(const QString& file = scriptEnginePluginFile());

// Runs override scripts in the JavaScript engine of ScriptEnginePlugin. Every
// run gets its own engine context, with the standard library only: no files,
// network or processes.
class OverrideScript final {
public:
    // Long enough for any honest rewrite of a large profile.
    static constexpr std::chrono::milliseconds kDefaultTimeLimit { 10000 };

    // The program text around the script: it calls main with the configuration.
    static std::string programText(const QString& script, const std::string& configJson);

    // Evaluates main(config) and answers the new configuration: an object
    // replaces it; null, undefined or a number keep it; anything else, an
    // engine error or a run past the time limit throws ScriptError. An absent
    // "proxy-providers" gets an empty map first, in either case. Blocks; runs
    // on any thread.
    static Json run(const QString& script, Json config, std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
    // The same in the given engine; one that could not be loaded throws ScriptError.
    static Json run(const ScriptEngineLoad& engine, const QString& script, Json config,
        std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
};

// The same, in a background worker, on copies of its inputs.
QCoro::Task<Json> runOverrideScript(
    QString script, Json config, std::chrono::milliseconds timeLimit = OverrideScript::kDefaultTimeLimit);

} // namespace vantorel
