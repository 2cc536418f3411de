// The support ticket pages against the account service stand-in, driven with
// real clicks and keys: the list and its states, the new-ticket form, and a
// ticket's conversation with replies and the confirmed close.
#include "MarkupTrap.h"
#include "PanelRouteFixture.h"

#include "pages/panel/tickets/NewTicketModel.h"
#include "pages/panel/tickets/TicketDetailModel.h"
#include "pages/panel/tickets/TicketRoutes.h"
#include "pages/panel/tickets/TicketsModel.h"

#include "l10n/AppLocalizations.h"

#include <QColor>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using ServerMode = standin::AccountServer::Mode;
using Json = standin::AccountServer::Json;

namespace {

l10n::AppLocalizations tx()
{
    return l10n::AppLocalizations::current();
}

// The pages run on a real route stack here, so tests can push a form or a conversation over the
// list and go back. That makes the effects between pages testable, such as a reload of the list
// after a ticket was saved.
class TicketPages : public PanelRouteTest {
protected:
    TicketsModel* list() const { return m_list; }
    // Returns once loading has ended, successfully or not, so the failure tests can use it too. It
    // also takes the model pointer anew, because a test may show the list more than once.
    void showList()
    {
        showPage(ticketsPageSource());
        m_list = topModel<TicketsModel>();
        ASSERT_TRUE(m_list);
        VT_WAIT_FOR(!m_list->loading());
    }
    // The cards' subjects, badges and dot colours, in list order.
    QStringList column(const char* name, const char* property = "text") const
    {
        // Reads any property as text. Colours come out as colour names, which the tests turn back
        // into QColor before comparing.
        QStringList values;
        for (QQuickItem* item : itemsBelow(inTop(u"ticketList"_s))) {
            if (item->objectName() == QLatin1String(name))
                values.append(item->property(property).toString());
        }
        return values;
    }
    // Finds the card through its subject label, with row counted from 0 in list order, and clicks
    // on that label. It returns when the conversation is on the stack and the transition is over,
    // so later clicks meet a page at rest.
    void openTicket(int row)
    {
        QList<QQuickItem*> cards;
        for (QQuickItem* item : itemsBelow(inTop(u"ticketList"_s))) {
            if (item->objectName() == u"subject"_s)
                cards.append(item);
        }
        ASSERT_GT(cards.size(), row);
        m_scene->click(cards.at(row));
        VT_WAIT_FOR(depth() == 2 && settled());
    }
    // The is_me member is present for the user's own messages and absent for the staff's, so the
    // page has to treat its absence as "not mine". The time is passed through as JSON, which lets
    // a test give seconds or null.
    Json message(const QString& text, bool mine, const Json& at) const
    {
        Json json = { { "id", 1 }, { "user_id", 2 }, { "message", text.toStdString() }, { "created_at", at } };
        if (mine)
            json["is_me"] = true;
        return json;
    }

