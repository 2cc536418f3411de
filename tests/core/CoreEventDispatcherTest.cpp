/*
 * Checks the path of a core event from the dispatcher's queue to its listeners and on into the
 * app's state providers. Some tests feed a dispatcher, by hand or from a running core, and record
 * what listeners see; the others call the event handlers directly, with providers, counters and
 * toast lists as targets. The handlers rest on a lifecycle, which rests on a port check and the
 * service, so they are built in that order and torn down in reverse. The groups reload waits on a
 * manual clock that the tests move.
 */
#include "core/CoreEventDispatcher.h"

#include "CoreLinkFixture.h"
#include "ManualClock.h"
#include "common/Debouncer.h"
#include "core/CoreEventHandlers.h"
#include "core/CoreEventListener.h"
#include "core/CoreLifecycle.h"
#include "core/MixedPortCheck.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {
namespace {

// Turns each event into one string, so a test can compare order and content in a single list. The
// hook runs inside onLog(), while the dispatcher is still working through its listeners, which
// lets a test change the set of listeners in mid-delivery.
class RecordingListener final : public CoreEventListener {
public:
    void onLog(const Log& log) override
    {
        seen.append(u"log:"_s + log.payload);
        if (afterLog)
            afterLog();
    }
    void onDelay(const Delay& delay) override { seen.append(u"delay:"_s + delay.name); }
    void onRequest(const TrackerInfo& request) override { seen.append(u"request:"_s + request.id); }
    QCoro::Task<> onLoaded(QString name) override
    {
        seen.append(u"loaded:"_s + name);
        co_return;
    }
    QCoro::Task<> onCrash(QString message) override
    {
        seen.append(u"crash:"_s + message);
        co_return;
    }

    QStringList seen;
    std::function<void()> afterLog;
};

Json trackerJson(const std::string& id)
{
    return {{"id", id}, {"upload", 0}, {"download", 0}, {"start", "2025-03-07T09:05:01.042Z"},
        {"metadata", {{"network", "tcp"}, {"type", "HTTP"}, {"host", "example.org"}}}, {"chains", {"DIRECT"}},
        {"rule", "Match"}, {"rulePayload", ""}};
}

class CoreEventDispatcherTest : public CoreLinkTest {
protected:
    void TearDown() override
    {
        // Each object was built on the one after it, so users go before what they use, and all of
        // them before the fixture's own teardown.
        m_handlers.reset();
        m_lifecycle.reset();
        m_portCheck.reset();
        CoreLinkTest::TearDown();
    }

    CoreEventHandlers& makeHandlers()
    {
        // Tests that need a core make the connection themselves first; for the others one is made
        // here, since the lifecycle needs a service.
        if (!m_connection)
            makeConnection(shortLimits());
        MixedPortCheck::Options portOptions;
        portOptions.coreExecutablePath = standInPath();
        portOptions.debugLog = m_log.get();
        m_portCheck = std::make_unique<MixedPortCheck>(m_patch, m_session, portOptions);
        CoreLifecycle::Options lifecycleOptions;
        lifecycleOptions.debugLog = m_log.get();
        lifecycleOptions.debouncer = &m_debouncer;
        m_lifecycle = std::make_unique<CoreLifecycle>(service(), *m_portCheck, m_status, CoreLifecycleHooks {}, lifecycleOptions);
        CoreEventHandlers::Options options;
        options.updateDelayWait = 200ms;
        options.loadedProviderWait = 200ms;
        options.debouncer = &m_debouncer;
        options.debugLog = m_log.get();
        // The two fixed answers say that no session runs and that the app is in the foreground.
        // The crash test relies on both, in the logged vpn=false and in the toast it expects.
        m_handlers = std::make_unique<CoreEventHandlers>(*m_lifecycle,
            CoreEventTargets { m_logs, m_requests, m_providers, [this](const Delay& delay) { m_delays.append(delay); },
                [this] { ++m_groupSchedules; }, [] { return false; }, [] { return true; },
                [this](const QString& text) { m_toasts.append(text); },
                [this](const QString& text) { m_contextToasts.append(text); } },
            options);
        return *m_handlers;
    }

