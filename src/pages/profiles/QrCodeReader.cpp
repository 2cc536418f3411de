/*
 * Names the QR code plug-in's file and loads it through loadPlugin, supplying the texts for its
 * failures.
 */
#include "pages/profiles/QrCodeReader.h"

namespace vantorel {

QString qrCodeReaderPluginFile()
{
    return pluginFile(QStringLiteral("VantorelQrCode"));
}

QrCodeReaderLoad loadQrCodeReader(const QString& file)
{
    return loadPlugin<QrCodeReaderPlugin>(
        file, QStringLiteral("the QR code reader"), QStringLiteral("not the QR code plug-in"));
}

} // namespace vantorel