    // Belongs to the list page, not to the fixture. It stays useful while another page lies on
    // top, and a test uses it to start a load directly.
    TicketsModel* m_list = nullptr;
};

TEST_F(TicketPages, ListShowsEachTicketsStateWithTheCachedToken)
{
    signIn();
    const QDateTime created(QDate(2024, 3, 7), QTime(8, 0));
    // The two numbers together decide the badge: 0 and 1 wait for the staff, 0 and 0 wait for the
    // user, and 2 is closed whatever the second one says. The time is given in seconds here.
    server().addTicket(u"Cannot connect"_s, 0, 1, Json(created.toSecsSinceEpoch()));
    server().addTicket(u"Slow nodes"_s, 0, 0, Json("2024-03-08T10:00:00"));
    // Creation times also arrive as ISO text, and a text that is no date falls back to today's
    // date.
    server().addTicket(u"Refund"_s, 2, 1, Json("not a date"));
    showList();

    // Compares the whole parameter object, so an extra parameter would fail the test as well as a
    // missing one.
    EXPECT_EQ(lastParams(u"ticket"_s), (Json { { "token", m_token.toStdString() }, { "safeVersion", "3.0" } }));
    EXPECT_EQ(column("subject"), (QStringList { u"Cannot connect"_s, u"Slow nodes"_s, u"Refund"_s }));
    EXPECT_EQ(column("badge"),
        (QStringList {
            tx().panelTicketWaitingStaff(), tx().panelTicketWaitingUser(), tx().panelTicketStatusClosed() }));
    const QStringList dates = column("date");
    EXPECT_EQ(dates.value(0), u"2024/03/07"_s);
    EXPECT_EQ(dates.value(1), u"2024/03/08"_s);
    EXPECT_EQ(dates.value(2), QDate::currentDate().toString(u"yyyy/MM/dd"_s));
    // The dot tells open from closed, so the first two share a colour. The badge tells who has to
    // act next, so among those two its amber belongs to the first alone.
    const QStringList dots = column("statusDot", "color");
    EXPECT_EQ(QColor(dots.value(0)), QColor(u"#10B981"_s));
    EXPECT_EQ(QColor(dots.value(1)), QColor(u"#10B981"_s));
    EXPECT_NE(QColor(dots.value(2)), QColor(u"#10B981"_s));
    const QStringList badgeColours = column("badge", "color");
    EXPECT_EQ(QColor(badgeColours.value(0)), QColor(u"#F59E0B"_s));
    EXPECT_NE(QColor(badgeColours.value(1)), QColor(u"#F59E0B"_s));
}

TEST_F(TicketPages, FailedLoadsShowTheirTextWithRetry)
{
    // Each case arranges one kind of broken answer and names the text it must produce. The
    // functions run inside the loop, after the clearing, so a case does not inherit the behaviour
    // of the one before.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString error;
    };
    // The malformed tickets stay at the stand-in: they come last.
    const Case cases[] = {
        { "status 0 without msg",
            [this] {
                // Without a message from the service the page uses its own general text. The next
                // case has a message, and that is shown as it is.
                server().setBehaviour(u"ticket"_s, { ServerMode::Refusal, 0, {}, 1 });
            },
            tx().panelTicketLoadFailed() },
        { "status 0 with msg",
            [this] {
                server().setBehaviour(u"ticket"_s, { ServerMode::Failure, 0, u"Busy"_s, 1 });
            },
            u"Busy"_s },
        { "answer not JSON",
            [this] {
                server().setBehaviour(u"ticket"_s, { ServerMode::NotJson, 0, {}, 1 });
            },
            tx().panelNetworkError() + u": Answer is not a JSON object"_s },
        { "entry with a text id",
            [this] { server().setTicketMember(server().addTicket(u"Odd"_s), u"id"_s, Json("7")); },
            tx().panelNetworkError() + u": "_s + tx().panelResponseParseFailed() },
        { "message entry not an object",
            [this] {
                // Removes the text id of the previous case. Otherwise that ticket would still fail
                // first and the broken message entry would not be what is tested.
                server().clearTicketMembers();
                server().setTicketMember(server().addTicket(u"Odd"_s), u"message"_s, Json::array({ 1 }));
            },
            tx().panelNetworkError() + u": "_s + tx().panelResponseParseFailed() },
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearBehaviours();
        c.arrange();
        showList();
        EXPECT_TRUE(visibleIn(u"errorView"_s));
        EXPECT_EQ(list()->errorText(), c.error);
        EXPECT_FALSE(visibleIn(u"ticketList"_s));
    }
    // Retry once the stand-in answers well again.
    server().clearTicketMembers();
    clickIn(u"retryButton"_s);
    VT_WAIT_FOR(!list()->loading() && visibleIn(u"ticketList"_s));
    EXPECT_FALSE(visibleIn(u"errorView"_s));
    // Two tickets were added by the last two cases. With their altered members cleared both are
    // readable again, hence the subject twice.
    EXPECT_EQ(column("subject"), (QStringList { u"Odd"_s, u"Odd"_s }));
}

