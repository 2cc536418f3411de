/*
 * Encrypts and decrypts file contents with AES-256-GCM through OpenSSL and settles the key for it.
 * encode() and decode() await ensureKey(), which fills m_key from loadKey(), and then pass that
 * key to the static encodeWithKey() and decodeWithKey(), which keep no state. loadKey() tries the
 * hardware identifier, then the secure store, then draws a random key. Failures found here are
 * thrown as DataCodecError, whose kind tells a missing key from damaged data.
 */
#include "core/DataCodec.h"

#include "core/DataCodecError.h"
#include "store/SecureStore.h"

#include <QCryptographicHash>
#include <QSysInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

// Hashed with the hardware identifier: the key depends only on the machine.
constexpr auto kKeyLabel = "vantorel.config-file-key.v1"_L1;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    // The smart pointer frees the context on every way out, including the exceptions thrown
    // between the cipher steps.
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw DataCodecError(DataCodecError::Kind::Crypto, "DataCodec: cipher unavailable");
    return context;
}

[[noreturn]] void cryptoFailure()
{
    throw DataCodecError(DataCodecError::Kind::Crypto, "DataCodec: cipher failed");
}

void requireKey(QByteArrayView key)
{
    // An empty key, the state before ensureKey(), ends here too instead of reaching OpenSSL, which
    // would read 32 bytes from it.
    if (key.size() != DataCodec::kKeySize)
        throw DataCodecError(DataCodecError::Kind::KeyNotInitialized, "DataCodec: key not initialized");
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The buffer starts uninitialised; only a return of 1 means that it was filled.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(size)) != 1)
        throw DataCodecError(DataCodecError::Kind::Crypto, "DataCodec: no random bytes");
    return bytes;
}

const unsigned char* bytesOf(QByteArrayView view)
{
    return reinterpret_cast<const unsigned char*>(view.data());
}

} // namespace

QString DataCodec::secureStoreKey()
{
    return u"vq_device_meta_v1"_s;
}

DataCodec::HardwareIdSource DataCodec::systemHardwareId()
{
    return [] { return QString::fromLatin1(QSysInfo::machineUniqueId()); };
}

DataCodec::DataCodec(SecureStore* store, HardwareIdSource hardwareId)
    : m_store(store)
    , m_hardwareId(std::move(hardwareId))
{
}

QByteArray DataCodec::magic()
{
    // The size must be given: the text starts with a zero byte, so measuring it as a C string
    // would give an empty array.
    return QByteArray("\0VQE1", kMagicSize);
}

bool DataCodec::isEncoded(QByteArrayView bytes)
{
    // The length is tested first because first() requires that many bytes to be there.
    return bytes.size() >= kMagicSize && bytes.first(kMagicSize) == QByteArrayView(magic());
}

QByteArray DataCodec::encodeWithKey(QByteArrayView plain, QByteArrayView key, QByteArrayView nonce)
{
    requireKey(key);
    // GCM breaks down when a nonce is used twice with the same key, so a caller that passes its
    // own must keep it unique.
    const QByteArray freshNonce = nonce.isEmpty() ? randomBytes(kNonceSize) : nonce.toByteArray();
    if (freshNonce.size() != kNonceSize)
        cryptoFailure();

    // The ciphertext is as long as the plain text. For 100 bytes the result has 133: magic at 0,
    // nonce at 5, ciphertext at 17, tag at 117.
    QByteArray out(kMinimumSize + plain.size(), Qt::Uninitialized);
    std::memcpy(out.data(), magic().constData(), kMagicSize);
    std::memcpy(out.data() + kMagicSize, freshNonce.constData(), kNonceSize);
    auto* cipherText = reinterpret_cast<unsigned char*>(out.data() + kMagicSize + kNonceSize);

    auto context = newContext();
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce loaded.
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonceSize), nullptr) != 1
        || EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(freshNonce)) != 1)
        cryptoFailure();
    int written = 0;
    // EVP lengths are int: feed large inputs in pieces.
    constexpr qsizetype kChunk = 1 << 30;
    // Empty input skips the loop and still gives a valid 33-byte result. 2.5 GiB goes in as pieces
    // of 1, 1 and 0.5 GiB.
    for (qsizetype offset = 0; offset < plain.size(); offset += kChunk) {
        const int length = int(std::min(kChunk, plain.size() - offset));
        if (EVP_EncryptUpdate(context.get(), cipherText + offset, &written, bytesOf(plain) + offset, length) != 1)
            cryptoFailure();
    }
    // Final adds no bytes in GCM but completes the tag, so it has to come before the tag is
    // fetched.
    if (EVP_EncryptFinal_ex(context.get(), cipherText + plain.size(), &written) != 1)
        cryptoFailure();
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, int(kTagSize), cipherText + plain.size()) != 1)
        cryptoFailure();
    return out;
}

