/*
 * Drives an AppStateManager through four state providers and compares what its hooks recorded.
 * Every test calls mount(), sets provider values and reads the fixture's lists and counters.
 * Saving passes through the debouncer and the IP check through the throttler, so tests of those
 * two wait in the event loop; the reload and DNS hooks must have run by the time set() returns.
 */
#include "app/AppStateManager.h"
#include "common/Debouncer.h"
#include "common/Throttler.h"
#include "store/state/StateProvider.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

class AppStateManagerTest : public ::testing::Test {
protected:
    // The hooks capture the fixture, and the manager gets pointers to its two timers. Tests keep
    // the manager in a local variable, so it is gone before the members it uses.
    std::unique_ptr<AppStateManager> mount()
    {
        return std::make_unique<AppStateManager>(
            AppStateInputs {
                sourceOf<Config>(m_config),
                sourceOf<NeedUpdateGroupsState>(m_groups),
                sourceOf<CheckIpState>(m_checkIp),
                sourceOf<AutoSetSystemDnsState>(m_dns),
            },
            AppStateHooks {
                [this] { return m_config.value(); },
                [this](const Config& config) { m_saved.append(config); },
                [this] { ++m_groupReloads; },
                [this] { ++m_ipChecks; },
                [this](bool restore) { m_dnsCalls.append(restore); },
            },
            &m_debouncer, &m_throttler);
    }

    StateProvider<Config> m_config { QStringLiteral("configProvider") };
    StateProvider<NeedUpdateGroupsState> m_groups { QStringLiteral("needUpdateGroupsProvider") };
    StateProvider<CheckIpState> m_checkIp { QStringLiteral("checkIpProvider") };
    StateProvider<AutoSetSystemDnsState> m_dns { QStringLiteral("autoSetSystemDnsStateProvider") };
    Debouncer m_debouncer;
    Throttler m_throttler;
    QList<Config> m_saved;
    int m_groupReloads = 0;
    int m_ipChecks = 0;
    QList<bool> m_dnsCalls;
};

} // namespace

TEST_F(AppStateManagerTest, ABurstOfSettingChangesIsWrittenOnceWithTheLastValue)
{
    auto manager = mount();
    EXPECT_FALSE(m_debouncer.isWaiting(FunctionTag::savePreferences));
    // The loop does not return to the event loop, so the delayed save cannot run between updates:
    // ten changes give one save, holding id 10.
    for (qint64 id = 1; id <= 10; ++id)
        m_config.update([id](Config c) {
            c.currentProfileId = id;
            return c;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_saved.isEmpty(); }, 5000));
    EXPECT_FALSE(m_debouncer.isWaiting(FunctionTag::savePreferences));
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved[0].currentProfileId, 10);
}

TEST_F(AppStateManagerTest, EveryChangeOfTheGroupsTripleAsksForAReload)
{
    auto manager = mount();
    // Each value differs from the one before in one field: 0 to 1, then none to delay.
    m_groups.set({ true, 0, ProxiesSortType::none });
    m_groups.set({ true, 1, ProxiesSortType::none });
    m_groups.set({ true, 1, ProxiesSortType::delay });
    EXPECT_EQ(m_groupReloads, 3);
}

TEST_F(AppStateManagerTest, TheIpCheckWaitsForInitAndTheCardAndIsThrottled)
{
    auto manager = mount();
    m_checkIp.set({ false, 1, true });
    m_checkIp.set({ true, 2, false });
    EXPECT_FALSE(m_throttler.isWaiting(FunctionTag::checkIp));

    // The card is added: the triple changes and one check follows.
    m_checkIp.set({ true, 2, true });
    m_checkIp.set({ true, 3, true });
    m_checkIp.set({ true, 4, true });
    EXPECT_EQ(m_ipChecks, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ipChecks > 0; }, 5000));
    EXPECT_FALSE(m_throttler.isWaiting(FunctionTag::checkIp));
    EXPECT_EQ(m_ipChecks, 1);
}

TEST_F(AppStateManagerTest, TheSystemDnsIsAddedOnlyWhileTunRunsWithTheSettingOn)
{
    // Set before mount(), so this value is the starting point and must not call the hook.
    m_dns.set({ true, true });
    auto manager = mount();
    EXPECT_TRUE(m_dnsCalls.isEmpty());
    m_dns.set({ true, false });
    m_dns.set({ true, true });
    m_dns.set({ false, true });
    m_dns.set({ false, false });
    // The hook gets false only for { true, true }. The last two values both give true and are both
    // reported, so equal results are not merged.
    EXPECT_EQ(m_dnsCalls, (QList<bool> { true, false, true, true }));
}