// A successful answer whose data is an object or null is neither an empty list nor an error: the
// tickets already shown stay, and no error text appears.
TEST_F(TicketPages, DataThatIsNoListKeepsTheList)
{
    signIn();
    server().addTicket(u"Kept"_s);
    showList();
    ASSERT_EQ(column("subject"), QStringList { u"Kept"_s });

    for (const Json& data : { Json::object(), Json() }) {
        server().setAnswerMember(u"ticket"_s, u"data"_s, data);
        list()->fetchTickets();
        VT_WAIT_FOR(!list()->loading());
        EXPECT_EQ(column("subject"), QStringList { u"Kept"_s });
        EXPECT_TRUE(list()->errorText().isEmpty());
    }
}

TEST_F(TicketPages, WithoutCachedDataTheEmptyTokenIsSentAndTheEmptyViewOffersANewTicket)
{
    showList();
    // The null default separates the two possibilities: a missing parameter would give null, while
    // an empty token that was really sent gives an empty string.
    EXPECT_EQ(lastParams(u"ticket"_s).value("token", Json()), Json(""));
    // The stand-in refuses an unknown token with a msg.
    EXPECT_EQ(list()->errorText(), u"User information error"_s);

    // Signing in and showing the list again gives an accepted token and no tickets, which is the
    // condition for the empty view.
    signIn();
    showList();
    EXPECT_TRUE(visibleIn(u"emptyView"_s));
    clickIn(u"emptyNewTicketButton"_s);
    VT_WAIT_FOR(depth() == 2 && settled());
    EXPECT_EQ(top()->objectName(), u"NewTicketPage"_s);
}

TEST_F(TicketPages, OnlyTheNewestLoadAppliesAndEndsTheSpinner)
{
    signIn();
    server().addTicket(u"First"_s);
    showList();
    // Refresh is inert while a load runs.
    server().setBehaviour(u"ticket"_s, { ServerMode::Normal, 700, {}, 1 });
    const int initial = heard(u"ticket"_s);
    clickIn(u"refreshButton"_s);
    ASSERT_TRUE(list()->loading());
    // The delay must be used up by this request, and the ticket added below must come after it, so
    // the slow answer holds one ticket and the quick one holds two.
    VT_WAIT_FOR(heard(u"ticket"_s) == initial + 1);
    const int sentBefore = requestsSent();
    clickIn(u"refreshButton"_s);
    EXPECT_EQ(requestsSent(), sentBefore);

    // A load the conversation page starts overlaps; its answer comes first.
    server().addTicket(u"Second"_s);
    list()->fetchTickets();
    VT_WAIT_FOR(column("subject").size() == 2);
    EXPECT_FALSE(list()->loading());
    // The slow older answer (one ticket) arrives later and changes nothing.
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(heard(u"ticket"_s), initial + 2);
    EXPECT_EQ(column("subject"), (QStringList { u"First"_s, u"Second"_s }));
}

