#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Values that the build supplies (CMake cache variables); the generated
// source holds the codec key and the bootstrap sources only in hidden form.
namespace vantorel::BuildSecrets {

// The codec key text, hidden (decodeHiddenText reveals 64 hex digits).
QString hiddenCodecKey();
// The bootstrap sources of host discovery, hidden (revealed: a JSON array).
QString hiddenBootstrapSources();
// The 16-hex-digit build constant.
QString buildConstant();
// The app's fixed 8-byte table mixed with the build constant.
QByteArray hiddenTextTable();
// The four DNS-over-HTTPS resolvers, with their paths.
QStringList dohResolvers();
// The build's User-Agent override for the account clients (may be empty).
QString accountUserAgentOverride();

} // namespace vantorel::BuildSecrets
