/*
 * Produces random identifiers and keys and converts between bytes and hex text. generateUuidV4()
 * formats its bytes through byteToHex(), and coreRequestId() puts a method's wire name before
 * generateUniqueId(). Key bytes come from the system's random source, whereas the identifiers use
 * general-purpose generators.
 */
#include "common/Identifiers.h"

#include <QRandomGenerator>
#include <QStringBuilder>

#include <chrono>
#include <random>

namespace vantorel {

QString byteToHex(int value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // Only the low eight bits count: 300 gives "2c" and -1 gives "ff".
    const int byte = value & 0xff;
    const char pair[2] = {kDigits[byte >> 4], kDigits[byte & 0xf]};
    return QString::fromLatin1(pair, 2);
}

QString bytesToHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

std::optional<QByteArray> hexToBytes(QStringView text)
{
    // An even length keeps text[i + 1] in range below; empty text passes and gives an empty array,
    // not nullopt.
    if (text.size() % 2 != 0)
        return std::nullopt;
    const auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(char(high * 16 + low));
    }
    return bytes;
}

QString generateUuidV4()
{
    // A general-purpose generator, freshly seeded per call.
    std::mt19937 engine(QRandomGenerator::global()->generate());
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char bytes[16];
    for (auto& b : bytes)
        b = static_cast<unsigned char>(byte(engine));
    // The high half becomes 4, the version, so 0xab turns into 0x4b. Byte 8 gets the top bits 10,
    // the variant, so 0xff turns into 0xbf.
    bytes[6] = (bytes[6] & 0x0f) | 0x40;
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    QString hex;
    hex.reserve(32);
    for (const auto b : bytes)
        hex += byteToHex(b);
    return hex.mid(0, 8) % u'-' % hex.mid(8, 4) % u'-' % hex.mid(12, 4) % u'-' % hex.mid(16, 4) % u'-'
        % hex.mid(20, 12);
}

QByteArray generateSecureKeyBytes()
{
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator* source = QRandomGenerator::system();
    // The array starts uninitialised; this loop writes every byte, with values from 0 to 255.
    for (auto& b : key)
        b = char(source->bounded(256));
    return key;
}

QString generateUniqueId()
{
    const auto us
        = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    QString id = QString::number(us);
    // The letters tell apart identifiers made within the same microsecond.
    QRandomGenerator* random = QRandomGenerator::global();
    for (int i = 0; i < 8; ++i)
        id += QChar(u'a' + random->bounded(26));
    return id;
}

QString coreRequestId(ActionMethod method)
{
    return enumWireName(method) % u'#' % generateUniqueId();
}

} // namespace vantorel
