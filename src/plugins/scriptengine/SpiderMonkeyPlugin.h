/*
 * Declares the Qt plugin that takes a script, its configuration as JSON text and a time limit, and
 * answers with a ScriptRun.
 */
#pragma once

#include "core/ScriptEnginePlugin.h"

#include <QObject>

namespace vantorel {

class SpiderMonkeyPlugin : public QObject, public ScriptEnginePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VANTOREL_SCRIPTENGINE_PLUGIN_IID)
    Q_INTERFACES(vantorel::ScriptEnginePlugin)

public:
    ScriptRun run(
        const std::string& script, const std::string& configJson, std::chrono::milliseconds timeLimit) override;
};

} // namespace vantorel
