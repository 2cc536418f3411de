// The readers of the account service's ticket records: what each member
// becomes, what an absent one defaults to, and which kinds make the whole
// record unreadable.
#include "account/AccountRecordError.h"
#include "account/SupportTicket.h"
#include "pages/panel/tickets/TicketListModel.h"
#include "pages/panel/tickets/TicketMessageListModel.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(TicketRecords, MembersAndDefaults)
{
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
    EXPECT_EQ(full.id, 7);
    EXPECT_EQ(full.subject, u"12"_s);
    EXPECT_FALSE(full.isOpen());
    EXPECT_TRUE(full.waitsForStaff());
    EXPECT_EQ(full.createdAt, QDateTime::fromSecsSinceEpoch(0));
    ASSERT_EQ(full.messages.size(), 3);
    EXPECT_TRUE(full.messages[0].mine);
    EXPECT_FALSE(full.messages[1].mine);
    EXPECT_EQ(TicketMessageListModel::formatMessageTime(full.messages[0]), u"07-03 09:05"_s);
    // A time with a zone is held in UTC: it shows as sent.
    EXPECT_EQ(TicketMessageListModel::formatMessageTime(full.messages[1]), u"07-03 09:05"_s);
    EXPECT_EQ(TicketMessageListModel::formatMessageTime(full.messages[2]), u"07-03 01:05"_s);
    EXPECT_EQ(TicketListModel::formatTicketDate(full), QDateTime::fromSecsSinceEpoch(0).toString(u"yyyy/MM/dd"_s));

    // A message member that is not a list gives no messages; an unparsable text is now.
    const SupportTicket odd = ticketFromJson(Json::parse(R"({"message": "none", "created_at": "soon"})"));
    EXPECT_TRUE(odd.messages.isEmpty());
    EXPECT_GE(odd.createdAt, before);
}

TEST(TicketRecords, WrongKindsMakeTheTicketUnreadable)
{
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
