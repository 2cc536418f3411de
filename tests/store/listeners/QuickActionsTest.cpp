/*
 * Runs hot key actions and the controller's mode change against the fixture's fakes, then reads
 * the outcome back from the container's providers, the fake core's recorded calls or the fake
 * shell's counter. Most tests copy the provider's value first and compare the later value with
 * that copy. The last test follows two changes on to the core feed, which needs a live
 * CoreStateListener and a clock moved past the debounce time.
 */
#include "ListenerFakes.h"

#include "store/listeners/CoreStateListener.h"
#include "store/listeners/QuickActions.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

class QuickActionsTest : public test::ListenerFixture {};

} // namespace

TEST_F(QuickActionsTest, TunTogglesBackWithTwoAnnouncedChanges)
{
    QuickActions actions(controller, &shell);
    const ClashConfig before = container->patchClashConfigProvider.value();
    int changes = 0;
    // The handle has to stay in scope for the whole test, since the counting ends when it is
    // destroyed.
    auto sub = container->patchClashConfigProvider.listen([&](const ClashConfig&, const ClashConfig&) { ++changes; });
    actions.runHotKeyAction(HotAction::tun);
    EXPECT_EQ(container->patchClashConfigProvider.value().tun.enable, !before.tun.enable);
    // Flipping one field of the old copy lets a single comparison cover the whole config, so a
    // side effect on another field fails too.
    ClashConfig expected = before;
    expected.tun.enable = !before.tun.enable;
    EXPECT_EQ(container->patchClashConfigProvider.value(), expected) << "nothing else changes";
    actions.runHotKeyAction(HotAction::tun);
    EXPECT_EQ(container->patchClashConfigProvider.value(), before);
    EXPECT_EQ(changes, 2);
}

TEST_F(QuickActionsTest, SystemProxyToggles)
{
    QuickActions actions(controller);
    const NetworkProps before = container->networkSettingProvider.value();
    actions.runHotKeyAction(HotAction::proxy);
    NetworkProps expected = before;
    expected.systemProxy = !before.systemProxy;
    EXPECT_EQ(container->networkSettingProvider.value(), expected);
}

TEST_F(QuickActionsTest, OutboundModeCyclesRuleGlobalDirect)
{
    QuickActions actions(controller);
    // The expected sequence holds only when the cycle starts at rule.
    ASSERT_EQ(container->patchClashConfigProvider.value().mode, Mode::rule);
    QList<Mode> seen;
    for (int i = 0; i < 3; ++i) {
        actions.runHotKeyAction(HotAction::mode);
        seen.append(container->patchClashConfigProvider.value().mode);
    }
    EXPECT_EQ(seen, QList<Mode>({ Mode::global, Mode::direct, Mode::rule }));
}

// The dashboard's mode cards: one controller operation that stores the mode,
// makes GLOBAL the profile's current group in global mode and checks the IP.
TEST_F(QuickActionsTest, ChangeModeStoresTheModeSelectsGlobalAndChecksTheIp)
{
    Profile profile;
    profile.id = 3;
    profile.currentGroupName = QStringLiteral("Proxy");
    container->putProfileEntry(profile);
    // currentProfileProvider is dereferenced below, so the profile must be stored and its id made
    // current first.
    container->currentProfileIdProvider.set(3);
    const qint64 checks = container->checkIpNumProvider.value();

    controller.changeMode(Mode::direct);
    EXPECT_EQ(container->patchClashConfigProvider.value().mode, Mode::direct);
    // Direct mode leaves the profile's group alone; only the switch to global below replaces it.
    EXPECT_EQ(container->currentProfileProvider.value()->currentGroupName, QStringLiteral("Proxy"));
    EXPECT_EQ(container->checkIpNumProvider.value(), checks + 1);

    controller.changeMode(Mode::global);
    EXPECT_EQ(container->patchClashConfigProvider.value().mode, Mode::global);
    EXPECT_EQ(container->currentProfileProvider.value()->currentGroupName, QStringLiteral("GLOBAL"));
    EXPECT_EQ(container->checkIpNumProvider.value(), checks + 2);
}

TEST_F(QuickActionsTest, StartStopsARunningSessionAndStartsAStoppedOne)
{
    QuickActions actions(controller);
    actions.runHotKeyAction(HotAction::start);
    // The run time is set by hand here, and it turns the second press into a stop: the core sees
    // true, then false.
    container->runTimeProvider.set(12);
    actions.runHotKeyAction(HotAction::start);
    EXPECT_EQ(core.runningCalls, QList<bool>({ true, false }));
}

TEST_F(QuickActionsTest, ViewAsksTheShellAndDoesNothingWithoutOne)
{
    QuickActions actions(controller, &shell);
    actions.runHotKeyAction(HotAction::view);
    EXPECT_EQ(shell.windowToggles, 1);
    // Built without a shell, so the shared counter stays at 1.
    QuickActions headless(controller);
    headless.runHotKeyAction(HotAction::view);
    EXPECT_EQ(shell.windowToggles, 1);
}

TEST_F(QuickActionsTest, ATogglePushesOnceThroughTheCoreListener)
{
    finishStartup();
    // The listener must exist before the toggles.
    CoreStateListener listener(controller, *selectors, feed.get(), options);
    QuickActions actions(controller);
    actions.toggleTun();
    actions.cycleOutboundMode();
    EXPECT_TRUE(feed->pushes.isEmpty()) << "debounced";
    clock.advance(options.updateConfig);
    // Stops here on failure because pushes[0] is read next. That one push carries both the tun and
    // the mode change.
    ASSERT_EQ(feed->pushes.size(), 1);
    EXPECT_FALSE(debouncer.isWaiting(FunctionTag::updateConfig));
    EXPECT_EQ(feed->pushes[0].mode, Mode::global);
    EXPECT_EQ(feed->pushes[0].tun.enable, container->patchClashConfigProvider.value().tun.enable);
}
