/*
 * Searches a greyscale image for QR codes with ZXing and answers the text of the first result, or
 * nothing when there is none.
 */
#include "ZXingQrCodePlugin.h"

// The text as UTF-8 rather than wide characters.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace vantorel {

std::optional<std::string> ZXingQrCodePlugin::firstQrCode(
    const unsigned char* pixels, int width, int height, int stride) const
{
    // One byte per pixel; stride counts the bytes from one row to the next, so rows may be padded.
    const ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, stride);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    if (results.empty())
        return std::nullopt;
    return results.front().text();
}

} // namespace vantorel
