/*
 * Pins down the encoded file format and the life of the key behind it. The format tests use the
 * static functions with explicit keys, so they need no store. The key tests build codecs on a
 * MemorySecureStore and a replaceable source for the hardware identifier; a second codec on the
 * same store plays the next run of the program. Together they fix when input passes through as
 * plain text, which kind of error each damage gives, and when a stored key is reused, replaced or
 * left alone.
 */
#include "core/DataCodec.h"
#include "core/DataCodecError.h"
#include "store/SecureStore.h"

#include <QCoroTask>
#include <QCryptographicHash>

#include "AwaitTask.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vantorel::DataCodec;
using vantorel::DataCodecError;
using vantorel::MemorySecureStore;
using vantorel::test::waitForTask;

namespace {

// Computed with Python's cryptography package (AESGCM), not with our code:
// key 00..1f, nonce a0..ab, plain "mixed-port: 7890\nmode: rule\n".
const QByteArray kKatKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const QByteArray kKatNonce = QByteArray::fromHex("a0a1a2a3a4a5a6a7a8a9aaab");
const QByteArray kKatPlain = "mixed-port: 7890\nmode: rule\n";
// The layout is 5 bytes of magic, 12 of nonce, the ciphertext and a 16-byte tag. The ciphertext is
// as long as the 28-byte text, so the file has 5 + 12 + 28 + 16 = 61 bytes.
const QByteArray kKatFile = QByteArray::fromHex(
    "0056514531a0a1a2a3a4a5a6a7a8a9aaab8b71044821e672d01011bdf33042f9ee7ac13674f78d621ee962438c548e1ebaf587"
    "1d51c4f7da40fd2eacb3");
// The same key and nonce over the empty text: the tag alone.
const QByteArray kKatEmptyTag = QByteArray::fromHex("5c699625af4b93a0f8220a2a6119c5d0");

// Returns the kind of error so that callers can compare it. If decoding succeeds, the failure is
// recorded first and Crypto is returned only because some value must be. Exceptions of another
// type pass through to the test.
DataCodecError::Kind decodeFailure(const QByteArray& bytes, const QByteArray& key)
{
    try {
        DataCodec::decodeWithKey(bytes, key);
    } catch (const DataCodecError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "decoding did not fail";
    return DataCodecError::Kind::Crypto;
}

// An empty identifier sends the codec to the key kept in the secure store.
DataCodec::HardwareIdSource noHardwareId()
{
    return [] { return QString(); };
}

} // namespace

TEST(DataCodecFormat, KnownAnswer)
{
    // Passing the nonce makes the output repeatable; without that argument it differs on every
    // call. Comparing as hex keeps a mismatch readable.
    EXPECT_EQ(DataCodec::encodeWithKey(kKatPlain, kKatKey, kKatNonce).toHex(), kKatFile.toHex());
    EXPECT_EQ(DataCodec::decodeWithKey(kKatFile, kKatKey), kKatPlain);
    EXPECT_EQ(DataCodec::encodeWithKey({}, kKatKey, kKatNonce),
              DataCodec::magic() + kKatNonce + kKatEmptyTag);
}

TEST(DataCodecFormat, EmptyTextIsThirtyThreeBytesAndRoundTrips)
{
    const QByteArray encoded = DataCodec::encodeWithKey({}, kKatKey);
    // With no ciphertext only magic, nonce and tag remain: 5 + 12 + 16 = 33.
    EXPECT_EQ(encoded.size(), 33);
    EXPECT_TRUE(DataCodec::isEncoded(encoded));
    EXPECT_EQ(DataCodec::decodeWithKey(encoded, kKatKey), QByteArray());
}

TEST(DataCodecFormat, FreshNonceEveryTime)
{
    const QByteArray a = DataCodec::encodeWithKey(kKatPlain, kKatKey);
    const QByteArray b = DataCodec::encodeWithKey(kKatPlain, kKatKey);
    EXPECT_NE(a, b);
    // Bytes 5 to 16 are the nonce. Comparing them alone matters because GCM loses its protection
    // when a nonce repeats under one key.
    EXPECT_NE(a.mid(5, 12), b.mid(5, 12));
    EXPECT_EQ(DataCodec::decodeWithKey(a, kKatKey), kKatPlain);
    EXPECT_EQ(DataCodec::decodeWithKey(b, kKatKey), kKatPlain);
}

TEST(DataCodecFormat, PlainAndShortInput)
{
    const QByteArray yaml = "proxies: []\n";
    EXPECT_FALSE(DataCodec::isEncoded(yaml));
    EXPECT_EQ(DataCodec::decodeWithKey(yaml, kKatKey), yaml);
    // Plain files stay readable even without a key.
    EXPECT_EQ(DataCodec::decodeWithKey(yaml, {}), yaml);

    // The length is given because the literal starts with a zero byte and would otherwise be read
    // as empty. Four bytes are one short of the magic, so the input counts as plain.
    const QByteArray four("\0VQE", 4);
    EXPECT_FALSE(DataCodec::isEncoded(four));
    EXPECT_EQ(DataCodec::decodeWithKey(four, kKatKey), four);

    // The magic matches, but 15 bytes follow where nonce and tag alone need 28. The cut to 32
    // bytes below is the edge case, leaving 27.
    const QByteArray twenty = DataCodec::magic() + QByteArray(15, 'x');
    EXPECT_TRUE(DataCodec::isEncoded(twenty));
    EXPECT_EQ(decodeFailure(twenty, kKatKey), DataCodecError::Kind::BodyTooShort);
    EXPECT_EQ(decodeFailure(kKatFile.left(32), kKatKey), DataCodecError::Kind::BodyTooShort);
}

TEST(DataCodecFormat, EveryFlippedByteAfterTheMagicFails)
{
    // Starts after the magic because damage there would make the input look plain, and it would be
    // returned unchanged instead of failing.
    for (qsizetype i = DataCodec::kMagicSize; i < kKatFile.size(); ++i) {
        QByteArray damaged = kKatFile;
        damaged[i] = char(damaged[i] ^ 0x01);
        EXPECT_EQ(decodeFailure(damaged, kKatKey), DataCodecError::Kind::Authentication) << "byte " << i;
    }
    // 60 bytes are still above the minimum of 33, so the length check passes and it is the tag
    // that no longer matches.
    EXPECT_EQ(decodeFailure(kKatFile.chopped(1), kKatKey), DataCodecError::Kind::Authentication);
    EXPECT_EQ(decodeFailure(kKatFile + 'x', kKatKey), DataCodecError::Kind::Authentication);

    QByteArray otherKey = kKatKey;
    otherKey[0] = 'k';
    EXPECT_EQ(decodeFailure(kKatFile, otherKey), DataCodecError::Kind::Authentication);
}

TEST(DataCodecFormat, WrongSizedKeyIsNotInitialized)
{
    // The sizes are 0, 31 and 33, so both neighbours of the required 32 bytes are covered.
    for (const QByteArray& key : QList<QByteArray>{QByteArray(), kKatKey.left(31), QByteArray(kKatKey + 'x')}) {
        EXPECT_EQ(decodeFailure(kKatFile, key), DataCodecError::Kind::KeyNotInitialized);
        try {
            DataCodec::encodeWithKey(kKatPlain, key);
            ADD_FAILURE() << "encoding with a key of " << key.size() << " bytes";
        } catch (const DataCodecError& error) {
            EXPECT_EQ(error.kind(), DataCodecError::Kind::KeyNotInitialized);
            EXPECT_STREQ(error.what(), "DataCodec: key not initialized");
        }
    }
}

TEST(DataCodecFormat, KeyFromHex)
{
    EXPECT_EQ(DataCodec::keyFromHex(QString::fromLatin1(kKatKey.toHex())), kKatKey);
    EXPECT_EQ(DataCodec::keyFromHex(QString::fromLatin1(kKatKey.toHex().toUpper())), kKatKey);
    const QString valid = QString::fromLatin1(kKatKey.toHex());
    // Two samples have the wrong length, 63 and 65. The next three keep 64 characters but hold
    // something other than a hex digit; a space or a plus sign is included because Qt's number
    // parsing would accept it.
    const QStringList bad = {valid.left(63), valid + u'0', u"zz"_s + valid.mid(2), u" 1"_s + valid.mid(2),
                             u"+1"_s + valid.mid(2), QString()};
    for (const QString& text : bad)
        EXPECT_FALSE(DataCodec::keyFromHex(text)) << qPrintable(text);
}

TEST(DataCodecKey, HardwareIdentifierGivesAFixedKeyAndLeavesTheStoreAlone)
{
    MemorySecureStore store;
    DataCodec codec(&store, [] { return u"4C4C4544-0042-3510-8052-B7C04F4E3132"_s; });
    const QByteArray key = waitForTask(codec.loadKey());
    EXPECT_EQ(key.size(), 32);
    // A key derived from the identifier is never written to the store, since it can be derived
    // again.
    EXPECT_TRUE(store.values().isEmpty());

    DataCodec again(&store, [] { return u"4C4C4544-0042-3510-8052-B7C04F4E3132"_s; });
    EXPECT_EQ(waitForTask(again.loadKey()), key);
    DataCodec otherMachine(&store, [] { return u"another-machine"_s; });
    EXPECT_NE(waitForTask(otherMachine.loadKey()), key);
}

TEST(DataCodecKey, FallbackKeyIsMadeStoredAndReused)
{
    MemorySecureStore store;
    DataCodec codec(&store, noHardwareId());
    const QByteArray key = waitForTask(codec.loadKey());
    ASSERT_EQ(key.size(), 32);
    const QString stored = store.values().value(DataCodec::secureStoreKey());
    EXPECT_EQ(stored, QString::fromLatin1(key.toHex()));
    EXPECT_EQ(stored.size(), 64);
    EXPECT_EQ(stored, stored.toLower());

    // A new codec has no cached key, so an equal result shows that it came from the store.
    DataCodec nextRun(&store, noHardwareId());
    EXPECT_EQ(waitForTask(nextRun.loadKey()), key);
    // Cached: a later change in the store does not move the key of this run.
    store.setFailing(false);
    waitForTask(store.write(DataCodec::secureStoreKey(), QString(64, u'0')));
    EXPECT_EQ(waitForTask(nextRun.loadKey()), key);
}

TEST(DataCodecKey, DamagedStoredKeyIsReplacedAndOldFilesNoLongerDecode)
{
    MemorySecureStore store;
    DataCodec first(&store, noHardwareId());
    waitForTask(first.ensureKey());
    const QByteArray file = waitForTask(first.encode(kKatPlain));

    const QString stored = store.values().value(DataCodec::secureStoreKey());
    // 63 digits cannot be a key, so the next codec treats the entry as damaged and makes a new
    // one.
    waitForTask(store.write(DataCodec::secureStoreKey(), stored.left(63)));

    DataCodec second(&store, noHardwareId());
    waitForTask(second.ensureKey());
    EXPECT_NE(second.key(), first.key());
    EXPECT_EQ(store.values().value(DataCodec::secureStoreKey()), second.keyHex());
    EXPECT_THROW(waitForTask(second.decode(file)), DataCodecError);
    // The first codec still holds the old key in memory, which shows that the file itself is
    // intact and only the key has changed.
    EXPECT_EQ(waitForTask(first.decode(file)), kKatPlain);
}

TEST(DataCodecKey, AFailedStoreReadIsAnErrorAndNeverReplacesTheKey)
{
    MemorySecureStore store;
    DataCodec first(&store, noHardwareId());
    // No ensureKey call comes first: encode loads the key by itself, and here that also creates
    // and stores it.
    const QByteArray file = waitForTask(first.encode(kKatPlain));
    const QString stored = store.values().value(DataCodec::secureStoreKey());

    // The store is locked at the next start: nothing is encoded under a key
    // of the moment, and the stored key stays.
    store.setFailing(true);
    // A source that throws counts as having no identifier, so the codec turns to the store, which
    // fails as well.
    DataCodec locked(&store, [] () -> QString { throw std::runtime_error("no device information"); });
    EXPECT_THROW(waitForTask(locked.encode(kKatPlain)), DataCodecError);
    EXPECT_THROW(waitForTask(locked.decode(file)), DataCodecError);
    EXPECT_EQ(store.values().value(DataCodec::secureStoreKey()), stored);

    // Once it opens again the same codec finds the stored key.
    store.setFailing(false);
    // The earlier failure was not cached, so the same codec object tries the store again on this
    // call.
    EXPECT_EQ(waitForTask(locked.decode(file)), kKatPlain);
    EXPECT_EQ(locked.keyHex(), stored);
}
