// The order record and the readers shared by the records the account service
// answers: what each member reads as, what makes a record unreadable, the
// time of a record, and the short trade number and the record date.
#include "account/AccountRecordError.h"
#include "account/AnswerRecords.h"
#include "account/PanelOrder.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Passed in as "now" in place of the clock, so that a fallback to the current time can be compared
// exactly.
const QDateTime kNow = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5));

Json parse(const char* text)
{
    return Json::parse(text);
}

TEST(PanelOrder, ReadsEveryMemberByItsRule)
{
    struct Case {
        const char* json;
        double divisor;
        QString tradeNo, planName, period;
        double amount;
        OrderStatus status;
    } cases[] = {
        { R"({"trade_no":"T1","plan":{"name":"Pro"},"period":"month_price","total_amount":1200,"status":3})", 100,
            u"T1"_s, u"Pro"_s, u"month_price"_s, 12.0, OrderStatus::completed },
        // Whole-unit panels show the amount as sent.
        { R"({"trade_no":"T1","total_amount":1200,"status":0})", 1, u"T1"_s, u"-"_s, u"-"_s, 1200.0, OrderStatus::pending },
        // Nothing is required; numbers turn into their text form.
        { R"({})", 100, u"-"_s, u"-"_s, u"-"_s, 0.0, OrderStatus::unknown },
        { R"({"trade_no":20240307,"plan":{"name":7},"period":null,"total_amount":null})", 100, u"20240307"_s, u"7"_s,
            u"-"_s, 0.0, OrderStatus::unknown },
        // A plan that is no object, or one without a name, gives "-".
        { R"({"plan":"Pro"})", 100, u"-"_s, u"-"_s, u"-"_s, 0.0, OrderStatus::unknown },
        { R"({"plan":{"id":1}})", 100, u"-"_s, u"-"_s, u"-"_s, 0.0, OrderStatus::unknown },
        { R"({"total_amount":99.5,"status":4.0})", 100, u"-"_s, u"-"_s, u"-"_s, 0.995, OrderStatus::discounted },
    };
    for (const Case& c : cases) {
        const PanelOrder order = orderFromJson(parse(c.json), c.divisor, kNow);
        EXPECT_EQ(order.tradeNo, c.tradeNo) << c.json;
        EXPECT_EQ(order.planName, c.planName) << c.json;
        EXPECT_EQ(order.period, c.period) << c.json;
        // Allows a few units in the last place, since 99.5 / 100 need not have exactly the bits of
        // the literal 0.995.
        EXPECT_DOUBLE_EQ(order.amount, c.amount) << c.json;
        EXPECT_EQ(order.status, c.status) << c.json;
    }
}

// 4.0 equals 4 and matches, but 3.5 is not cut to 3, and neither the text "4" nor true is
// converted. A code outside 0 to 4 gives unknown, not an exception, so a status nobody knows
// leaves the rest of the order readable.
TEST(PanelOrder, StatusCodesMatchNumbersOnly)
{
    struct Case {
        const char* json;
        OrderStatus status;
    } cases[] = {
        { "0", OrderStatus::pending }, { "1", OrderStatus::processing }, { "2", OrderStatus::cancelled },
        { "3", OrderStatus::completed }, { "4", OrderStatus::discounted }, { "4.0", OrderStatus::discounted },
        { "\"4\"", OrderStatus::unknown }, { "5", OrderStatus::unknown }, { "-1", OrderStatus::unknown },
        { "3.5", OrderStatus::unknown }, { "true", OrderStatus::unknown }, { "null", OrderStatus::unknown },
    };
    for (const Case& c : cases)
        EXPECT_EQ(orderStatusFromCode(parse(c.json)), c.status) << c.json;
}

// A missing amount reads as 0.0, but one of the wrong kind throws, even the text "1200". The last
// two inputs are valid JSON yet no objects.
TEST(PanelOrder, AWrongKindMakesTheOrderUnreadable)
{
    for (const char* json : { R"({"total_amount":"1200"})", R"({"total_amount":true})", R"([1,2])", R"("order")" })
        EXPECT_THROW(orderFromJson(parse(json), 100, kNow), AccountRecordError) << json;
}

