// The web engine's plug-in is loaded when a web page opens, with what it needs
// set up before the application object of the test binary, as the app does.
// The tests run as root here, where the engine's sandbox cannot start; the
// tests (never the app) turn it off.
#include "pages/panel/more/WebEngineLoader.h"

#include <QByteArray>

namespace {

const bool webEngineReady = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    vantorel::prepareForLateWebEngine();
    return true;
}();

} // namespace
