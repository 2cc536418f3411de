/*
 * Pins down the format of the account requests by decrypting texts made elsewhere, round-tripping
 * fresh ones and feeding in damaged ones. The codec key and the base URL are process-wide state:
 * the test class sets the key before each of its tests, and the test that disturbs both restores
 * the key and clears the URL. Unreadable text gives an empty optional from the decrypt calls but
 * an error answer from decodeApiResponse, while building a URL, sealing parameters or decoding an
 * answer without a key throws AccountError. The last test stands apart and checks how hidden build
 * settings are revealed.
 */
#include "AccountTestSupport.h"

#include "account/AccountError.h"
#include "account/ApiHelper.h"
#include "account/BuildSecrets.h"
#include "account/HiddenText.h"
#include "account/RequestCodec.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace vantorel {
namespace {

using Json = RequestCodec::Json;
using test::kTestKeyHex;
using test::testKey;

// Computed with `openssl enc -aes-256-cbc -K <test key> -iv a0a1…af`, the IV
// put in front, URL-safe base64 without "=".
struct Vector {
    const char* codecText;
    const char* plain;
};
// Other tests pick entries by index, so the order matters: 0 serves the check without a key, 1 is
// a JSON object, and 3 is a JSON array, valid JSON but no payload. Entry 2 is empty text: padding
// still adds a whole block, so it has 16 bytes of IV and 16 of ciphertext, which make 43
// characters without "=".
const Vector kVectors[] = {
    {"oKGio6SlpqeoqaqrrK2ur_hMc2wSbRlW1Wy9prDuBUdg5wsqNZ4CEMqSDDFi7hB1PkBNGsWAOhnQoZzLDbAhpw",
     "config|00112233445566778899aabbccddeeff"},
    {"oKGio6SlpqeoqaqrrK2ur9hMw-yGcvtQLVXBODouVAvIu_I2OZCMINTsfU3nlnYO6SuHAORIGUQDj9i37Im8kw",
     "{\"status\":1,\"msg\":\"你好\",\"token\":\"t-1\"}"},
    {"oKGio6SlpqeoqaqrrK2ur2ANB6O5ssTkCCFT1tFweqY", ""},
    {"oKGio6SlpqeoqaqrrK2ur-9A9EunwBqqtCKPGkhipyaA0RwnKiunqGvOwfkdKLf5nYf1qe_p3piKcc0yjlpPBmnft0wDX-bYFbdv94D4V7c",
     "[\"https://a.example.com\",\"http://127.0.0.1:8080\"]"},
};
// {"msg":"a\xffb"}: a byte that is not UTF-8, same key and IV.
const char* kNotUtf8Text = "oKGio6SlpqeoqaqrrK2ur25wAZirqJntdUv3sgmlWVM";
// {"msg":"x"} under another key (ffeedd…00 twice), same IV.
const char* kOtherKeyText = "oKGio6SlpqeoqaqrrK2ur4q0RJQ8TQHQ6wVhmXiERzM";

class RequestCodecTest : public ::testing::Test {
protected:
    // Needed before each test, because KeyTextMustBe64HexDigits replaces the shared key with
    // unusable ones.
    void SetUp() override { RequestCodec::setCodecKey(kTestKeyHex); }
};

TEST_F(RequestCodecTest, DecryptsKnownAnswers)
{
    for (const auto& vector : kVectors) {
        const auto plain = RequestCodec::decryptApiText(QString::fromLatin1(vector.codecText));
        // Has to be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(plain) << vector.codecText;
        EXPECT_EQ(*plain, QString::fromUtf8(vector.plain));
    }
}

TEST_F(RequestCodecTest, EncryptionRoundTripsWithFreshIvAndUrlSafeText)
{
    const QString plain = QStringLiteral("{\"a\":\"ü+/=\"}");
    const auto first = RequestCodec::encryptText(plain, testKey());
    const auto second = RequestCodec::encryptText(plain, testKey());
    ASSERT_TRUE(first && second);
    // Text and key are the same, so the results differ through the IV alone; CBC with a repeated
    // IV would give equal texts.
    EXPECT_NE(*first, *second);
    static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9_-]+$"));
    EXPECT_TRUE(alphabet.match(*first).hasMatch()) << first->toStdString();
    // encryptText was handed the key as bytes, decryptApiText takes the one set as hex digits, so
    // this also shows that both stand for the same key.
    EXPECT_EQ(RequestCodec::decryptApiText(*first), plain);
    // IV (16) + one block of ciphertext (the plain text is 14 bytes).
    const auto bytes = QByteArray::fromBase64(first->toLatin1(), QByteArray::Base64UrlEncoding);
    EXPECT_EQ(bytes.size(), 32);
}

