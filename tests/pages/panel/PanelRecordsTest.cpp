// The readers of the account service's ticket, invite and commission records
// (what each member becomes, what an absent one defaults to, which kinds make
// the whole record unreadable) and the invites page's small rules.
#include "account/AccountRecordError.h"
#include "account/AnswerRecords.h"
#include "account/CommissionLog.h"
#include "account/InviteOverview.h"
#include "account/SupportTicket.h"
#include "pages/panel/invites/CommissionLogListModel.h"
#include "pages/panel/invites/InviteHelpers.h"
#include "pages/panel/tickets/TicketListModel.h"
#include "pages/panel/tickets/TicketMessageListModel.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Hands small JSON texts to the record readers and compares what comes back, then checks the
// helpers that format and parse values for the invites page. The functions are called directly,
// with no page or server. A reader either returns a complete record, with defaults for absent
// members, or throws AccountRecordError; it does not return half a record. Amounts arrive in
// hundredths and leave in whole units, so 1250 becomes 12.5. Rules with many inputs are written as
// tables of input and expected result.
TEST(TicketRecords, MembersAndDefaults)
{
    // One second early, so that a time cut to whole seconds still counts as not before the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const SupportTicket empty = ticketFromJson(Json::object());
    EXPECT_EQ(empty.id, 0);
    EXPECT_TRUE(empty.subject.isEmpty());
    EXPECT_TRUE(empty.isOpen());
    EXPECT_FALSE(empty.waitsForStaff());
    EXPECT_GE(empty.createdAt, before) << "an absent time is now";
    EXPECT_TRUE(empty.messages.isEmpty());

    const SupportTicket full = ticketFromJson(Json::parse(R"({"id": 7.9, "subject": 12, "status": 2,
        "reply_status": 1, "level": 3, "created_at": 0, "message": [
        {"id": 1, "user_id": 4, "message": "hi", "created_at": "2024-07-03T09:05:00", "is_me": true},
        {"message": "hello", "created_at": "2024-07-03T09:05:00Z"},
        {"message": "later", "created_at": "2024-07-03T09:05:00+08:00"}]})"));
    // A fraction is cut, not rounded: 7.9 gives 7.
    EXPECT_EQ(full.id, 7);
    // Text members are more lenient than numeric ones: the number 12 becomes "12", while an id of
    // "7" is refused in the next test.
    EXPECT_EQ(full.subject, u"12"_s);
    EXPECT_FALSE(full.isOpen());
    EXPECT_TRUE(full.waitsForStaff());
    // A zero is a real time, the start of the epoch, and not treated as absent.
    EXPECT_EQ(full.createdAt, QDateTime::fromSecsSinceEpoch(0));
    // Stops the test here when the count is wrong, since the lines below index into the list.
    ASSERT_EQ(full.messages.size(), 3);
    EXPECT_TRUE(full.messages[0].mine);
    EXPECT_FALSE(full.messages[1].mine);
    // A time without a zone is taken as local and shows unchanged.
    EXPECT_EQ(TicketMessageListModel::formatMessageTime(full.messages[0]), u"07-03 09:05"_s);
    // A time with a zone is held in UTC: it shows as sent.
    EXPECT_EQ(TicketMessageListModel::formatMessageTime(full.messages[1]), u"07-03 09:05"_s);
    // 09:05 at +08:00 is 01:05 in UTC, and the message shows the UTC time.
    EXPECT_EQ(TicketMessageListModel::formatMessageTime(full.messages[2]), u"07-03 01:05"_s);
    // Seconds, unlike texts with a zone, give a local time, so the expected date is built the same
    // way and holds in any time zone.
    EXPECT_EQ(TicketListModel::formatTicketDate(full), QDateTime::fromSecsSinceEpoch(0).toString(u"yyyy/MM/dd"_s));

    // A message member that is not a list gives no messages; an unparsable text is now.
    const SupportTicket odd = ticketFromJson(Json::parse(R"({"message": "none", "created_at": "soon"})"));
    EXPECT_TRUE(odd.messages.isEmpty());
    EXPECT_GE(odd.createdAt, before);
}

TEST(TicketRecords, WrongKindsMakeTheTicketUnreadable)
{
    // One bad message spoils the whole ticket. A "message" that is no list at all is merely
    // ignored, but a list holding a 1 in place of an object is refused.
    const char* cases[] = {
        R"({"id": "7"})",
        R"({"status": "0"})",
        R"({"reply_status": true})",
        R"({"level": "high"})",
        R"({"message": [1]})",
        R"({"message": [{"is_me": 1}]})",
        R"({"message": [{"id": "1"}]})",
        R"({"message": [{"user_id": "2"}]})",
        R"([1, 2])",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ticketFromJson(Json::parse(text)), AccountRecordError);
    }
}

