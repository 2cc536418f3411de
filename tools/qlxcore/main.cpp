// The stand-in proxy core: QlxCore <socket path> [behaviour file].
#include "StandInCore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: QlxCore <socket path> [behaviour file]\n");
        return 2;
    }
    // Created after the application object, whose event loop drives its socket and timers.
    // value(2) is an empty string when no behaviour file is given.
    vantorel::qlxcore::StandInCore core(arguments.at(1), arguments.value(2));
    core.start();
    return app.exec();
}