TEST_F(RequestCodecTest, EndpointCarriesActionAndFreshNonce)
{
    const auto a = RequestCodec::encryptEndpoint(QStringLiteral("sync"), testKey());
    const auto b = RequestCodec::encryptEndpoint(QStringLiteral("sync"), testKey());
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // The nonce is 32 lowercase hex digits, that is 16 bytes, after the action and a bar.
    static const QRegularExpression form(QStringLiteral("^sync\\|[0-9a-f]{32}$"));
    for (const QString& text : QStringList{*a, *b}) {
        const auto plain = RequestCodec::decryptApiText(text);
        ASSERT_TRUE(plain);
        EXPECT_TRUE(form.match(*plain).hasMatch()) << plain->toStdString();
    }
    // AES-256 needs 32 key bytes; with 31 the call gives nothing and does not stretch the key.
    EXPECT_FALSE(RequestCodec::encryptEndpoint(QStringLiteral("sync"), QByteArray(31, 'k')));
}

TEST_F(RequestCodecTest, MalformedCodecTextsGiveNothing)
{
    // 16 bytes are an IV with no ciphertext behind it.
    const QString tooShort = QString::fromLatin1(QByteArray(16, 'x').toBase64(QByteArray::Base64UrlEncoding
                                                                               | QByteArray::OmitTrailingEquals));
    // 20 bytes leave 4 after the IV, which is not a whole block of 16.
    const QString notBlocks = QString::fromLatin1(QByteArray(20, 'x').toBase64(QByteArray::Base64UrlEncoding
                                                                                | QByteArray::OmitTrailingEquals));
    // Besides the two bad lengths: no text at all, a lone base64 character (too few bits for a
    // byte), characters outside the alphabet, and a well-formed text sealed under another key.
    const QStringList texts = {QString(), tooShort, notBlocks, QStringLiteral("a"), QStringLiteral("!!!!"),
                               QString::fromLatin1(kOtherKeyText)};
    for (const QString& text : texts) {
        EXPECT_FALSE(RequestCodec::decryptApiText(text)) << text.toStdString();
    }
    // Not a JSON object: a payload needs one.
    EXPECT_FALSE(RequestCodec::decryptApiPayload(QString::fromLatin1(kVectors[3].codecText), testKey()));
    // The counterpart to the line above: the same call accepts an object, so the array was refused
    // for its type and not for its key.
    EXPECT_TRUE(RequestCodec::decryptApiPayload(QString::fromLatin1(kVectors[1].codecText), testKey()));
}

