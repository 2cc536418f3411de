/*
 * Checks the queue that shows toast messages one at a time. A message is logged when it is
 * enqueued and shown at once if the queue is idle; otherwise it waits until the one before it runs
 * out or is dismissed by swipe, id or action. Messages are told apart by id, not by text. One
 * queue can register as the app-wide target of showMessage(), and it is unregistered when
 * destroyed.
 */
#include "common/AppLog.h"
#include "components/MessageQueue.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// QTest's QTRY macros do not report to GoogleTest.
#define WAIT_FOR(expr) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, 5000)) << #expr

using namespace vantorel;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Collects app log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor has to remove it before the list goes away.
struct LogCapture {
    QStringList lines;
    LogCapture()
    {
        setAppLogSink([this](LogLevel, const QString& payload) { lines.append(payload); });
    }
    ~LogCapture() { setAppLogSink({}); }
};

// The texts in the order they were on screen.
struct ShownRecorder {
    QStringList shown;
    explicit ShownRecorder(MessageQueue& queue)
    {
        QObject::connect(&queue, &MessageQueue::shownChanged, &queue, [this, &queue] {
            // The signal also comes when nothing is shown, and may repeat for the same message.
            // Comparing ids keeps two messages with equal text apart while recording each one
            // once.
            if (queue.hasMessage() && (shown.isEmpty() || lastId != queue.currentId())) {
                shown.append(queue.currentText());
                lastId = queue.currentId();
            }
        });
    }
    QString lastId;
};

} // namespace

TEST(ToastQueue, ShowsOneAtATimeInArrivalOrderEachForItsDuration)
{
    LogCapture log;
    MessageQueue queue;
    queue.setDuration(60ms);
    ShownRecorder recorder(queue);
    QElapsedTimer clock;
    // Started before the first message, so the measured time cannot come out shorter than the time
    // on screen.
    clock.start();
    queue.enqueue(u"first"_s);
    queue.enqueue(u"second"_s);
    queue.enqueue(u"first"_s); // the same text again is a new message

    EXPECT_EQ(queue.shownMessages().size(), 1);
    EXPECT_EQ(queue.currentText(), u"first"_s);
    EXPECT_EQ(queue.waitingCount(), 2);
    // Each is logged once, when asked for.
    EXPECT_EQ(log.lines, (QStringList { u"[APP] message: first"_s, u"[APP] message: second"_s, u"[APP] message: first"_s }));

    WAIT_FOR((queue.currentText()) == (u"second"_s));
    // The duration is 60 ms; 5 ms of slack allows for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 55);
    EXPECT_EQ(queue.shownMessages().size(), 1);
    // Both conditions are needed, so that a moment between two messages is not taken for the end.
    WAIT_FOR(!queue.hasMessage() && queue.waitingCount() == 0);
    // Three messages of 60 ms make 180, less 10 for timer slack.
    EXPECT_GE(clock.elapsed(), 170);
    EXPECT_EQ(recorder.shown, (QStringList { u"first"_s, u"second"_s, u"first"_s }));
    EXPECT_EQ(log.lines.size(), 3);
}

TEST(ToastQueue, DismissShowsTheNextAtOnceAndDropsWaitingOnes)
{
    MessageQueue queue;
    // Long enough that no message runs out during the test; every change below comes from a call.
    queue.setDuration(10s);
    queue.enqueue(u"a"_s);
    queue.enqueue(u"b"_s);
    queue.enqueue(u"c"_s);
    const QString first = queue.currentId();
    // A drag of 200 out of 300 counts as a swipe and dismisses the message; 10 out of 300 does
    // not.
    EXPECT_TRUE(queue.swipeEnded(first, 200, 300));
    EXPECT_EQ(queue.currentText(), u"b"_s);
    // A short drag is not a swipe.
    EXPECT_FALSE(queue.swipeEnded(queue.currentId(), 10, 300));
    EXPECT_EQ(queue.currentText(), u"b"_s);
    // An id that is not in the queue changes nothing, so a late dismissal cannot remove the
    // message now showing.
    queue.dismissMessage(u"unknown"_s);
    EXPECT_EQ(queue.currentText(), u"b"_s);
    queue.dismissMessage(queue.currentId());
    EXPECT_EQ(queue.currentText(), u"c"_s);
    queue.dismissMessage(queue.currentId());
    EXPECT_FALSE(queue.hasMessage());
    EXPECT_FALSE(queue.showing());
}

TEST(ToastQueue, ActionDismissesFirstThenRuns)
{
    MessageQueue queue;
    queue.setDuration(10s);
    // Starts as true, so the test also fails if the action never runs.
    bool shownWhenRun = true;
    queue.enqueueMessage(u"saved"_s, MessageActionState { u"Undo"_s, [&] { shownWhenRun = queue.hasMessage(); } });
    EXPECT_TRUE(queue.currentHasAction());
    EXPECT_EQ(queue.currentActionLabel(), u"Undo"_s);
    queue.triggerAction(queue.currentId());
    EXPECT_FALSE(shownWhenRun);
}

TEST(ToastQueue, AppWideShowMessageIgnoresEmptyTextAndMissingHost)
{
    LogCapture log;
    showMessage(u"nobody listens"_s); // no root queue: nothing, no crash
    {
        MessageQueue queue;
        queue.setAppWide(true);
        EXPECT_EQ(MessageQueue::app(), &queue);
        // Empty text is neither shown nor logged, as the single log line at the end confirms.
        showMessage(QString());
        EXPECT_FALSE(queue.hasMessage());
        showMessage(u"hello"_s);
        EXPECT_EQ(queue.currentText(), u"hello"_s);
        
    }
    EXPECT_EQ(MessageQueue::app(), nullptr);
    // The text sent while no queue was registered is missing too: logging happens in the queue,
    // not in showMessage().
    EXPECT_EQ(log.lines, QStringList { u"[APP] message: hello"_s });
}
