#include "pages/profiles/QrCodeReader.h"

#include <QDebug>

namespace vantorel {

QString qrCodeReaderPluginFile()
{
    return pluginFile(QStringLiteral("VantorelQrCode"));
}

QrCodeReaderLoad loadQrCodeReader(const QString& file)
{
    return loadPlugin<QrCodeReaderPlugin>(
        file, QStringLiteral("not the QR code plug-in"), {}, [&file](const QString& error) {
            qWarning().noquote() << QStringLiteral("the QR code reader cannot be loaded (") + file
                    + QStringLiteral("): ") + error;
        });
}

} // namespace vantorel
