// The guarded-task helpers as pages use them: a failure is logged and shown
// (toast or dialog), never rethrown, and a loading flag always comes down.
#include "AwaitTask.h"
#include "ManualClock.h"
#include "PageHarness.h"
#include "WaitFor.h"

#include "common/AppLog.h"
#include "components/GuardedTask.h"
#include "components/MessageDialogModel.h"
#include "components/MessageQueue.h"
#include "components/OverlayRoute.h"

#include <QTemporaryDir>
#include <qcorotimer.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vantorel;
using namespace vantorel::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

struct LogCapture {
    QStringList lines;
    LogCapture()
    {
        setAppLogSink([this](LogLevel level, const QString& payload) {
            lines.append((level == LogLevel::warning ? u"W "_s : u"I "_s) + payload);
        });
    }
    ~LogCapture() { setAppLogSink({}); }
};

QCoro::Task<int> answerAfterAWhile(int value)
{
    co_await QCoro::sleepFor(20ms);
    co_return value;
}

// The text is taken by value so that it lives in the coroutine frame across the sleep; a reference
// to the caller's temporary would dangle by the time of the throw.
QCoro::Task<int> failAfterAWhile(QString text)
{
    co_await QCoro::sleepFor(20ms);
    throw std::runtime_error(text.toStdString());
}

// The co_return is never reached, but it makes this function a coroutine. Without it the exception
// would leave the call itself instead of being kept in the task until awaited.
QCoro::Task<> failAtOnce()
{
    throw std::runtime_error("no disk");
    co_return;
}

// Gives each test a toast queue and a loaded page with an overlay layer, the two places where a
// failure can be shown.
class GuardedTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The options passed to the helpers name no queue, so the toasts reach this one through
        // its app-wide role.
        m_toasts.setAppWide(true);
        ASSERT_TRUE(m_scene.load(pageUnderLayer("import QtQuick", ""), u"qrc:/test/Guarded.qml"_s, { 400, 400 }));
        ASSERT_TRUE(m_scene.overlays);
    }

    // Looks only at the topmost overlay. The result is null when nothing is open and also when the
    // top overlay has another kind of model.
    MessageDialogModel* openDialog() const
    {
        OverlayRoute* top = m_scene.overlays->top();
        return top ? qobject_cast<MessageDialogModel*>(top->model()) : nullptr;
    }

    QTemporaryDir m_dir;
    MessageQueue m_toasts;
    PageScene m_scene;
};

} // namespace

TEST_F(GuardedTask, SuccessGivesTheValueBetweenStartAndEnd)
{
    LogCapture log;
    QStringList steps;
    GuardedTaskOptions options;
    options.onStart = [&] { steps.append(u"start"_s); };
    options.onEnd = [&] { steps.append(u"end"_s); };
    // The helper gets a callable, not a started task, so onStart can run before the work begins;
    // the recorded steps prove that order.
    const std::optional<int> value = waitForTask(runSafely(
        [&] {
            steps.append(u"task"_s);
            return answerAfterAWhile(7);
        },
        options));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(steps, (QStringList { u"start"_s, u"task"_s, u"end"_s }));
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(m_toasts.hasMessage());
}

TEST_F(GuardedTask, AFailureIsLoggedAndShownAsAToastByDefault)
{
    LogCapture log;
    bool ended = false;
    GuardedTaskOptions options;
    options.title = u"addProfile"_s;
    options.onEnd = [&] { ended = true; };
    // The exception ends inside runSafely and the caller sees an empty optional. onEnd still runs,
    // so cleanup placed there covers failures too.
    const std::optional<int> value = waitForTask(runSafely([] { return failAfterAWhile(u"404 Not Found"_s); }, options));
    EXPECT_FALSE(value);
    EXPECT_TRUE(ended);
    EXPECT_EQ(m_toasts.currentText(), u"404 Not Found"_s);
    EXPECT_TRUE(log.lines.contains(u"W [APP] addProfile ===> 404 Not Found, "_s)) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(m_scene.overlays->count(), 0);

    // A task without a value answers whether it ran through; one failing
    // before its first suspension is caught the same way; no title reads "null".
    log.lines.clear();
    EXPECT_FALSE(waitForTask(runSafely([] { return failAtOnce(); })));
    EXPECT_TRUE(log.lines.contains(u"W [APP] null ===> no disk, "_s));
    EXPECT_TRUE(waitForTask(runSafely([]() -> QCoro::Task<> { co_return; })));
}

