#include "common/AppVersion.h"
#include "host/AppDelegate.h"
#include "host/HostProgram.h"
#include "host/XdgAutostartLoginItem.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication::setApplicationName(vantorel::productName());
    QGuiApplication::setApplicationVersion(vantorel::appVersion());
    QGuiApplication application(argc, argv);

    vantorel::host::HostProgram host(std::make_unique<vantorel::host::XdgAutostartLoginItem>(
        vantorel::host::XdgAutostartLoginItem::defaultAutostartDir(), QCoreApplication::applicationFilePath()));
    host.delegate().watchTerminationSignals();
    if (const QString error = host.startApp(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return QGuiApplication::exec();
}