TEST(AnswerRecords, TimeOfARecord)
{
    const Json seconds = parse(R"({"created_at":1709800000})");
    EXPECT_EQ(answerrecord::timeMember(seconds, "created_at", kNow), QDateTime::fromSecsSinceEpoch(1709800000));
    // QDateTime's == compares moments, not time specs, so a UTC result would pass the line above.
    // This check pins the record to local time.
    EXPECT_EQ(answerrecord::timeMember(seconds, "created_at", kNow).timeSpec(), Qt::LocalTime);

    // Text without a zone is read as local time, while the trailing Z in the next case keeps the
    // result in UTC.
    EXPECT_EQ(answerrecord::timeMember(parse(R"({"t":"2024-03-07 12:30:00"})"), "t", kNow),
        QDateTime(QDate(2024, 3, 7), QTime(12, 30)));
    const QDateTime utc = answerrecord::timeMember(parse(R"({"t":"2024-03-07T12:30:00Z"})"), "t", kNow);
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_EQ(utc.time(), QTime(12, 30));
    EXPECT_EQ(answerrecord::timeMember(parse(R"({"t":"2024-03-07"})"), "t", kNow).date(), QDate(2024, 3, 7));

    // Absent, null, a fraction or a text that is no date: now.
    for (const char* json : { R"({})", R"({"t":null})", R"({"t":"soon"})", R"({"t":1709800000.5})", R"({"t":[]})" })
        EXPECT_EQ(answerrecord::timeMember(parse(json), "t", kNow), kNow) << json;
}

TEST(AnswerRecords, MembersOfTheWrongKindThrow)
{
    // Member i shows that a fraction is cut by integerMember() (2) but kept by textMember()
    // ("2.9"); x shows that null takes the caller's default; n and b show that the text "3" is no
    // number and 1 is no boolean.
    const Json json = parse(R"({"n":"3","b":1,"i":2.9,"ok":true,"x":null})");
    EXPECT_THROW(answerrecord::numberMember(json, "n", 0), AccountRecordError);
    EXPECT_THROW(answerrecord::integerMember(json, "n", 0), AccountRecordError);
    EXPECT_THROW(answerrecord::boolMember(json, "b", false), AccountRecordError);
    EXPECT_THROW(answerrecord::requireObject(parse("[]"), u"Ticket"_s), AccountRecordError);
    EXPECT_EQ(answerrecord::integerMember(json, "i", 0), 2);
    EXPECT_TRUE(answerrecord::boolMember(json, "ok", false));
    EXPECT_EQ(answerrecord::integerMember(json, "x", 7), 7);
    EXPECT_EQ(answerrecord::textMember(json, "x", u"-"_s), u"-"_s);
    EXPECT_EQ(answerrecord::textMember(json, "i", u"-"_s), u"2.9"_s);
}

TEST(AnswerRecords, IntegersBeyondRangeMakeTheRecordUnreadable)
{
    // A signed 64-bit integer ends near 9.22e18, so 1e20 lies outside. 18446744073709551615 is
    // 2^64 - 1, which fits only an unsigned one; converted without a range check it would turn
    // into -1.
    for (const char* text : { R"({"n":1e20})", R"({"n":-1e20})", R"({"n":18446744073709551615})" })
        EXPECT_THROW(answerrecord::integerMember(parse(text), "n", 0), AccountRecordError) << text;
    // Fractions are cut toward zero; rounding down would give -3.
    EXPECT_EQ(answerrecord::integerMember(parse(R"({"n":-2.9})"), "n", 0), -2);
    EXPECT_EQ(answerrecord::integerMember(parse(R"({"n":9007199254740992.0})"), "n", 0), 9007199254740992LL);
}

TEST(AnswerRecords, ShortTradeNumberAndDate)
{
    EXPECT_EQ(shortTradeNo(u"202403071234"_s), u"202403071234"_s);
    EXPECT_EQ(shortTradeNo(u"20240307123456789012"_s), u"20240307…9012"_s);
    // 12 characters stay whole, and 13 are already shortened to the first 8 and the last 4:
    // "20240307" and "2345" remain, and the "1" between them gives way to the ellipsis.
    EXPECT_EQ(shortTradeNo(u"2024030712345"_s), u"20240307…2345"_s);
    EXPECT_EQ(shortTradeNo(QString()), QString());
    EXPECT_EQ(formatOrderDate(QDateTime(QDate(2024, 3, 7), QTime(23, 59))), u"2024/03/07"_s);
}

} // namespace
