#include "host/HostMain.h"

#include "common/AppVersion.h"
#include "host/AppDelegate.h"
#include "host/HostProgram.h"
#include "host/XdgAutostartLoginItem.h"
#include "pages/panel/more/WebEngineLoader.h"

#include <QApplication>

#include <cstdio>

namespace vantorel::host {

int runProgram(int argc, char* argv[])
{
    QApplication::setApplicationName(productName());
    QApplication::setApplicationVersion(appVersion());
    // The panel's web pages: their engine's plug-in is loaded when one first
    // opens, and needs this before the application object.
    prepareForLateWebEngine();
    // A widgets application: the tray icon needs it.
    QApplication application(argc, argv);

    HostProgram host(std::make_unique<XdgAutostartLoginItem>(
        XdgAutostartLoginItem::defaultAutostartDir(), QCoreApplication::applicationFilePath()));
    host.delegate().watchTerminationSignals();
    if (const QString error = host.startApp(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return QApplication::exec();
}

} // namespace vantorel::host
