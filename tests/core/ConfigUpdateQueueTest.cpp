/*
 * Tests how changed settings reach the running core. Queueing an update starts a debounce window
 * on a manual clock; once it has passed, the queue checks the core's status, authorises the wanted
 * TUN switch and sends one updateConfig. The fixture supplies these inputs as callbacks that
 * record each call and answer from plain members, so a test sets the members, queues changes and
 * then looks at what was read, authorised, sent or reported as failed.
 */
#include "core/ConfigUpdateQueue.h"

#include "CoreLinkFixture.h"
#include "ManualClock.h"
#include "WaitFor.h"
#include "common/Debouncer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {
namespace {

class ConfigUpdateQueueTest : public CoreLinkTest {
protected:
    // The queue works on the service of the base fixture, so it has to go before the base takes
    // that down.
    void TearDown() override
    {
        m_queue.reset();
        CoreLinkTest::TearDown();
    }

    // The connection is made first because the queue is built on its service. The returned
    // reference is valid until TearDown() resets m_queue.
    ConfigUpdateQueue& makeQueue()
    {
        makeConnection(shortLimits());
        ConfigUpdateQueue::Options options;
        options.window = kWindow;
        options.debouncer = &m_debouncer;
        m_queue = std::make_unique<ConfigUpdateQueue>(service(),
            ConfigUpdateInputs {
                m_status,
                [this] {
                    // Records each read, so a test can tell how often the values were fetched and
                    // what they were at that moment.
                    m_read.append(m_params);
                    return m_params;
                },
                [this] { return m_initialised; },
                [this](bool wanted) -> QCoro::Task<Result<bool>> {
                    m_authorised.append(wanted);
                    // An error with an empty text stands for an authorisation that restarts the
                    // core: the update ends there, with no message to show.
                    if (m_authorisationRestarts)
                        co_return Result<bool>::error(QString());
                    co_return Result<bool>::success(m_realTun);
                },
                [this] { return m_realTun; },
                [this](const QString& text) { m_failures.append(text); },
            },
            options);
        return *m_queue;
    }

    int updatesSent()
    {
        int count = 0;
        for (const auto& action : connection().recentActions())
            count += action.method == u"updateConfig"_s;
        return count;
    }

    // Queues an update, lets its window pass and waits until it has run.
    void runBurst(const std::function<void()>& changes)
    {
        // The spy is in place before the changes, so that an update running too early is caught by
        // the check after them.
        QSignalSpy finished(m_queue.get(), &ConfigUpdateQueue::updateFinished);
        changes();
        EXPECT_TRUE(finished.isEmpty()) << "debounced";
        // Advancing the clock only starts the update. Its request to the core needs the event
        // loop, hence the wait for the signal.
        m_clock.advance(kWindow);
        VT_WAIT_FOR(!finished.isEmpty());
        EXPECT_EQ(m_clock.pendingAlarms(), 0) << "no second update waits";
        EXPECT_EQ(finished.size(), 1);
    }

    static constexpr std::chrono::milliseconds kWindow { 200 };
    // The clock comes before the debouncer that refers to it, and the queue is declared last
    // because its callbacks use the members above.
    ManualClock m_clock;
    Debouncer m_debouncer { m_clock };
    StateProvider<CoreStatus> m_status { u"coreStatusProvider"_s, CoreStatus::connected };
    UpdateParams m_params;
    QList<UpdateParams> m_read;
    QList<bool> m_authorised;
    bool m_initialised = true;
    bool m_realTun = false;
    bool m_authorisationRestarts = false;
    QStringList m_failures;
    std::unique_ptr<ConfigUpdateQueue> m_queue;
};

TEST_F(ConfigUpdateQueueTest, BurstSendsOneUpdateWithTheLatestValues)
{
    auto& queue = makeQueue();
    startAndInit();
    const LogLevel levels[] = {LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::silent, LogLevel::info};
    runBurst([&] {
        // Five changes 30 ms apart take 150 ms, less than the window of 200, so nothing falls due
        // inside the loop. Four other levels come and go before the last one, info.
        for (LogLevel level : levels) {
            m_params.logLevel = level;
            m_params.tun.enable = true;
            queue.queueConfigUpdate();
            m_clock.advance(30ms);
        }
    });

    EXPECT_EQ(updatesSent(), 1);
    // One read for five changes, and it holds the last level: the values are not captured when an
    // update is queued.
    ASSERT_EQ(m_read.size(), 1) << "the values are read when the update runs";
    EXPECT_EQ(m_read[0].logLevel, LogLevel::info);
    EXPECT_EQ(m_authorised, QList<bool> {true}) << "authorised with the wanted TUN switch";
    EXPECT_TRUE(m_failures.isEmpty());
}

TEST_F(ConfigUpdateQueueTest, NothingIsSentBeforeStartUpOrWithoutACore)
{
    auto& queue = makeQueue();
    startAndInit();
    m_initialised = false;
    queue.queueConfigUpdate();
    // Before start-up the request is dropped at once. No window is even started, so it does not
    // run later either.
    EXPECT_FALSE(m_debouncer.isWaiting(FunctionTag::updateConfig));

    m_initialised = true;
    // With the core disconnected the update is still queued and finishes, but stops before it
    // reads the values.
    m_status.set(CoreStatus::disconnected);
    runBurst([&] { queue.queueConfigUpdate(); });
    EXPECT_EQ(updatesSent(), 0);
    EXPECT_TRUE(m_read.isEmpty());
    EXPECT_TRUE(m_failures.isEmpty()) << "no error is shown";
}

TEST_F(ConfigUpdateQueueTest, AuthorisationThatRestartsTheCoreSendsNothing)
{
    auto& queue = makeQueue();
    startAndInit();
    m_authorisationRestarts = true;
    // TUN is switched on so that the update has something to authorise before it is cut short.
    m_params.tun.enable = true;
    runBurst([&] { queue.queueConfigUpdate(); });
    EXPECT_EQ(updatesSent(), 0);
    EXPECT_TRUE(m_failures.isEmpty());
}

TEST_F(ConfigUpdateQueueTest, RefusedUpdateIsReported)
{
    auto& queue = makeQueue();
    startAndInit();
    // The stand-in answers with a non-empty text: the core's error.
    setBehaviour("fail updateConfig\n");
    runBurst([&] { queue.queueConfigUpdate(); });
    // The refused request still counts as sent; the refusal comes back as the reply and reaches
    // the failure callback with the core's own text.
    EXPECT_EQ(updatesSent(), 1);
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_EQ(m_failures[0], u"stand-in told to fail updateConfig"_s);
}

} // namespace
} // namespace vantorel::test
