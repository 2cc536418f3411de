/*
 * Reveals the texts that the build supplies in hidden form. Both public readers of such texts
 * build the 8-byte key anew, undo the base64 and then the XOR; the source list is parsed as JSON
 * after that.
 */
#include "account/HiddenText.h"

#include "account/BuildSecrets.h"

#include <nlohmann/json.hpp>

namespace vantorel {

namespace {

QByteArray xorWith(QByteArray bytes, const QByteArray& key)
{
    // An empty key leaves the bytes as they are and would make the modulo below divide by zero.
    if (key.isEmpty())
        return bytes;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

} // namespace

QByteArray HiddenText::buildKey(const QString& constantHex, const QByteArray& table)
{
    if (constantHex.size() != 16 || table.size() != 8)
        return {};
    QByteArray key(8, '\0');
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        // Two hex digits make one byte: "1f" with the table byte 0x03 gives 0x1c.
        const int value = constantHex.mid(i * 2, 2).toInt(&ok, 16);
        if (!ok)
            return {};
        key[i] = char(value ^ static_cast<unsigned char>(table[i]));
    }
    return key;
}

QByteArray HiddenText::buildKey()
{
    return buildKey(BuildSecrets::buildConstant(), BuildSecrets::hiddenTextTable());
}

QString HiddenText::decode(const QString& text, const QByteArray& key)
{
    return QString::fromUtf8(xorWith(QByteArray::fromBase64(text.toLatin1()), key));
}

QString HiddenText::encode(const QString& text, const QByteArray& key)
{
    // XOR undoes itself, so the same helper serves both directions.
    return QString::fromLatin1(xorWith(text.toUtf8(), key).toBase64());
}

QString HiddenText::codecKeyText()
{
    return decode(BuildSecrets::hiddenCodecKey(), buildKey());
}

QStringList HiddenText::bootstrapSources()
{
    const QByteArray revealed = decode(BuildSecrets::hiddenBootstrapSources(), buildKey()).toUtf8();
    // With exceptions off, text that does not parse gives a discarded value, which fails the array
    // test below.
    const auto json = nlohmann::ordered_json::parse(revealed.constBegin(), revealed.constEnd(), nullptr, false);
    QStringList sources;
    if (!json.is_array())
        return sources;
    for (const auto& entry : json) {
        if (entry.is_string())
            sources.append(QString::fromStdString(entry.get<std::string>()));
    }
    return sources;
}

} // namespace vantorel
