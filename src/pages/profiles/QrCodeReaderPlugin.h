#pragma once

#include <QtPlugin>

#include <optional>
#include <string>

namespace vantorel {

// What the QR road needs of the barcode library, implemented by a plug-in of
// its own (src/plugins/qrcode) and loaded on the first picked image: the
// library, linked into the program, costs every start.
class QrCodeReaderPlugin {
public:
    virtual ~QrCodeReaderPlugin() = default;

    // The text of the first QR code in an 8-bit grey image whose rows are
    // `stride` bytes apart; none when it holds no QR code. Runs on any thread.
    virtual std::optional<std::string> firstQrCode(
        const unsigned char* pixels, int width, int height, int stride) const = 0;
};

} // namespace vantorel

#define VANTOREL_QRCODE_PLUGIN_IID "app.vantorel.QrCodeReaderPlugin/1"
Q_DECLARE_INTERFACE(vantorel::QrCodeReaderPlugin, VANTOREL_QRCODE_PLUGIN_IID)