    // The handlers' waits pass when a test moves it.
    ManualClock m_clock;
    // Built from the clock, so it must stay declared after it: members are initialised in
    // declaration order.
    Debouncer m_debouncer { m_clock };
    StateProvider<ClashConfig> m_patch { u"patchClashConfigProvider"_s };
    StateProvider<std::optional<qint64>> m_session { u"sessionMixedPortProvider"_s };
    StateProvider<CoreStatus> m_status { u"coreStatusProvider"_s, CoreStatus::connecting };
    StateProvider<CappedList<Log>> m_logs { u"logsProvider"_s, CappedList<Log>(1000) };
    StateProvider<CappedList<TrackerInfo>> m_requests { u"requestsProvider"_s, CappedList<TrackerInfo>(1000) };
    StateProvider<QList<ExternalProvider>> m_providers { u"providersProvider"_s };
    std::unique_ptr<MixedPortCheck> m_portCheck;
    std::unique_ptr<CoreLifecycle> m_lifecycle;
    std::unique_ptr<CoreEventHandlers> m_handlers;
    QList<Delay> m_delays;
    int m_groupSchedules = 0;
    QStringList m_toasts;
    QStringList m_contextToasts;
};

TEST_F(CoreEventDispatcherTest, EventsReachEveryListenerInOrderAfterTheQueuingCodeReturned)
{
    CoreEventDispatcher dispatcher(m_log.get());
    RecordingListener first;
    RecordingListener second;
    RecordingListener late;
    dispatcher.addCoreEventListener(&first);
    dispatcher.addCoreEventListener(&second);

    dispatcher.addCoreEvent({CoreEventType::log, Json {{"LogLevel", "info"}, {"Payload", "one"}}});
    // A payload of the wrong type makes this one event fail when it is dispatched; the events
    // queued behind it must still arrive.
    dispatcher.addCoreEvent({CoreEventType::delay, Json("not an object")});
    dispatcher.addCoreEvent({CoreEventType::request, trackerJson("c1")});
    dispatcher.addCoreEvent({CoreEventType::loaded, Json("sub")});
    dispatcher.addCoreEvent({CoreEventType::crash, Json("socket done")});
    dispatcher.addCoreEvent({CoreEventType::log, Json {{"LogLevel", "info"}, {"Payload", "two"}}});
    EXPECT_TRUE(first.seen.isEmpty()) << "delivered later, not inside addCoreEvent";

    // While the first event is handled: one listener leaves, another joins.
    first.afterLog = [&] {
        // The first listener's turn comes before the second's, so the second is gone before it has
        // seen the event. The late one is not given the event already under way, but gets the
        // rest.
        dispatcher.removeCoreEventListener(&second);
        dispatcher.addCoreEventListener(&late);
        first.afterLog = {};
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.seen.size() == 5; }, 2000));

    EXPECT_EQ(first.seen, (QStringList {u"log:one"_s, u"request:c1"_s, u"loaded:sub"_s, u"crash:socket done"_s, u"log:two"_s}));
    EXPECT_TRUE(second.seen.isEmpty()) << "removed before its turn";
    EXPECT_EQ(late.seen, (QStringList {u"request:c1"_s, u"loaded:sub"_s, u"crash:socket done"_s, u"log:two"_s}))
        << "added after the first event was taken";
    // The two are the first and the late listener, the ones registered when the delay event's turn
    // comes.
    EXPECT_EQ(debugLogText().count(u"[core] dispatch delay event failed"_s), 2) << "once for each listener";
}

TEST_F(CoreEventDispatcherTest, BurstFromTheCoreKeepsItsOrder)
{
    makeConnection(shortLimits());
    CoreEventDispatcher dispatcher(m_log.get());
    dispatcher.attach(connection());
    RecordingListener listener;
    dispatcher.addCoreEventListener(&listener);
    startAndInit();
    service().startLog();

    // Each request makes the stand-in push a log event naming it.
    const ActionMethod methods[] = {ActionMethod::forceGc, ActionMethod::getIsInit, ActionMethod::getMemory};
    QStringList expected;
    std::vector<QCoro::Task<std::optional<ActionResult>>> requests;
    // All 60 requests are made before the first is awaited, 20 of each method in turn, so log
    // events and replies can come mixed together in one burst.
    for (int i = 0; i < 60; ++i) {
        const ActionMethod method = methods[i % 3];
        expected.append(u"log:[qlxcore] "_s + enumWireName(method));
        requests.push_back(connection().invokeReply(method, {}, std::nullopt));
    }
    for (auto& request : requests)
        waitForTask(std::move(request));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.seen.size() >= 60; }, 5000));
    // Starting the core may have pushed log events too, so the comparison takes the last 60
    // entries: with 63 seen, the first 3 are skipped.
    EXPECT_EQ(listener.seen.mid(listener.seen.size() - 60), expected);
}