TEST_F(GuardedTask, ALoudFailureOpensTheDialogWithoutWaitingForIt)
{
    GuardedTaskOptions options;
    options.silent = false;
    EXPECT_FALSE(waitForTask(runSafely([] { return failAfterAWhile(u"broken"_s); }, options)));
    // Returned while the dialog is still open, titled `tip` without a title.
    MessageDialogModel* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message(), u"broken"_s);
    EXPECT_EQ(dialog->title(), u"tip"_s);
    dialog->confirm();
    // Closing may take some turns of the event loop. Waiting for an empty overlay layer ensures
    // that the next openDialog() finds the second dialog, not this one.
    VT_WAIT_FOR(m_scene.overlays->count() == 0);

    options.title = u"Update"_s;
    EXPECT_FALSE(waitForTask(runSafely([] { return failAfterAWhile(u"broken"_s); }, options)));
    ASSERT_TRUE(openDialog());
    EXPECT_EQ(openDialog()->title(), u"Update"_s);
    // The dialog replaces the toast; a loud failure is not shown twice.
    EXPECT_FALSE(m_toasts.hasMessage());
}

TEST_F(GuardedTask, AnAwaitedDialogHoldsTheTaskUntilAnsweredAndTheEndComesFirst)
{
    LogCapture log;
    // Left empty if onEnd never runs, so the later comparison with false proves both that it ran
    // and that no dialog was open at that moment.
    std::optional<bool> dialogOpenAtEnd;
    GuardedTaskOptions options;
    options.silent = false;
    options.awaitDialog = true;
    options.title = u"Backup"_s;
    options.onEnd = [&] { dialogOpenAtEnd = openDialog() != nullptr; };
    // The outer optional says whether the task has returned, the inner one whether it gave a
    // value. A failure ends as a filled outer and an empty inner one.
    std::optional<std::optional<int>> outcome;
    QCoro::Task<std::optional<int>> running = runSafely([] { return failAfterAWhile(u"refused"_s); }, options);
    // The task is moved into the storing one, which is kept in a local so that it can be asked
    // below whether it is ready.
    QCoro::Task<> storing = storeResultOf(std::move(running), outcome);

    VT_WAIT_FOR(openDialog() != nullptr);
    EXPECT_EQ(dialogOpenAtEnd, false);
    EXPECT_EQ(openDialog()->message(), u"refused"_s);
    EXPECT_EQ(openDialog()->title(), u"Backup"_s);
    EXPECT_TRUE(log.lines.contains(u"W [APP] Backup ===> refused, "_s)) << log.lines.join(u'\n').toStdString();
    // Whatever the dialog's opening queued has run: the task still waits for its answer.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_FALSE(storing.isReady());
    EXPECT_FALSE(outcome.has_value()) << "returned before the dialog was answered";
    openDialog()->confirm();
    VT_WAIT_FOR(outcome.has_value());
    // Confirming the dialog only releases the task; the outcome remains a failure.
    EXPECT_FALSE(outcome->has_value());
    EXPECT_FALSE(m_toasts.hasMessage());
}

TEST_F(GuardedTask, TheLoadingFlagIsUpForTheTaskAndComesDownAfterAtLeastASecond)
{
    // The flag's minimum runs on a clock of the test's own.
    ManualClock clock;
    // The container works with the clock declared above it, which is therefore destroyed after it.
    ProviderContainer container(AppState {}, Config {}, std::nullopt, clock);
    AppController controller;
    controller.attach(nullptr, container);
    LoadingFlag& flag = container.loadingProvider(LoadingTag::profiles);
    GuardedTaskOptions options;
    // The loading helper reaches the container, and with it the flag, through this controller.
    options.controller = &controller;
    options.silent = true;

    struct Case {
        const char* name;
        bool fails;
    };
    // Both runs share one flag and one clock, so the second also shows that the flag can rise
    // again after it came down.
    for (const Case& c : { Case { "success", false }, Case { "failure", true } }) {
        SCOPED_TRACE(c.name);
        bool upWhileRunning = false;
        const std::optional<int> value = waitForTask(runWithLoadingState(
            LoadingTag::profiles,
            [&] {
                // Read as the task is being made, so the flag must already be up before the work
                // starts.
                upWhileRunning = flag.value();
                return c.fails ? failAfterAWhile(u"x"_s) : answerAfterAWhile(1);
            },
            options));
        EXPECT_EQ(value.has_value(), !c.fails);
        EXPECT_TRUE(upWhileRunning);
        EXPECT_TRUE(flag.value()); // held for the minimum
        // The 20 ms the task slept were real time and did not move this clock, so the full minimum
        // is still ahead: one millisecond short of it the flag must hold.
        clock.advance(LoadingFlag::kMinimumOn - std::chrono::milliseconds(1));
        EXPECT_TRUE(flag.value());
        clock.advance(std::chrono::milliseconds(1));
        VT_WAIT_FOR(!flag.value());
        // An alarm left over here could fire during the next run and lower its flag early.
        EXPECT_EQ(clock.pendingAlarms(), 0);
    }

    // Without a tag no flag moves.
    EXPECT_TRUE(waitForTask(runWithLoadingState(std::nullopt, [&] { return answerAfterAWhile(2); }, options)));
    EXPECT_FALSE(flag.value());
    EXPECT_FALSE(container.loadingProvider(LoadingTag::proxies).value());
}
