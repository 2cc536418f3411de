#pragma once

#include "common/PluginLoader.h"

#include <QString>

namespace vantorel {

class WebEnginePlugin;

// The web engine plug-in, or why the web view cannot have it.
using WebEngineLoad = PluginLoad<WebEnginePlugin>;

// What Qt WebEngine needs before the application object exists when its
// libraries are loaded later: OpenGL contexts shared between threads, and
// Qt Quick drawing with OpenGL.
void prepareForLateWebEngine();

// The program's plug-in: the same path from the program's folder in the
// build tree and where it is installed.
QString webEnginePluginFile();
// Loads the plug-in from the file once per process (later calls answer the
// same) and checks that the engine can run here; a failure is one warning.
WebEngineLoad loadWebEngine(const QString& file = webEnginePluginFile());

} // namespace vantorel