TEST_F(CoreEventDispatcherTest, LogsRequestsAndDelaysReachTheirProviders)
{
    auto& handlers = makeHandlers();
    int logChanges = 0;
    auto subscription = m_logs.listen([&](const auto&, const auto&) { ++logChanges; });

    handlers.onLog(Log::now(QString(), LogLevel::error));
    handlers.onLog(Log::now(u"dns failed"_s, LogLevel::error));
    handlers.onLog(Log::now(u"fine"_s, LogLevel::warning));
    EXPECT_EQ(m_logs.value().size(), 3);
    EXPECT_EQ(logChanges, 3);
    EXPECT_EQ(m_toasts, QStringList {u"dns failed"_s}) << "only an error with a payload is shown";

    handlers.onRequest(TrackerInfo::fromJson(trackerJson("r1")));
    ASSERT_EQ(m_requests.value().size(), 1);
    EXPECT_EQ(m_requests.value().items()[0].id, u"r1"_s);

    for (int i = 0; i < 100; ++i)
        handlers.onDelay(Delay {u"p%1"_s.arg(i), u"http://t"_s, i});
    EXPECT_EQ(m_delays.size(), 100);
    // The clock stood still during the burst, so all 100 delays share one deadline 200 ms on:
    // nothing at 199 ms, one reload at 200 ms, and no alarm left over.
    m_clock.advance(199ms);
    EXPECT_EQ(m_groupSchedules, 0);
    m_clock.advance(1ms);
    EXPECT_EQ(m_groupSchedules, 1) << "one groups reload for the whole burst";
    EXPECT_EQ(m_clock.pendingAlarms(), 0);
}

TEST_F(CoreEventDispatcherTest, LoadedProviderReplacesItsEntry)
{
    makeConnection(shortLimits());
    auto& handlers = makeHandlers();
    startAndInit();
    // The core has to know the provider "sub", since the handler puts the core's own answer in
    // place of the old entry.
    writeConfig("proxies:\n  - {name: A, type: ss, server: 127.0.0.1, port: 1, cipher: aes-128-gcm, password: x}\n"
                "proxy-groups:\n  - {name: Proxy, type: select, proxies: [A]}\n"
                "proxy-providers:\n  sub: {type: http, url: 'http://example.invalid/p', path: ./p.yaml}\n"
                "rules:\n  - MATCH,Proxy\n");
    ASSERT_EQ(waitForTask(service().setupConfig({{}, u"http://t"_s})), QString());
    ExternalProvider stale;
    stale.name = u"sub"_s;
    ExternalProvider other;
    other.name = u"other"_s;
    // The stale entry stands second so that the test can see that its place is kept and its
    // neighbour is untouched.
    m_providers.set({other, stale});

    waitForTask(handlers.onLoaded(u"sub"_s));
    ASSERT_EQ(m_providers.value().size(), 2);
    EXPECT_EQ(m_providers.value()[0], other);
    EXPECT_EQ(m_providers.value()[1].name, u"sub"_s);
    EXPECT_NE(m_providers.value()[1], stale) << "the core's answer replaced the entry";

    // A provider the core does not know leaves the list; the reload still follows.
    const auto before = m_providers.value();
    waitForTask(handlers.onLoaded(u"unknown"_s));
    EXPECT_EQ(m_providers.value(), before);
    // The clock has not moved since either onLoaded() call, so what they scheduled falls together
    // into the one reload after 200 ms.
    EXPECT_EQ(m_groupSchedules, 0);
    m_clock.advance(200ms);
    EXPECT_EQ(m_groupSchedules, 1);
}

TEST_F(CoreEventDispatcherTest, CrashEventActsOnlyOnAConnectedCore)
{
    makeConnection(shortLimits());
    auto& handlers = makeHandlers();

    m_lifecycle->setExiting(true);
    waitForTask(handlers.onCrash(u"boom"_s));
    m_lifecycle->setExiting(false);
    EXPECT_TRUE(debugLogText().contains(u"[core] crash event ignored: app exiting (message=boom)"_s));
    EXPECT_FALSE(debugLogText().contains(u"crash event received"_s));

    // During a start the event is logged but changes no status, shows no toast and uses up no
    // recovery attempt.
    m_status.set(CoreStatus::connecting);
    waitForTask(handlers.onCrash(u"during start"_s));
    EXPECT_EQ(m_status.value(), CoreStatus::connecting);
    EXPECT_TRUE(debugLogText().contains(
        u"[core] crash event received | vpn=false coreStatus=connecting message=during start"_s));
    EXPECT_TRUE(m_contextToasts.isEmpty());
    EXPECT_EQ(m_lifecycle->recoveryAttempts(), 0);

    startAndInit();
    m_status.set(CoreStatus::connected);
    // Recovery may move the status on before the check, so the changes are recorded and the first
    // one is looked at instead of the current value.
    QList<CoreStatus> statuses;
    auto subscription = m_status.listen([&](const CoreStatus&, const CoreStatus& next) { statuses.append(next); });
    waitForTask(handlers.onCrash(u"core died"_s));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses[0], CoreStatus::disconnected);
    EXPECT_EQ(m_contextToasts, QStringList {u"core died"_s}) << "the app is in the foreground";
    EXPECT_FALSE(connection().isCoreConnected()) << "the core was stopped";
    EXPECT_EQ(m_lifecycle->recoveryAttempts(), 1) << "recovery started";
    // Recovery can outlast the handler; it is waited for so that teardown does not pull the
    // lifecycle away beneath it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_lifecycle->isRecovering(); }, 15000));
}

} // namespace
} // namespace vantorel::test
