/*
 * Seals texts for the account API and opens its answers. A plain text is encrypted as UTF-8 and
 * leaves as base64 with its IV in front; opening takes the same steps backwards, and the payload
 * functions add JSON on top. The lower functions take the key as an argument and report failure as
 * nothing, while encryptRequestParams and decodeApiResponse use the shared slot and throw when it
 * holds no key. So setCodecKey has to succeed before those two are called.
 */
#include "account/RequestCodec.h"

#include "account/AccountError.h"
#include "common/JsonNumber.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace vantorel {

namespace {

constexpr int kKeySize = 32;
constexpr int kIvSize = 16;

// The function-local static is built at first use, so the slot exists whatever order other static
// objects are built in.
QByteArray& keySlot()
{
    static QByteArray slot;
    return slot;
}

bool isKey(const QByteArray& key)
{
    return key.size() == kKeySize;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Runs one whole encryption or decryption. The key must hold 32 bytes and the IV 16: OpenSSL gets
// bare pointers without lengths, so encryptText and decryptBytes test the key before they come
// here.
std::optional<QByteArray> aes256Cbc(bool encrypt, QByteArrayView input, const QByteArray& key,
                                    const QByteArray& iv)
{
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so one block more than the input is enough: 20 bytes grow to 32
    // in a buffer of 36, and 32 bytes grow to 48, which fills the buffer exactly.
    QByteArray output(input.size() + kIvSize, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size()))
        != 1)
        return std::nullopt;
    // The last block goes behind what the update wrote. When decrypting, this step also checks the
    // padding, so a wrong key or a damaged text mostly fails here.
    if (EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) != 1)
        return std::nullopt;
    output.truncate(written + finalWritten);
    return output;
}

std::optional<QByteArray> randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> fromCodecText(QByteArray text)
{
    // Maps the URL-safe alphabet to the standard one, then puts back the omitted "=": 22
    // characters grow to 24. Text already in the standard alphabet passes unchanged.
    text.replace('-', '+').replace('_', '/');
    while (text.size() % 4 != 0)
        text.append('=');
    // With this option a foreign character is a failure; by default Qt would skip it and decode
    // the rest.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Status of an outer answer: an integer as it stands, anything else as text
// read as an integer, 0 when that fails.
int statusOf(const RequestCodec::Json& status)
{
    if (status.is_number()) {
        const std::optional<qint64> whole = json::wholeNumberOf(status, json::Fraction::refused);
        return whole && std::in_range<int>(*whole) ? int(*whole) : 0;
    }
    // Other kinds go through their JSON text: true becomes "true", which is no integer and so
    // gives 0, while the string "1" gives 1.
    const std::string text = status.is_string() ? status.get<std::string>() : status.dump();
    bool ok = false;
    const int value = QString::fromStdString(text).toInt(&ok);
    return ok ? value : 0;
}

// The status 0 reads as a failure to code that accepts only 1, as SubscriptionSync does.
RequestCodec::Json errorAnswer()
{
    return {{"status", 0}, {"msg", "error"}};
}

} // namespace

void RequestCodec::setCodecKey(const QString& keyText)
{
    // The slot is emptied first and filled only after the last pair of digits has been read, so a
    // bad text leaves neither the former key nor half of a new one.
    keySlot().clear();
    if (keyText.size() != kKeySize * 2)
        return;
    QByteArray bytes(kKeySize, '\0');
    for (int i = 0; i < kKeySize; ++i) {
        bool ok = false;
        const int value = keyText.mid(i * 2, 2).toInt(&ok, 16);
        if (!ok)
            return;
        bytes[i] = char(value);
    }
    keySlot() = bytes;
}

bool RequestCodec::hasKey()
{
    return isKey(keySlot());
}

QByteArray RequestCodec::key()
{
    return keySlot();
}

QString RequestCodec::randomHexNonce()
{
    const auto bytes = randomBytes(16);
    // RAND_bytes only fails when the system has no entropy source at all.
    return QString::fromLatin1((bytes ? *bytes : QByteArray(16, '\0')).toHex());
}