TEST(TicketRecords, BadgeStates)
{
    struct Case {
        qint64 status;
        qint64 replyStatus;
        TicketListModel::State state;
    };
    // The status is looked at first: 2 is closed even with a reply status of 1, and so is -1. For
    // an open ticket, 1 waits for the staff, while 0 and 2 wait for the user.
    const Case cases[] = {
        { 0, 1, TicketListModel::State::WaitingStaff },
        { 0, 0, TicketListModel::State::WaitingUser },
        { 0, 2, TicketListModel::State::WaitingUser },
        { 2, 1, TicketListModel::State::Closed },
        { -1, 0, TicketListModel::State::Closed },
    };
    for (const Case& c : cases) {
        SupportTicket ticket;
        ticket.status = c.status;
        ticket.replyStatus = c.replyStatus;
        EXPECT_EQ(TicketListModel::stateOf(ticket), c.state) << c.status << " " << c.replyStatus;
    }
}

} // namespace

namespace {

TEST(InviteRecords, CodesAndAmounts)
{
    const InviteOverview overview = inviteCodeFromJson(Json::parse(R"({"status": 1, "code": "LEAD",
        "codes": [{"code": "A1"}, "B2", null, "", {"code": ""}, {"other": 1}, 7, {"code": "LEAD"}],
        "invite_users": 3.9, "invite_commission_rate": 12.5, "invite_uncheck_commission_balance": 300,
        "invite_get_amount": 1250, "invite_commission_balance": null})"));
    // Entries may be objects or plain values, so the 7 becomes "7". The null, the empty texts and
    // the object without a code drop out, and LEAD keeps its place at the end of the list.
    EXPECT_EQ(overview.codes, (QStringList { u"A1"_s, u"B2"_s, u"7"_s, u"LEAD"_s }))
        << "a listed code is not put first again";
    EXPECT_EQ(overview.invitedUsers, 3);
    EXPECT_DOUBLE_EQ(overview.commissionRate, 12.5);
    // The amounts are divided by 100, 300 giving 3, while the rate above is already a percentage
    // and stays 12.5.
    EXPECT_DOUBLE_EQ(overview.pendingCommission, 3);
    EXPECT_DOUBLE_EQ(overview.totalCommission, 12.5);
    // A null counts as absent and gives 0; the text "3" in the loop below throws.
    EXPECT_DOUBLE_EQ(overview.commissionBalance, 0);

    const InviteOverview single = inviteCodeFromJson(Json::parse(R"({"code": "ONLY", "codes": "A1"})"));
    // A "codes" member that is not a list adds nothing, so the single code is all that remains.
    EXPECT_EQ(single.codes, QStringList { u"ONLY"_s });

    for (const char* key : { "invite_users", "invite_commission_rate", "invite_uncheck_commission_balance",
             "invite_get_amount", "invite_commission_balance" }) {
        SCOPED_TRACE(key);
        EXPECT_THROW(inviteCodeFromJson(Json { { key, "3" } }), AccountRecordError);
    }
}

TEST(InviteRecords, CommissionLogs)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const CommissionLog plain = commissionLogFromJson(Json::object());
    EXPECT_EQ(plain.tradeNo, u"-"_s);
    EXPECT_EQ(plain.orderAmount, 0);
    EXPECT_GE(plain.createdAt, before);

    const CommissionLog full = commissionLogFromJson(Json::parse(
        R"({"trade_no": 20240501123456789, "order_amount": 1000, "get_amount": 125, "created_at": "2024-05-01 10:00:00"})"));
    // The number must be read as an integer. It lies above 2^53, where a double cannot hold each
    // whole number, and a detour through one would change the last digits.
    EXPECT_EQ(full.tradeNo, u"20240501123456789"_s);
    // Keeps the first eight and the last four characters. The 12 characters of the later case
    // would lose nothing by it, so they stay whole.
    EXPECT_EQ(shortTradeNo(full.tradeNo), u"20240501…6789"_s);
    EXPECT_DOUBLE_EQ(full.orderAmount, 10);
    EXPECT_DOUBLE_EQ(full.commissionAmount, 1.25);
    EXPECT_EQ(CommissionLogListModel::formatLogDate(full.createdAt), u"2024/05/01"_s);
    EXPECT_EQ(shortTradeNo(u"202405011234"_s), u"202405011234"_s);

    const CommissionLog seconds = commissionLogFromJson(Json { { "created_at", 1714557600 } });
    EXPECT_EQ(seconds.createdAt, QDateTime::fromSecsSinceEpoch(1714557600));
    // A text that cannot be read as a time falls back to now, in contrast to a number out of
    // range, which throws.
    const CommissionLog unreadable = commissionLogFromJson(Json { { "created_at", "yesterday" } });
    EXPECT_EQ(
        CommissionLogListModel::formatLogDate(unreadable.createdAt), QDate::currentDate().toString(u"yyyy/MM/dd"_s));

