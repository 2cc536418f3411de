#pragma once

#include "common/PluginLoader.h"
#include "pages/profiles/QrCodeReaderPlugin.h"

#include <QString>

namespace vantorel {

// The QR code plug-in, or why codes cannot be read.
using QrCodeReaderLoad = PluginLoad<QrCodeReaderPlugin>;

QString qrCodeReaderPluginFile();
// Loads the plug-in from the file once per process (later calls, from any
// thread, answer the same); a failure is one warning.
QrCodeReaderLoad loadQrCodeReader(const QString& file = qrCodeReaderPluginFile());

} // namespace vantorel
