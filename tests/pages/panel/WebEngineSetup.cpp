// The web engine is set up before the application object of the test
// binary, as the app does. The tests run as root here, where the engine's
// sandbox cannot start; the tests (never the app) turn it off.
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <QByteArray>

namespace {

const bool webEngineReady = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();
    return true;
}();

} // namespace
