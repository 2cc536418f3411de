// Serves one configuration file at /sub until stopped:
//   SubscriptionServer <file> [port] [subscription-userinfo value]
#include "SubscriptionServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: SubscriptionServer <file> [port] [userinfo]\n";
        return 2;
    }
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << args.at(1) << '\n';
        return 1;
    }
    vantorel::standin::SubscriptionServer server;
    QList<vantorel::standin::SubscriptionServer::Header> headers;
    // Arguments are positional, so sending this header needs a port before it, which may be 0.
    if (args.size() > 3)
        headers.append({"subscription-userinfo", args.at(3).toUtf8()});
    // The file is read once, so later edits to it need a restart.
    server.serve("/sub", file.readAll(), headers);
    // toUShort yields 0 for non-numeric or too large text, so 70000 acts like an omitted port.
    if (!server.listen(args.size() > 2 ? args.at(2).toUShort() : 0)) {
        QTextStream(stderr) << "cannot listen\n";
        return 1;
    }
    // Qt::endl flushes, so a process reading through a pipe gets the URL before exec blocks.
    QTextStream(stdout) << server.url(QStringLiteral("/sub")) << Qt::endl;
    return app.exec();
}