    // The limit is 8'640'000'000'000 seconds, or 100'000'000 days, either side of the epoch. One
    // second more throws in both directions, and the check after the loop shows that the limit
    // itself is accepted.
    for (const Json& bad : { Json { { "order_amount", "10" } }, Json { { "get_amount", true } },
             Json { { "created_at", 8'640'000'000'001LL } }, Json { { "created_at", -8'640'000'000'001LL } },
             Json::array() }) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(commissionLogFromJson(bad), AccountRecordError);
    }
    EXPECT_NO_THROW(commissionLogFromJson(Json { { "created_at", 8'640'000'000'000LL } }));
}

TEST(InviteRules, WithdrawMethods)
{
    struct Case {
        const char* json;
        std::optional<QStringList> methods;
    };
    // No value and an empty list are different results: ",," is a setting that names no method,
    // while "" or a wrong kind is no setting. Texts are split at commas and trimmed with empty
    // parts dropped, so " A, B ,, C " gives A, B and C.
    const Case cases[] = {
        { R"(["USDT", "PayPal"])", QStringList { u"USDT"_s, u"PayPal"_s } },
        { R"([1, "B"])", QStringList { u"1"_s, u"B"_s } },
        { R"(" A, B ,, C ")", QStringList { u"A"_s, u"B"_s, u"C"_s } },
        { R"(",,")", QStringList {} },
        { R"("")", std::nullopt },
        { "null", std::nullopt },
        { "12", std::nullopt },
        { "{}", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(withdrawMethodsOf(Json::parse(c.json)), c.methods);
    }
}

TEST(InviteRules, InviteLinkBase)
{
    struct Case {
        std::optional<QString> inviteUrl;
        std::optional<QString> website;
        std::optional<QString> base;
    };
    // A filled invite address wins over the website, and loses one trailing slash only, so "i//"
    // becomes "i/". A website is brought to https, even from http, before the register path is
    // added. Blank texts count as absent.
    const Case cases[] = {
        { u"https://a.example/#/register?code=/"_s, u"https://w.example"_s, u"https://a.example/#/register?code="_s },
        { u"https://a.example/i//"_s, std::nullopt, u"https://a.example/i/"_s },
        { u""_s, u"w.example/"_s, u"https://w.example/#/register?code="_s },
        { std::nullopt, u"http://w.example"_s, u"https://w.example/#/register?code="_s },
        { std::nullopt, u"  "_s, std::nullopt },
        { std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        PanelAppConfig config;
        config.inviteUrl = c.inviteUrl;
        config.website = c.website;
        EXPECT_EQ(inviteLinkBaseOf(config), c.base) << c.inviteUrl.value_or(u"-"_s).toStdString();
    }
    EXPECT_EQ(inviteLink(u"https://a.example/r?c="_s, u"X1"_s), u"https://a.example/r?c=X1"_s);
    // With either half missing the link is empty, so no link without its code can be handed out.
    EXPECT_TRUE(inviteLink(QString(), u"X1"_s).isEmpty());
    EXPECT_TRUE(inviteLink(u"https://a.example/r?c="_s, QString()).isEmpty());
}

TEST(InviteRules, AmountsRatesAndTransferEntries)
{
    EXPECT_EQ(formatAmount(u"¥"_s, 12.5), u"¥12.50"_s);
    EXPECT_EQ(formatAmount(u"$"_s, 0), u"$0.00"_s);
    // A half rounds up, giving 13; rounding to the nearest even number would give 12.
    EXPECT_EQ(formatRate(12.5), u"13%"_s);
    EXPECT_EQ(formatRate(12.4), u"12%"_s);
    EXPECT_EQ(formatRate(0), u"0%"_s);

    struct Case {
        const char* text;
        std::optional<double> amount;
    };
    // The parser only decides whether the text is a finite number. It does not judge the range, so
    // -5 and 0 pass through to the caller. "nan", "inf" and the overflowing 1e400 are refused, and
    // so is a decimal comma.
    const Case cases[] = {
        { "10", 10.0 },
        { " 12.50 ", 12.5 },
        { "0.5", 0.5 },
        { "-5", -5.0 },
        { "0", 0.0 },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "-inf", std::nullopt },
        { "1e400", std::nullopt },
        { "1,5", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Exact comparison is sound here because 12.5 and 0.5 have exact binary forms.
        EXPECT_EQ(parseTransferAmount(QString::fromLatin1(c.text)), c.amount);
    }
}

} // namespace
