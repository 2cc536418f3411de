#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace vantorel {

// The account API's cipher: AES-256-CBC with PKCS7 padding under the shared
// codec key, a fresh random IV in front, URL-safe base64 without "=".
// All of it runs on the main thread; the key slot is filled once at start.
class RequestCodec final {
public:
    using Json = nlohmann::ordered_json;

    // Fills the key slot from 64 hex digits; any other text (wrong length or
    // not hexadecimal) leaves the slot empty.
    static void setCodecKey(const QString& keyText);
    static bool hasKey();
    // The slot's bytes (empty when there is no key).
    static QByteArray key();

    static QString randomHexNonce();

    // The codec text of a plain text under a 32-byte key; nothing on failure.
    static std::optional<QString> encryptText(const QString& plain, const QByteArray& key);
    // The plain text of a codec text; nothing when too short or on failure.
    static std::optional<QString> decryptText(const QString& codecText, const QByteArray& key);
    // The plain bytes of a codec text given as its UTF-8 bytes.
    static std::optional<QByteArray> decryptBytes(QByteArray codecText, const QByteArray& key);

    static std::optional<QString> encryptEndpoint(const QString& action, const QByteArray& key);
    // {"data": codec text of the map's compact JSON}; throws AccountError.
    static Json encryptRequestParams(const Json& params);
    static std::optional<Json> decryptApiPayload(const QString& codecText, const QByteArray& key);
    // The same from the codec text's bytes (UTF-8), without a copy in UTF-16.
    static std::optional<Json> decryptApiPayload(QByteArray codecText, const QByteArray& key);
    static std::optional<QString> decryptApiText(const QString& codecText);
    // Opens an answer's encrypted "data"; throws AccountError "E4303" without a key.
    static Json decodeApiResponse(const Json& answer);
};

} // namespace vantorel
