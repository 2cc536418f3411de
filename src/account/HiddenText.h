#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantorel {

// Texts that the app carries scrambled: base64 of the UTF-8 bytes XORed with
// a repeating 8-byte key that is built at run time from the build constant.
class HiddenText final {
public:
    // The 8-byte key: the 16-hex-digit constant's bytes XOR the table;
    // empty when the constant is not 16 hex digits or the table not 8 bytes.
    static QByteArray buildKey(const QString& constantHex, const QByteArray& table);
    // The key of this build.
    static QByteArray buildKey();

    static QString decode(const QString& text, const QByteArray& key);
    // The inverse of decode (the build does the same in CMake).
    static QString encode(const QString& text, const QByteArray& key);

    // The codec key text of this build, revealed.
    static QString codecKeyText();
    // The bootstrap sources of this build, revealed; empty when the hidden
    // text cannot be revealed or is not a JSON array.
    static QStringList bootstrapSources();
};

} // namespace vantorel