QByteArray DataCodec::decodeWithKey(QByteArrayView bytes, QByteArrayView key)
{
    // Tested before the key, so plain files can be read while no key is loaded.
    if (!isEncoded(bytes))
        return bytes.toByteArray();
    requireKey(key);
    if (bytes.size() < kMinimumSize)
        throw DataCodecError(DataCodecError::Kind::BodyTooShort, "DataCodec: body too short");

    const QByteArrayView nonce = bytes.sliced(kMagicSize, kNonceSize);
    // What remains between nonce and tag: 133 bytes in give 100 here, and 33 give an empty view.
    const QByteArrayView cipherText = bytes.sliced(kMagicSize + kNonceSize, bytes.size() - kMinimumSize);
    const QByteArrayView tag = bytes.last(kTagSize);

    QByteArray plain(cipherText.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    auto context = newContext();
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonceSize), nullptr) != 1
        || EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) != 1)
        cryptoFailure();
    int written = 0;
    constexpr qsizetype kChunk = 1 << 30;
    for (qsizetype offset = 0; offset < cipherText.size(); offset += kChunk) {
        const int length = int(std::min(kChunk, cipherText.size() - offset));
        if (EVP_DecryptUpdate(context.get(), out + offset, &written, bytesOf(cipherText) + offset, length) != 1)
            cryptoFailure();
    }
    // OpenSSL takes the expected tag through a non-const pointer; it only reads it.
    QByteArray expectedTag = tag.toByteArray();
    // The tag must be set before the final step, which does the comparison.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(kTagSize), expectedTag.data()) != 1)
        cryptoFailure();
    // Until this succeeds the decrypted bytes are unverified; on failure the exception drops them
    // and the caller sees none.
    if (EVP_DecryptFinal_ex(context.get(), out + cipherText.size(), &written) != 1)
        throw DataCodecError(DataCodecError::Kind::Authentication, "DataCodec: authentication failed");
    return plain;
}

std::optional<QByteArray> DataCodec::keyFromHex(QStringView hex)
{
    if (hex.size() != kKeySize * 2)
        return std::nullopt;
    QByteArray key(kKeySize, Qt::Uninitialized);
    for (qsizetype i = 0; i < kKeySize; ++i) {
        bool ok = false;
        // Each pair of digits makes one byte: "1f" gives 31.
        const uint value = hex.sliced(i * 2, 2).toUInt(&ok, 16);
        // toUInt accepts a sign or blank; a pair must be two hex digits.
        if (!ok || !isxdigit(hex[i * 2].toLatin1()) || !isxdigit(hex[i * 2 + 1].toLatin1()))
            return std::nullopt;
        key[i] = char(value);
    }
    return key;
}

QCoro::Task<QByteArray> DataCodec::loadKey()
{
    // With a hardware identifier the secure store is neither read nor written.
    if (!m_loadedKey)
        m_loadedKey = hardwareKey();
    if (!m_loadedKey) {
        std::optional<QString> stored;
        if (m_store) {
            const SecureRead entry = co_await m_store->readEntry(secureStoreKey());
            // A store that cannot be read is no absent key: a new one would
            // replace the stored key and every encrypted file would be lost.
            if (entry.failed() && !m_loadedKey)
                throw DataCodecError(DataCodecError::Kind::KeyNotInitialized,
                    "DataCodec: key not initialized (the secure store could not be read)");
            stored = entry.value;
        }
        // Another caller may have settled the key while this one waited.
        if (!m_loadedKey && stored)
            m_loadedKey = keyFromHex(*stored);
        if (!m_loadedKey) {
            // Set before the write suspends, so a caller arriving meanwhile takes this key and
            // does not draw a second one. Without a store the key lasts only as long as this
            // object.
            m_loadedKey = randomBytes(kKeySize);
            if (m_store)
                co_await m_store->write(secureStoreKey(), QString::fromLatin1(m_loadedKey->toHex()));
        }
    }
    // A copy: QCoro 0.8 moves from any non-const lvalue given to co_return.
    QByteArray key = *m_loadedKey;
    co_return key;
}

std::optional<QByteArray> DataCodec::hardwareKey() const
{
    QString hardwareId;
    try {
        if (m_hardwareId)
            hardwareId = m_hardwareId();
    } catch (...) {
        // A source that throws counts as one without an identifier, and loadKey() moves on to the
        // store.
        return std::nullopt;
    }
    if (hardwareId.isEmpty())
        return std::nullopt;
    // SHA-256 yields exactly the 32 bytes a key needs. Changing the label or the joining colon
    // changes the key, and files already written would no longer open.
    return QCryptographicHash::hash(QString(kKeyLabel + u':' + hardwareId).toUtf8(), QCryptographicHash::Sha256);
}

QCoro::Task<> DataCodec::ensureKey()
{
    // A key given through setKey() is kept, and loadKey() is then not called.
    if (m_key.isEmpty())
        m_key = co_await loadKey();
}

QCoro::Task<QByteArray> DataCodec::encode(QByteArray plain)
{
    co_await ensureKey();
    // No nonce is passed, so encoding the same bytes twice gives different results.
    co_return encodeWithKey(plain, m_key);
}

QCoro::Task<QByteArray> DataCodec::decode(QByteArray bytes)
{
    // Returns before ensureKey(), so reading a plain file neither touches the store nor creates a
    // key.
    if (!isEncoded(bytes))
        co_return bytes;
    co_await ensureKey();
    co_return decodeWithKey(bytes, m_key);
}

QString DataCodec::keyHex() const
{
    return QString::fromLatin1(m_key.toHex());
}

} // namespace vantorel
