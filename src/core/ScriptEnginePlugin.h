#pragma once

#include <QtPlugin>

#include <chrono>
#include <string>

namespace vantorel {

// What a run of an override script came to.
struct ScriptRun {
    enum class Outcome { replaced, kept, failed };
    Outcome outcome = Outcome::failed;
    // The new configuration's JSON text when replaced, the error when failed.
    std::string text;
};

// What override scripts need of the JavaScript engine, implemented by a plug-in
// of its own (src/plugins/scriptengine) and loaded on the first run: the
// engine's library, linked into the program, costs every start memory and time.
class ScriptEnginePlugin {
public:
    virtual ~ScriptEnginePlugin() = default;

    // Evaluates the script's main with the configuration (JSON text, UTF-8), in
    // an engine context of its own with the standard library only. An object
    // replaces the configuration; null, undefined or a number keep it; anything
    // else, an engine error or a run past the time limit fails. Runs on any thread.
    virtual ScriptRun run(
        const std::string& script, const std::string& configJson, std::chrono::milliseconds timeLimit) = 0;

    // The program text around the script: it calls main with the configuration.
    static std::string programText(const std::string& script, const std::string& configJson)
    {
        return "      " + script + "\n      main(" + configJson + ")\n    ";
    }
};

} // namespace vantorel

#define VANTOREL_SCRIPTENGINE_PLUGIN_IID "app.vantorel.ScriptEnginePlugin/1"
Q_DECLARE_INTERFACE(vantorel::ScriptEnginePlugin, VANTOREL_SCRIPTENGINE_PLUGIN_IID)
