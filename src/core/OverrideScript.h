#pragma once

#include "common/Json.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <stdexcept>

namespace vantorel {

// An override script that failed: the engine's error text, an unusable
// result, a run stopped for taking too long, for its memory or a crash, or an
// engine that cannot be started.
class ScriptError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JavaScript engine's program, in the plug-in folder.
QString scriptEngineProgramFile();

// Runs override scripts in the JavaScript engine's program
// (core/ScriptEngineProgram.h), a child process per run with its memory and
// time limited, with the standard library only: no files, network or processes.
class OverrideScript final {
public:
    // Long enough for any honest rewrite of a large profile.
    static constexpr std::chrono::milliseconds kDefaultTimeLimit { 10000 };
    // What the engine's start and the texts in and out may take beyond the
    // script's own time before the run is ended from here.
    static constexpr std::chrono::milliseconds kStopGrace { 2000 };

    // Evaluates main(config) and answers the new configuration: an object
    // replaces it; null, undefined or a number keep it; anything else, an
    // engine error, a run past the time limit, out of memory or crashed
    // throws ScriptError. An absent "proxy-providers" gets an empty map
    // first, in either case. Blocks; runs on any thread.
    static Json run(const QString& script, Json config, std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
    // The same with the given engine program.
    static Json run(const QString& program, const QString& script, Json config,
        std::chrono::milliseconds timeLimit = kDefaultTimeLimit);
};

// The same, in a background worker, on copies of its inputs.
QCoro::Task<Json> runOverrideScript(
    QString script, Json config, std::chrono::milliseconds timeLimit = OverrideScript::kDefaultTimeLimit);

} // namespace vantorel
