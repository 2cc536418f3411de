#include "common/AppVersion.h"
#include "host/AppDelegate.h"
#include "host/HostProgram.h"
#include "host/XdgAutostartLoginItem.h"
#include "pages/panel/more/WebEngineLoader.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(vantorel::productName());
    QApplication::setApplicationVersion(vantorel::appVersion());
    // The panel's web pages: their engine's plug-in is loaded when one first
    // opens, and needs this before the application object.
    vantorel::prepareForLateWebEngine();
    // A widgets application: the tray icon needs it.
    QApplication application(argc, argv);

    vantorel::host::HostProgram host(std::make_unique<vantorel::host::XdgAutostartLoginItem>(
        vantorel::host::XdgAutostartLoginItem::defaultAutostartDir(), QCoreApplication::applicationFilePath()));
    host.delegate().watchTerminationSignals();
    if (const QString error = host.startApp(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return QApplication::exec();
}
