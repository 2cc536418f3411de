// The account service stand-in as a program, for scripts/run and manual use.
//   AccountServer [--port N] [--key HEX] [--demo EMAIL:PASSWORD]
//                 [--tls-cert PEM --tls-key PEM [--tls-port N]]
// Prints "listening <port>" once it accepts connections, then
// "listening-tls <port>" for the https listener when given a certificate.
#include "AccountServer.h"

#include "account/HiddenText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Runs one account server, set up from the command line, until its event loop ends. The options
// become calls on a single server object: the key first, then the port, the demo account, the TXT
// record and last https. The TXT record holds the server's own address, so it is set once the port
// is open. A step that fails ends the program before the event loop starts, with code 2 for a key
// of the wrong length and 1 for the other failures.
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
    parser.addOption({QStringLiteral("tls-cert"), QStringLiteral("Also serve https with this certificate (PEM)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("tls-key"), QStringLiteral("The certificate's private key (PEM)."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("tls-port"), QStringLiteral("Https port on 127.0.0.1 (0: any)."),
                      QStringLiteral("port"), QStringLiteral("0")});
    // Handles --help and unknown options by itself: it prints a text and exits, so nothing below
    // runs then.
    parser.process(app);

    const QString keyText = parser.isSet(QStringLiteral("key")) ? parser.value(QStringLiteral("key"))
                                                                : vantorel::HiddenText::codecKeyText();
    // Two hex digits make one byte, so the 64 digits asked for give the 32 bytes tested below.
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
        // Splits at the first colon, so a password may hold colons itself: "a@b:x:y" gives the
        // user "a@b" and the password "x:y".
        server.addUser(demo.section(u':', 0, 0), demo.section(u':', 1));
        if (!server.serveDemoNodes()) {
            QTextStream(stderr) << "cannot open the demo nodes' ports on 127.0.0.1\n";
            return 1;
        }
    }
    if (parser.isSet(QStringLiteral("txt")))
        server.setTxtCandidates(parser.value(QStringLiteral("txt")), {server.baseUrl()});
    // Printed after the demo and TXT setup, so a script waiting for this line finds both in place.
    // Qt::endl also flushes, which a piped stdout needs for the line to arrive now.
    out << "listening " << server.port() << Qt::endl;
    if (parser.isSet(QStringLiteral("tls-cert"))) {
        QFile cert(parser.value(QStringLiteral("tls-cert")));
        QFile keyFile(parser.value(QStringLiteral("tls-key")));
        // Without --tls-key the file name is empty and open() fails, so a certificate alone ends
        // here with code 1.
        if (!cert.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)
            || !server.listenTls(cert.readAll(), keyFile.readAll(),
                                 quint16(parser.value(QStringLiteral("tls-port")).toUInt()))) {
            QTextStream(stderr) << "cannot serve https with the given certificate and key\n";
            return 1;
        }
        out << "listening-tls " << server.tlsPort() << Qt::endl;
    }
    return app.exec();
}