TEST_F(TicketPages, NewTicketChecksSendsOnceAndGoesBackToTheReloadedList)
{
    signIn();
    showList();
    clickIn(u"newTicketButton"_s);
    VT_WAIT_FOR(depth() == 2 && settled());
    auto* form = topModel<NewTicketModel>();
    ASSERT_TRUE(form);

    // The subject is checked first, and spaces alone count as empty. Both attempts stop before a
    // request is made.
    clickIn(u"submitButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelTicketSubjectEmpty()));
    dismissToasts();
    typeInto(u"subjectField"_s, u"   "_s);
    typeInto(u"messageField"_s, u"Help"_s);
    clickIn(u"submitButton"_s);
    VT_WAIT_FOR(toastShown(tx().panelTicketSubjectEmpty()));
    dismissToasts();
    EXPECT_EQ(heard(u"ticketSave"_s), 0);

    // Enter ends the subject without a line; in the description it adds one.
    typeInto(u"subjectField"_s, u"Nodes down \n"_s);
    // Typing adds to what the field holds, so the three spaces from before are still in front. The
    // model keeps the text exactly as typed, and trimming happens when it is sent.
    EXPECT_EQ(form->subject(), u"   Nodes down "_s);
    typeInto(u"messageField"_s, u"\nsince noon  "_s);
    EXPECT_EQ(form->message(), u"Help\nsince noon  "_s);
    clickIn(u"level3"_s);
    EXPECT_EQ(form->level(), 3);

    // The delay keeps the form busy while the extra clicks arrive. The double click and the single
    // one all fall on the same button, and one save is expected.
    server().setBehaviour(u"ticketSave"_s, { ServerMode::Normal, 300, {}, 1 });
    QQuickItem* submit = inTop(u"submitButton"_s);
    QTest::mouseDClick(&m_scene->window, Qt::LeftButton, {}, PageScene::centreOf(submit));
    m_scene->click(submit);
    EXPECT_TRUE(form->submitting());
    VT_WAIT_FOR(depth() == 1 && settled());
    EXPECT_EQ(heard(u"ticketSave"_s), 1);
    // The sent values show the trimming: the outer spaces are gone from both texts while the line
    // break inside the message stays. The level goes out as the text "3" although the model holds
    // a number.
    EXPECT_EQ(lastParams(u"ticketSave"_s),
        (Json { { "token", m_token.toStdString() }, { "safeVersion", "3.0" }, { "subject", "Nodes down" },
            { "level", "3" }, { "message", "Help\nsince noon" } }));
    VT_WAIT_FOR(toastShown(tx().panelTicketSubmitSuccess()));
    // The list shows the new ticket without any action by the test, so going back after a
    // successful save must have started a reload.
    VT_WAIT_FOR(column("subject") == QStringList { u"Nodes down"_s });
}

TEST_F(TicketPages, AFailedSubmissionKeepsTheFormAndAClosedFormHearsNothing)
{
    signIn();
    showList();
    clickIn(u"newTicketButton"_s);
    VT_WAIT_FOR(depth() == 2 && settled());
    auto* form = topModel<NewTicketModel>();
    typeInto(u"subjectField"_s, u"Billing"_s);
    typeInto(u"messageField"_s, u"Charged twice"_s);
    server().setBehaviour(u"ticketSave"_s, { ServerMode::Failure, 0, u"Too many open tickets"_s, 1 });
    clickIn(u"submitButton"_s);
    VT_WAIT_FOR(toastShown(u"Too many open tickets"_s));
    VT_WAIT_FOR(!form->submitting());
    EXPECT_EQ(depth(), 2);
    // The level was not touched in this form, so this also shows that the default is 1.
    EXPECT_EQ(lastParams(u"ticketSave"_s).value("level", Json()), Json("1"));
    EXPECT_EQ(form->subject(), u"Billing"_s);
    dismissToasts();

    // Leaving while the request runs: no toast, and the list does not reload.
    // The answer comes well after the page has gone, even on a busy machine.
    server().setBehaviour(u"ticketSave"_s, { ServerMode::Normal, 1500, {}, 1 });
    clickIn(u"submitButton"_s);
    // Taken before going back, so a reload started by the return itself would be noticed.
    const int listLoads = heard(u"ticket"_s);
    clickIn(u"backButton"_s);
    VT_WAIT_FOR(depth() == 1 && settled());
    // Waits for the late answer to be handled. The missing toast and the unchanged count mean
    // something only after that.
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_TRUE(toasts().isEmpty()) << toasts().join(u", "_s).toStdString();
    EXPECT_EQ(heard(u"ticket"_s), listLoads);
}

// Subjects and messages are shown as typed, on the list and in the conversation.
TEST_F(TicketPages, SubjectsAndMessagesShowAsTyped)
{
    signIn();
    MarkupTrap trap;
    server().addTicket(trap.text(u"Subject"_s), 0, 1, Json(),
        { message(trap.text(u"Mine"_s), true, Json()), message(trap.text(u"Staff"_s), false, Json()) });
    showList();
    EXPECT_EQ(column("subject"), QStringList { trap.text(u"Subject"_s) });
    // One hit here is the subject on the card. In the conversation three are expected: the title
    // and the two messages.
    EXPECT_EQ(trap.expectShownAsTyped(inTop(u"ticketList"_s)), 1);
    openTicket(0);
    VT_WAIT_FOR(!topModel<TicketDetailModel>()->refreshing());
    EXPECT_EQ(textOf(u"title"_s), trap.text(u"Subject"_s));
    EXPECT_EQ(trap.expectShownAsTyped(top()), 3);
}

TEST_F(TicketPages, ConversationShowsBothSidesRepliesAndScrollsToTheNewest)
{
    signIn();
    const Json at(QDateTime(QDate(2024, 7, 3), QTime(9, 5)).toSecsSinceEpoch());
    // Eight messages make the conversation taller than its view, which the check for the scroll
    // position needs. The even ones are the user's, the odd ones the staff's.
    QList<Json> messages;
    for (int i = 0; i < 8; ++i)
        messages.append(message(u"Line %1 of a long conversation about the nodes"_s.arg(i), i % 2 == 0, at));
    const qint64 id = server().addTicket(u"Nodes down"_s, 0, 1, Json(), messages);
    showList();
    openTicket(0);
    auto* detail = topModel<TicketDetailModel>();
    ASSERT_TRUE(detail);
    VT_WAIT_FOR(!detail->refreshing());
    // The id is a number at the service but is sent as text.
    EXPECT_EQ(lastParams(u"ticket"_s).value("id", Json()), Json(std::to_string(id)));
    EXPECT_EQ(textOf(u"title"_s), u"Nodes down"_s);
    EXPECT_EQ(textOf(u"stateText"_s), tx().panelTicketStatusOpen());

    QList<QQuickItem*> bubbles;
    QStringList senders, times;
    for (QQuickItem* item : itemsBelow(inTop(u"messageList"_s))) {
        if (item->objectName() == u"bubble"_s)
            bubbles.append(item);
        if (item->objectName() == u"sender"_s)
            senders.append(item->property("text").toString());
        if (item->objectName() == u"time"_s)
            times.append(item->property("text").toString());
    }
    ASSERT_EQ(bubbles.size(), 8);
    EXPECT_EQ(senders.mid(0, 2), (QStringList { tx().panelMe(), tx().panelStaff() }));
    EXPECT_EQ(times.value(0), u"07-03 09:05"_s);
    // For the user's bubble the right edge is measured, for the staff's the left edge, since those
    // are the sides the bubbles are aligned to.
    const double mineX = bubbles[0]->mapToScene({ 0, 0 }).x() + bubbles[0]->width();
    const double staffX = bubbles[1]->mapToScene({ 0, 0 }).x();
    EXPECT_GT(mineX, 600) << "the user's bubble ends at the right";
    EXPECT_LT(staffX, 100) << "the staff's bubble starts at the left";
    QQuickItem* scroller = inTop(u"messageList"_s);
    // The furthest scroll position is the content height less the visible height, with less than a
    // pixel of tolerance. Requiring it to be positive rules out a conversation that fits the view,
    // where position 0 would pass as the end.
    const auto atEnd = [scroller] {
        const double most = scroller->property("contentHeight").toDouble() - scroller->height();
        return most > 0 && std::abs(scroller->property("contentY").toDouble() - most) < 1;
    };
    VT_WAIT_FOR(atEnd());

    // Spaces only: nothing sent, no toast.
    typeInto(u"replyField"_s, u"   "_s);
    const int sentBefore = requestsSent();
    clickIn(u"sendButton"_s);
    EXPECT_EQ(requestsSent(), sentBefore);
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_EQ(heard(u"ticketReply"_s), 0);

    // Enter adds a line; a double tap sends once; the field clears after.
    typeInto(u"replyField"_s, u"Still down\ntoday "_s);
    server().setBehaviour(u"ticketReply"_s, { ServerMode::Normal, 300, {}, 1 });
    QTest::mouseDClick(&m_scene->window, Qt::LeftButton, {}, PageScene::centreOf(inTop(u"sendButton"_s)));
    VT_WAIT_FOR(toastShown(tx().panelTicketReplySuccess()));
    EXPECT_EQ(heard(u"ticketReply"_s), 1);
    EXPECT_EQ(lastParams(u"ticketReply"_s),
        (Json { { "token", m_token.toStdString() }, { "safeVersion", "3.0" }, { "id", std::to_string(id) },
            { "message", "Still down\ntoday" } }));
    // The model and the visible field are checked separately, because a cleared model does not
    // prove that the field followed it.
    EXPECT_TRUE(detail->replyText().isEmpty());
    EXPECT_TRUE(inTop(u"replyField"_s)->property("text").toString().isEmpty());
    // The eight messages and the reply make nine. The reloaded conversation holds one more, so ten
    // shows that the list came from the service and was not merely extended on the page.
    VT_WAIT_FOR(detail->messages()->count() == 10);
    VT_WAIT_FOR(atEnd());
    saveScreenshot(u"ticket-conversation"_s);
}

TEST_F(TicketPages, CloseAsksFirstThenShowsTheTicketClosedEvenWhenTheReloadFails)
{
    signIn();
    server().addTicket(u"Refund"_s, 0, 0, Json(), { message(u"Please refund"_s, true, Json()) });
    showList();
    openTicket(0);
    auto* detail = topModel<TicketDetailModel>();
    VT_WAIT_FOR(!detail->refreshing());

    // Cancel, then a tap beside the dialog: no request.
    clickIn(u"closeTicketButton"_s);
    VT_WAIT_FOR(findItem(m_scene->root.get(), u"cancelButton"_s));
    m_scene->click(findItem(m_scene->root.get(), u"cancelButton"_s));
    VT_WAIT_FOR(!findItem(m_scene->root.get(), u"TicketCloseDialog"_s));
    clickIn(u"closeTicketButton"_s);
    VT_WAIT_FOR(findItem(m_scene->root.get(), u"TicketCloseDialog"_s));
    // This point lies outside the dialog, so the tap dismisses it and counts as a refusal, just
    // like the cancel button.
    QTest::mouseClick(&m_scene->window, Qt::LeftButton, {}, QPoint(20, 600));
    VT_WAIT_FOR(!findItem(m_scene->root.get(), u"TicketCloseDialog"_s));
    EXPECT_EQ(heard(u"ticketClose"_s), 0);

    // Confirmed: both reloads after it fail, the page shows the ticket closed.
    const int listLoads = heard(u"ticket"_s);
    clickIn(u"closeTicketButton"_s);
    VT_WAIT_FOR(findItem(m_scene->root.get(), u"confirmButton"_s));
    // Exactly two failures are prepared, one for each reload that follows a successful close. The
    // page therefore has to show the closed state from the answer to the close request itself.
    server().setBehaviour(u"ticket"_s, { ServerMode::HttpError, 0, {}, 2 });
    server().setBehaviour(u"ticketClose"_s, { ServerMode::Normal, 300, {}, 1 });
    m_scene->click(findItem(m_scene->root.get(), u"confirmButton"_s));
    VT_WAIT_FOR(detail->closing());
    // While it closes, the button (an hourglass now) asks nothing.
    VT_WAIT_FOR(!findItem(m_scene->root.get(), u"TicketCloseDialog"_s));
    const int openBefore = m_scene->overlays->count();
    clickIn(u"closeTicketButton"_s);
    EXPECT_EQ(m_scene->overlays->count(), openBefore);
    EXPECT_FALSE(findItem(m_scene->root.get(), u"TicketCloseDialog"_s));
    VT_WAIT_FOR(toastShown(tx().panelTicketCloseSuccess()));
    VT_WAIT_FOR(!detail->closing());
    EXPECT_EQ(heard(u"ticketClose"_s), 1);
    EXPECT_EQ(heard(u"ticket"_s), listLoads + 2) << "one reload of the list, one of the ticket";
    EXPECT_EQ(textOf(u"stateText"_s), tx().panelTicketStatusClosed());
    // A closed ticket takes neither a reply nor another close, so both buttons disappear and the
    // reply bar shrinks to a strip of height 16.
    EXPECT_FALSE(visibleIn(u"closeTicketButton"_s));
    EXPECT_FALSE(visibleIn(u"sendButton"_s));
    EXPECT_EQ(inTop(u"replyBar"_s)->height(), 16);
}

TEST_F(TicketPages, OnlyTheNewestConversationLoadApplies)
{
    signIn();
    const qint64 id = server().addTicket(u"Old subject"_s);
    showList();
    openTicket(0);
    auto* detail = topModel<TicketDetailModel>();
    VT_WAIT_FOR(!detail->refreshing());

    server().setBehaviour(u"ticket"_s, { ServerMode::Normal, 700, {}, 1 });
    const int before = heard(u"ticket"_s);
    detail->fetchTicketDetail();
    // Once this request has been heard its answer belongs to the old subject. The subject is
    // changed after that, so the two answers can be told apart.
    VT_WAIT_FOR(heard(u"ticket"_s) == before + 1);
    server().setTicketMember(id, u"subject"_s, Json("New subject"));
    detail->fetchTicketDetail();
    VT_WAIT_FOR(textOf(u"title"_s) == u"New subject"_s);
    // The spinner is already off although the older request is still open, because it follows the
    // newest load.
    EXPECT_FALSE(detail->refreshing());
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(heard(u"ticket"_s), before + 2);
    EXPECT_EQ(textOf(u"title"_s), u"New subject"_s) << "the older answer is dropped";
}

TEST_F(TicketPages, ATicketWithoutMessagesSpinsWhileLoadingAndAFailedLoadIsSilent)
{
    signIn();
    server().addTicket(u"Quiet"_s);
    showList();
    // The long delay has to outlast the page transition, since openTicket() returns after it and
    // the load must still be running then.
    server().setBehaviour(u"ticket"_s, { ServerMode::Failure, 2500, u"Unknown ticket"_s, 1 });
    openTicket(0);
    auto* detail = topModel<TicketDetailModel>();
    ASSERT_TRUE(detail->refreshing());
    EXPECT_TRUE(visibleIn(u"spinner"_s));
    VT_WAIT_FOR(!detail->refreshing());
    EXPECT_FALSE(visibleIn(u"spinner"_s));
    // The failure leaves an empty conversation without a toast, although the service did send a
    // message.
    EXPECT_EQ(detail->messages()->count(), 0);
    EXPECT_TRUE(toasts().isEmpty());

    // Leaving while a reply runs: no toast and no reload follow.
    typeInto(u"replyField"_s, u"Anyone?"_s);
    server().setBehaviour(u"ticketReply"_s, { ServerMode::Normal, 1500, {}, 1 });
    clickIn(u"sendButton"_s);
    // Taken before leaving the page, so both a reload of the conversation and one of the list
    // would raise the count.
    const int loads = heard(u"ticket"_s);
    clickIn(u"backButton"_s);
    VT_WAIT_FOR(depth() == 1 && settled());
    ASSERT_TRUE(answersHandled());
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(heard(u"ticket"_s), loads);
}

} // namespace