TEST_F(RequestCodecTest, KeyTextMustBe64HexDigits)
{
    // One digit short, one too many, none, and the right length with a tail that is not
    // hexadecimal.
    const QStringList texts = {kTestKeyHex.left(63), QString(kTestKeyHex + u'0'), QString(),
                               QString(kTestKeyHex.left(62) + QStringLiteral("zz"))};
    for (const QString& text : texts) {
        // A bad key text also drops the good key set before it; hasKey would otherwise stay true
        // from SetUp.
        RequestCodec::setCodecKey(text);
        EXPECT_FALSE(RequestCodec::hasKey()) << text.toStdString();
        EXPECT_FALSE(RequestCodec::decryptApiText(QString::fromLatin1(kVectors[0].codecText)));
    }
    // With a base URL in place, the missing key is the one thing buildApiUrl can complain about
    // below.
    ApiHelper::setBaseURL(QStringLiteral("http://127.0.0.1:1"));
    // Gives an empty string when nothing is thrown, so a call that wrongly succeeds fails the
    // comparison.
    const auto messageOf = [](auto&& f) {
        try {
            f();
        } catch (const AccountError& error) {
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(messageOf([] { ApiHelper::buildApiUrl(QStringLiteral("config")); }), u"E4301");
    EXPECT_EQ(messageOf([] { RequestCodec::encryptRequestParams({{"a", 1}}); }), u"E4302");
    EXPECT_EQ(messageOf([] { RequestCodec::decodeApiResponse({{"status", 1}}); }), u"E4303");
    // Now the other way round: the key is valid again and the base URL is missing, which gives a
    // different message. It also leaves the shared state clean for later tests.
    ApiHelper::clearBaseURL();
    RequestCodec::setCodecKey(kTestKeyHex);
    EXPECT_EQ(messageOf([] { ApiHelper::buildApiUrl(QStringLiteral("config")); }),
              u"ApiHelper not initialized with baseURL");
}

TEST_F(RequestCodecTest, RequestParamsTravelAsCompactJson)
{
    const Json params = {{"token", "t"}, {"safeVersion", "3.0"}, {"id", 7}, {"name", "名前"}};
    const Json body = RequestCodec::encryptRequestParams(params);
    ASSERT_EQ(body.size(), 1u);
    const auto plain = RequestCodec::decryptApiText(QString::fromStdString(body["data"].get<std::string>()));
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, QString::fromUtf8(R"({"token":"t","safeVersion":"3.0","id":7,"name":"名前"})"));
}

TEST_F(RequestCodecTest, DecodesAnswers)
{
    const std::string sealed = kVectors[1].codecText; // {"status":1,"msg":"你好","token":"t-1"}
    struct Case {
        const char* name;
        Json answer;
        Json expected;
    };
    // Decrypted members are merged into the answer and "data" goes away; text that cannot be
    // decrypted replaces the whole answer by status 0 and "error", even if the outer status was 1.
    // An outer status beats the inner one, but the inner msg beats the outer. 4294967297 is 2^32 +
    // 1, which would become 1 if cut to 32 bits, and 1.5 would become 1 if truncated; both must
    // give 0, since 1 means success. The last case has no status on either side and gets none.
    const Case cases[] = {
        {"text status becomes the integer", {{"status", "1"}, {"data", sealed}},
         {{"status", 1}, {"msg", "你好"}, {"token", "t-1"}}},
        {"non-numeric status becomes 0", {{"status", "ok"}, {"data", sealed}},
         {{"status", 0}, {"msg", "你好"}, {"token", "t-1"}}},
        {"a status past int is no 1", {{"status", 4294967297LL}, {"data", sealed}},
         {{"status", 0}, {"msg", "你好"}, {"token", "t-1"}}},
        {"a fractional status is no 1", {{"status", 1.5}, {"data", sealed}},
         {{"status", 0}, {"msg", "你好"}, {"token", "t-1"}}},
        {"a whole real status is one", {{"status", 1.0}, {"data", sealed}},
         {{"status", 1}, {"msg", "你好"}, {"token", "t-1"}}},
        {"outer status wins", {{"status", 5}, {"msg", "outer"}, {"data", sealed}},
         {{"status", 5}, {"msg", "你好"}, {"token", "t-1"}}},
        {"null status keeps the inner one", {{"status", nullptr}, {"data", sealed}},
         {{"status", 1}, {"msg", "你好"}, {"token", "t-1"}}},
        {"data null text stays as it is", {{"status", 1}, {"msg", "m"}, {"data", "null"}},
         {{"status", 1}, {"msg", "m"}, {"data", "null"}}},
        {"only msg gets status 0", {{"msg", "m"}}, {{"msg", "m"}, {"status", 0}}},
        {"data object is not decrypted", {{"data", {{"a", 1}}}}, {{"data", {{"a", 1}}}, {"status", 0}}},
        {"other key gives error", {{"status", 1}, {"data", kOtherKeyText}}, {{"status", 0}, {"msg", "error"}}},
        {"garbage gives error", {{"status", 1}, {"data", "%%%"}}, {{"status", 0}, {"msg", "error"}}},
        {"a byte that is not UTF-8 reads as U+FFFD", {{"data", kNotUtf8Text}}, {{"msg", "a\uFFFDb"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequestCodec::decodeApiResponse(c.answer), c.expected) << c.name;
}

TEST(HiddenTextTest, RevealsWhatTheBuildHid)
{
    // Computed with Python: key = 0011223344556677 XOR 3a71c40e9d52b86f.
    const QByteArray key = HiddenText::buildKey(QStringLiteral("0011223344556677"),
                                                QByteArray::fromHex("3a71c40e9d52b86f"));
    // The two halves are combined byte by byte, for example 11 XOR 71 = 60 in the second place.
    EXPECT_EQ(key.toHex(), "3a60e63dd907de18");
    // The text is 15 bytes in UTF-8, the check mark taking 3, so its base64 is exactly 20
    // characters. This is the standard alphabet with "+" and "/", unlike the URL-safe one of the
    // codec.
    EXPECT_EQ(HiddenText::decode(QStringLiteral("UgmCWbxp/vqm88ZJvH+q"), key), QStringLiteral("hidden ✓ text"));
    EXPECT_EQ(HiddenText::encode(QStringLiteral("hidden ✓ text"), key), QStringLiteral("UgmCWbxp/vqm88ZJvH+q"));
    // 14 digits are 7 bytes against 8 in the other half; unequal halves give no key.
    EXPECT_TRUE(HiddenText::buildKey(QStringLiteral("00112233445566"), QByteArray(8, 'x')).isEmpty());

    // The build scrambled its settings in CMake; the app reveals them.
    EXPECT_EQ(HiddenText::codecKeyText(), QStringLiteral(VANTOREL_EXPECTED_CODEC_KEY));
    EXPECT_EQ(HiddenText::bootstrapSources().join(u','), QStringLiteral(VANTOREL_EXPECTED_SOURCES));
    EXPECT_EQ(BuildSecrets::hiddenBootstrapSources().size(), 256);
    EXPECT_EQ(BuildSecrets::hiddenCodecKey().size(), 88);
}

} // namespace
} // namespace vantorel
