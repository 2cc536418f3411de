#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace vantorel {

class SecureStore;

// The app's encrypted file format: 0x00 "VQE1", a 12-byte nonce, the
// AES-256-GCM ciphertext and its 16-byte tag. The core configuration and the
// profile files are written in it; the core gets the same key at start.
//
// The static functions are the format alone (the core stand-in uses them with
// the key it is given); an instance adds the key and where it comes from.
class DataCodec final {
public:
    static constexpr qsizetype kKeySize = 32;
    static constexpr qsizetype kNonceSize = 12;
    static constexpr qsizetype kTagSize = 16;
    static constexpr qsizetype kMagicSize = 5;
    static constexpr qsizetype kMinimumSize = kMagicSize + kNonceSize + kTagSize;

    // Where the fallback key lives in the secure store.
    static QString secureStoreKey();

    // The machine's hardware identifier; empty when it is unavailable.
    using HardwareIdSource = std::function<QString()>;
    static HardwareIdSource systemHardwareId();

    DataCodec(SecureStore* store, HardwareIdSource hardwareId = systemHardwareId());

    static QByteArray magic();
    static bool isEncoded(QByteArrayView bytes);
    // Throws DataCodecError. An empty nonce draws a fresh random one.
    static QByteArray encodeWithKey(QByteArrayView plain, QByteArrayView key, QByteArrayView nonce = {});
    // Plain input (no magic) comes back unchanged; throws DataCodecError.
    static QByteArray decodeWithKey(QByteArrayView bytes, QByteArrayView key);
    // The 32 bytes of a key from 64 hexadecimal digits; none for anything else.
    static std::optional<QByteArray> keyFromHex(QStringView hex);

    // The key: from the hardware identifier, else the secure store's fallback
    // (made and stored when missing or unreadable). Loaded once, then cached.
    QCoro::Task<QByteArray> loadKey();
    QCoro::Task<> ensureKey();
    QCoro::Task<QByteArray> encode(QByteArray plain);
    QCoro::Task<QByteArray> decode(QByteArray bytes);

    // The loaded key (empty before ensureKey) and its 64 lower-case hex digits.
    QByteArray key() const { return m_key; }
    QString keyHex() const;
    void setKey(QByteArray key) { m_key = std::move(key); }

private:
    std::optional<QByteArray> hardwareKey() const;

    SecureStore* m_store;
    HardwareIdSource m_hardwareId;
    std::optional<QByteArray> m_loadedKey;
    QByteArray m_key;
};

} // namespace vantorel
