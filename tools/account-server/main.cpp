// The account service stand-in as a program, for scripts/run and manual use.
//   AccountServer [--port N] [--key HEX] [--demo EMAIL:PASSWORD]
// Prints "listening <port>" once it accepts connections.
#include "AccountServer.h"

#include "account/HiddenText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any)."), QStringLiteral("port"),
                      QStringLiteral("0")});
    parser.addOption({QStringLiteral("key"), QStringLiteral("Codec key, 64 hex digits (default: the build's)."),
                      QStringLiteral("hex")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("A demo account."), QStringLiteral("email:password")});
    parser.addOption({QStringLiteral("txt"), QStringLiteral("Serve this DNS name's TXT record with this server."),
                      QStringLiteral("name")});
    parser.process(app);

    const QString keyText = parser.isSet(QStringLiteral("key")) ? parser.value(QStringLiteral("key"))
                                                                : vantorel::HiddenText::codecKeyText();
    const QByteArray key = QByteArray::fromHex(keyText.toLatin1());
    QTextStream out(stdout);
    if (key.size() != 32) {
        QTextStream(stderr) << "the codec key must be 64 hex digits\n";
        return 2;
    }
    vantorel::standin::AccountServer server(key);
    if (!server.listen(quint16(parser.value(QStringLiteral("port")).toUInt()))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port")) << "\n";
        return 1;
    }
    if (parser.isSet(QStringLiteral("demo"))) {
        const QString demo = parser.value(QStringLiteral("demo"));
        server.addUser(demo.section(u':', 0, 0), demo.section(u':', 1));
    }
    if (parser.isSet(QStringLiteral("txt")))
        server.setTxtCandidates(parser.value(QStringLiteral("txt")), {server.baseUrl()});
    out << "listening " << server.port() << Qt::endl;
    return app.exec();
}
