/*
 * Declares the Qt plugin that reads a QR code from raw grey pixels; QObject stands first among the
 * bases because moc requires it.
 */
#pragma once

#include "pages/profiles/QrCodeReaderPlugin.h"

#include <QObject>

namespace vantorel {

class ZXingQrCodePlugin : public QObject, public QrCodeReaderPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VANTOREL_QRCODE_PLUGIN_IID)
    Q_INTERFACES(vantorel::QrCodeReaderPlugin)

public:
    std::optional<std::string> firstQrCode(
        const unsigned char* pixels, int width, int height, int stride) const override;
};

} // namespace vantorel
