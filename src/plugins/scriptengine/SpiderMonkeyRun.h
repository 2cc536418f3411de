#pragma once

#include <chrono>
#include <string>

namespace vantorel {

// What a run of an override script came to: an outcome byte of
// core/ScriptEngineProgram.h and its text.
struct ScriptOutcome {
    char outcome;
    std::string text;
};

// Evaluates the script's main with the configuration (JSON text, UTF-8), in
// an engine context of its own with the standard library only. An object
// replaces the configuration; null, undefined or a number keep it; anything
// else, an engine error or a run past the time limit fails. Runs on a thread
// with scriptengine::kStackBytes of stack.
ScriptOutcome runScript(const std::string& script, const std::string& configJson, std::chrono::milliseconds timeLimit);

} // namespace vantorel
