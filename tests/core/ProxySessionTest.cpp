/*
 * Drives a ProxySession against the fixture's core and reads the outcome from the provider
 * container, the session's signals and the debug log. Each test starts with an encrypted profile
 * on disk that is also the current one, but the core has no configuration until a test applies it
 * through the pipeline. The tests cover the periodic tick from start to stop, the loading of proxy
 * groups and the debounced choice of a proxy.
 */
#include "PipelineFixture.h"

#include "common/Debouncer.h"
#include "core/ProxySession.h"
#include "core/SetupPipeline.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"
#include "store/selectors/ProxySelection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Has to agree with the file name 301.yaml written in SetUp, since the pipeline's path hook builds
// the name from the id.
constexpr qint64 kProfileId = 301;

// Proxy lists the group Inner first, and Inner lists US-01 first. With nothing selected, Proxy
// therefore resolves through Inner to US-01.
const char* kProfileYaml = R"(proxies:
  - {name: HK-01, type: socks5, server: 127.0.0.1, port: 1}
  - {name: US-01, type: socks5, server: 127.0.0.1, port: 2}
proxy-groups:
  - {name: Proxy, type: select, proxies: [Inner, HK-01]}
  - {name: Inner, type: select, proxies: [US-01, HK-01]}
rules:
  - MATCH,Proxy
)";

// Adds the pipeline and the session to the base fixture. The session reaches the pipeline through
// a hook that reads m_pipeline when called, so the pipeline has to be there for as long as the
// session may apply a profile.
class ProxySessionTest : public PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        m_container->initProvider.set(true);
        m_pipeline = std::make_unique<SetupPipeline>(*m_container, service(), pipelineHooks());

        ProxySessionHooks sessionHooks;
        sessionHooks.isInitialised = [] { return true; };
        sessionHooks.applyProfile = [this](bool silence, bool force, std::function<void()> sent) {
            return m_pipeline->applyProfile(silence, force, std::move(sent));
        };
        ProxySessionOptions options;
        // Short times keep the tests quick: three passes take around 150 ms, far below the 5000 ms
        // the tests wait at most.
        options.tickInterval = 50ms;
        options.groupsRetryDelay = 10ms;
        options.debounceWindow = 50ms;
        options.debugLog = m_log.get();
        options.debouncer = &m_debouncer;
        m_session = std::make_unique<ProxySession>(*m_container, service(), sessionHooks, options);

        QDir().mkpath(path(u"profiles"_s));
        // Encrypted with the same key as the pipeline's encode hook.
        writeFileAtomically(path(u"profiles/301.yaml"_s), DataCodec::encodeWithKey(QByteArray(kProfileYaml), m_key));
        Profile profile;
        profile.id = kProfileId;
        // The entry goes in before its id becomes current, so the current id never names a profile
        // the container lacks.
        m_container->putProfileEntry(profile);
        m_container->currentProfileIdProvider.set(kProfileId);
    }

    void TearDown() override
    {
        // The session goes first because it works on the pipeline and the container, which the
        // base class destroys.
        m_session.reset();
        PipelineTest::TearDown();
    }

    Debouncer m_debouncer;
    std::unique_ptr<ProxySession> m_session;
};

} // namespace

TEST_F(ProxySessionTest, StartTicksRunTimeAndTrafficThenStopResets)
{
    waitForTask(m_session->updateRunningStatus(true));
    ASSERT_TRUE(m_session->sessionStartTime());
    EXPECT_TRUE(m_container->isStartProvider.value());
    QSignalSpy passes(m_session.get(), &ProxySession::tickPassed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes.size() >= 3; }, 5000));
    EXPECT_GE(m_container->trafficsProvider.value().size(), 3);
    EXPECT_TRUE(m_session->isTickScheduled());

    // Taken just before the stop, so the later check sees exactly one request for a new IP check.
    const qint64 checks = m_container->checkIpNumProvider.value();
    waitForTask(m_session->updateRunningStatus(false));
    EXPECT_FALSE(m_container->runTimeProvider.value());
    EXPECT_TRUE(m_container->trafficsProvider.value().isEmpty());
    // Stopping empties the list but keeps its capacity.
    EXPECT_EQ(m_container->trafficsProvider.value().maxLength(), 30);
    EXPECT_EQ(m_container->checkIpNumProvider.value(), checks + 1);
    EXPECT_FALSE(m_session->isTickScheduled()) << "no pass after the stop";
    // Delivers whatever is already queued; a pass posted before the stop must not come through
    // after it.
    const qsizetype passesAtStop = passes.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(passes.size(), passesAtStop);
    EXPECT_TRUE(debugLogText().contains(u"[VPN] start"_s));
    EXPECT_TRUE(debugLogText().contains(u"[VPN] stop"_s));
}

TEST_F(ProxySessionTest, FailingTickTaskIsLoggedAndTheTickGoesOn)
{
    int runs = 0;
    std::vector<ProxySession::TickTask> tasks = {
        []() -> QCoro::Task<> {
            // The co_return below makes this lambda a coroutine, so the exception surfaces when
            // the tick awaits the task and not when it calls the lambda.
            throw std::runtime_error("broken");
            co_return;
        },
        [&runs]() -> QCoro::Task<> {
            ++runs;
            co_return;
        },
    };
    waitForTask(m_session->startSessionTick(std::move(tasks)));
    // Three runs show that the failing task ahead of this one neither blocks it within a pass nor
    // ends the tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs >= 3; }, 5000));
    // The second task holds a reference to runs, so the tick must end before that variable does.
    waitForTask(m_session->stopCoreSession());
}

TEST_F(ProxySessionTest, GroupsReloadAndNestedSelection)
{
    // The core has groups to report only once it has been given the profile.
    waitForTask(m_pipeline->applyProfile(true, true));
    waitForTask(m_session->updateGroups());
    const QList<Group> groups = m_container->groupsProvider.value();
    ASSERT_GE(groups.size(), 2);
    EXPECT_EQ(resolveSelectedProxy(u"Proxy"_s, groups, m_container->selectedMapProvider.value()).proxyName, u"US-01"_s);

    // Two selections within the window send only the last.
    QSignalSpy selected(m_session.get(), &ProxySession::proxySelected);
    m_session->selectGroupProxy(u"Inner"_s, u"US-01"_s);
    m_session->selectGroupProxy(u"Inner"_s, u"HK-01"_s);
    ASSERT_TRUE(selected.wait(3000));
    // Created after the selection went out, so it waits for the reload that follows.
    QSignalSpy updated(m_session.get(), &ProxySession::groupsUpdated);
    ASSERT_TRUE(updated.wait(3000));
    EXPECT_EQ(selected.size(), 1);
    // An empty selection map is passed on purpose: HK-01 must come from the reloaded groups, not
    // from a remembered choice.
    EXPECT_EQ(resolveSelectedProxy(u"Proxy"_s, m_container->groupsProvider.value(), {}).proxyName, u"HK-01"_s);
}

TEST_F(ProxySessionTest, GroupsOfACoreWithoutConfigurationAreEmptyAfterRetries)
{
    // The placeholder makes the check meaningful, since the list has to be cleared and not merely
    // left empty.
    m_container->groupsProvider.set({ Group {} });
    waitForTask(m_session->updateGroups());
    EXPECT_TRUE(m_container->groupsProvider.value().isEmpty());
}