std::optional<QString> RequestCodec::encryptText(const QString& plain, const QByteArray& key)
{
    if (!isKey(key))
        return std::nullopt;
    // A new IV for each call makes the same plain text come out different each time. It is needed
    // to decrypt and is not secret, so it travels in front of the cipher text.
    const auto iv = randomBytes(kIvSize);
    if (!iv)
        return std::nullopt;
    const auto cipher = aes256Cbc(true, plain.toUtf8(), key, *iv);
    if (!cipher)
        return std::nullopt;
    return QString::fromLatin1(
        QByteArray(*iv + *cipher).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QByteArray> RequestCodec::decryptBytes(QByteArray codecText, const QByteArray& key)
{
    if (!isKey(key))
        return std::nullopt;
    const auto bytes = fromCodecText(std::move(codecText));
    // With 16 bytes or fewer nothing would follow the IV, and sliced below must not start beyond
    // the end.
    if (!bytes || bytes->size() <= kIvSize)
        return std::nullopt;
    return aes256Cbc(false, QByteArrayView(*bytes).sliced(kIvSize), key, bytes->left(kIvSize));
}

std::optional<QString> RequestCodec::decryptText(const QString& codecText, const QByteArray& key)
{
    const auto plain = decryptBytes(codecText.toUtf8(), key);
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

std::optional<QString> RequestCodec::encryptEndpoint(const QString& action, const QByteArray& key)
{
    // What gets sealed is the action, a bar and 32 hex digits, for example "config|" and the
    // nonce.
    return encryptText(action + u'|' + randomHexNonce(), key);
}

RequestCodec::Json RequestCodec::encryptRequestParams(const Json& params)
{
    if (!hasKey())
        throw AccountError(QStringLiteral("E4302"));
    std::string text;
    try {
        // dump throws on a string that is not valid UTF-8; the catch turns that into the
        // AccountError callers expect.
        text = params.dump();
    } catch (const std::exception& error) {
        throw AccountError(QStringLiteral("Failed to encrypt request parameters: ") + QString::fromUtf8(error.what()));
    }
    const auto codecText = encryptText(QString::fromStdString(text), key());
    if (!codecText)
        throw AccountError(QStringLiteral("Failed to encrypt request parameters: encryption failed"));
    return {{"data", codecText->toStdString()}};
}

std::optional<RequestCodec::Json> RequestCodec::decryptApiPayload(QByteArray codecText, const QByteArray& key)
{
    const auto plain = decryptBytes(std::move(codecText), key);
    if (!plain)
        return std::nullopt;
    // An account answer carries the whole subscription: parsed from the
    // bytes, not from copies through UTF-16. Bytes that are not UTF-8 take
    // the way through QString, which puts U+FFFD for what it cannot read.
    auto json = plain->isValidUtf8() ? Json::parse(plain->cbegin(), plain->cend(), nullptr, false)
                                     : Json::parse(QString::fromUtf8(*plain).toStdString(), nullptr, false);
    // The parser runs with exceptions off, so bad JSON arrives as a discarded value. Arrays and
    // bare values are refused as well, because decodeApiResponse sets a member on the result.
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

std::optional<RequestCodec::Json> RequestCodec::decryptApiPayload(const QString& codecText, const QByteArray& key)
{
    return decryptApiPayload(codecText.toUtf8(), key);
}

std::optional<QString> RequestCodec::decryptApiText(const QString& codecText)
{
    return decryptText(codecText, key());
}

RequestCodec::Json RequestCodec::decodeApiResponse(const Json& answer)
{
    if (!hasKey())
        throw AccountError(QStringLiteral("E4303"));
    const auto data = answer.find("data");
    const std::string* sealed = data != answer.end() && data->is_string() ? &data->get_ref<const std::string&>() : nullptr;
    // An empty text or the word "null" counts as no sealed data, and the answer then takes the
    // plain way at the end.
    if (sealed && !sealed->empty() && *sealed != "null") {
        try {
            auto decrypted = decryptApiPayload(QByteArray(sealed->data(), qsizetype(sealed->size())), key());
            if (!decrypted)
                return errorAnswer();
            const auto status = answer.find("status");
            // The outer status replaces one inside the decrypted object and becomes a number, so
            // an outer "1" ends as 1. When the outer one is absent or null, the inner one stays.
            if (status != answer.end() && !status->is_null())
                (*decrypted)["status"] = statusOf(*status);
            return *decrypted;
        } catch (const std::exception&) {
            return errorAnswer();
        }
    }
    // A plain answer keeps its own members. Anything but an object becomes an empty one, and a
    // missing status becomes 0, so this way out gives an object with a status.
    Json copy = answer.is_object() ? answer : Json::object();
    if (!copy.contains("status"))
        copy["status"] = 0;
    return copy;
}

} // namespace vantorel
