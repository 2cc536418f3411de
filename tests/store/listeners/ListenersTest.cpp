/*
 * Drives the listeners for the app, the core and the tray by changing providers, and checks what
 * reaches the fakes. Reactions come in two kinds: debounced ones run when the manual clock passes
 * their window, while the others start with the change itself and may finish through the event
 * loop, which is why those tests wait with qWaitFor. A listener is built before the changes it
 * should react to. Many reactions are held back until start-up is over, so a test calls
 * finishStartup or sets just the flag it is about.
 */
#include "ListenerFakes.h"

#include "store/listeners/AppStateListener.h"
#include "store/listeners/CoreStateListener.h"
#include "store/listeners/TrayStateListener.h"

#include "../support/StoreTestSupport.h"
#include "common/DebugLogFile.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace std::chrono_literals;

namespace {

class AppStateListenerTest : public test::ListenerFixture {};
class CoreStateListenerTest : public test::ListenerFixture {};
class TrayStateListenerTest : public test::ListenerFixture {};

// Copies the whole configuration and changes one field, so the other settings keep their values
// and the provider sees one new value.
void setMode(ProviderContainer& c, Mode mode)
{
    c.patchClashConfigProvider.update([mode](const ClashConfig& p) {
        ClashConfig next = p;
        next.mode = mode;
        return next;
    });
}

void setLogLevel(ProviderContainer& c, LogLevel level)
{
    c.patchClashConfigProvider.update([level](const ClashConfig& p) {
        ClashConfig next = p;
        next.logLevel = level;
        return next;
    });
}

// Any run time counts as running; none means stopped. The two providers change one after the
// other, so a listener may react to the state in between.
void setRealTunSession(ProviderContainer& c, bool running, bool realTun)
{
    c.runTimeProvider.set(running ? std::optional<qint64>(1) : std::nullopt);
    c.realTunEnableProvider.set(realTun);
}

} // namespace

TEST_F(AppStateListenerTest, BurstOfSettingChangesGivesOneSaveAndOnePushWithTheLastValues)
{
    finishStartup();
    AppStateListener app(controller, *selectors, &shell, options);
    CoreStateListener coreListener(controller, *selectors, feed.get(), options);

    setMode(*container, Mode::global);
    setLogLevel(*container, LogLevel::debug);
    container->overrideDnsProvider.set(true);
    // The first changes open a window that would end at 40 ms. The change at 10 ms starts it
    // again, so it ends at 50 ms: at 49 ms nothing has happened, and the last millisecond brings
    // both the save and the push.
    clock.advance(10ms);
    setMode(*container, Mode::direct);
    clock.advance(options.saveConfig - 1ms);
    EXPECT_EQ(saves, 0) << "debounced";
    EXPECT_TRUE(feed->pushes.isEmpty());
    EXPECT_TRUE(debouncer.isWaiting(FunctionTag::savePreferences)) << "the last change set the window again";

    clock.advance(1ms);
    // The windows have passed, but the save and the push may still need the event loop to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saves == 1 && feed->pushes.size() == 1; }, 5000));
    // With no alarm left, the counts below are final and not just a state in between.
    EXPECT_EQ(clock.pendingAlarms(), 0) << "nothing more to come";
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(feed->pushes.size(), 1);
    // The mode was set twice and the later value counts. The log level was set once, before that,
    // and is not lost.
    EXPECT_EQ(feed->pushes[0].mode, Mode::direct);
    EXPECT_EQ(feed->pushes[0].logLevel, LogLevel::debug);
    const Config stored = storedConfig();
    EXPECT_EQ(stored.patchClashConfig.mode, Mode::direct);
    EXPECT_EQ(stored.patchClashConfig.logLevel, LogLevel::debug);
    EXPECT_TRUE(stored.overrideDns);
}

TEST_F(AppStateListenerTest, SettingsOutsideTheLiveOptionsAreSavedButNotPushed)
{
    finishStartup();
    AppStateListener app(controller, *selectors, &shell, options);
    CoreStateListener coreListener(controller, *selectors, feed.get(), options);

    // Both settings belong to the stored configuration but not to the parameters that are pushed
    // to a running core.
    container->overrideDnsProvider.set(true);
    container->patchClashConfigProvider.update([](const ClashConfig& p) {
        ClashConfig next = p;
        next.keepAliveInterval = p.keepAliveInterval + 5;
        return next;
    });
    // Waits for the longer of the two windows, so a push would have had time to show.
    clock.advance(std::max(options.saveConfig, options.updateConfig));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saves == 1; }, 5000));
    EXPECT_EQ(clock.pendingAlarms(), 0);
    EXPECT_TRUE(feed->pushes.isEmpty());
}

TEST_F(AppStateListenerTest, NoPushBeforeTheControllerIsInitialised)
{
    CoreStateListener coreListener(controller, *selectors, feed.get(), options);
    setMode(*container, Mode::global);
    // The change is not even queued, so it will not be pushed late once the start-up ends.
    EXPECT_FALSE(debouncer.isWaiting(FunctionTag::updateConfig));
    clock.advance(options.updateConfig);
    EXPECT_TRUE(feed->pushes.isEmpty());
}

TEST_F(AppStateListenerTest, GroupReloadsAreDebouncedAcrossTheirTriggers)
{
    AppStateListener app(controller, *selectors, &shell, options);
    // Three triggers of different kinds, the page, the sort counter and the sort type, share one
    // tag and so give one reload. No start-up flag is set in this test: reloading groups does not
    // wait for them.
    container->currentPageLabelProvider.set(PageLabel::proxies);
    incrementCounter(container->sortNumProvider);
    container->proxiesStyleSettingProvider.update([](const ProxiesStyleProps& s) {
        ProxiesStyleProps next = s;
        next.sortType = ProxiesSortType::delay;
        return next;
    });
    clock.advance(options.updateGroups);
    EXPECT_EQ(core.groupReloads, 1);

    // The card type is not part of what calls for a reload.
    container->proxiesStyleSettingProvider.update([](const ProxiesStyleProps& s) {
        ProxiesStyleProps next = s;
        next.cardType = ProxyCardType::min;
        return next;
    });
    // Checks the window itself, so the clock need not be moved to know that nothing will come.
    EXPECT_FALSE(debouncer.isWaiting(FunctionTag::updateGroups));
    EXPECT_EQ(core.groupReloads, 1);
}

TEST_F(AppStateListenerTest, PublicIpCheckOnlyWhenInitialisedAndTheCardIsShown)
{
    AppStateListener app(controller, *selectors, &shell, options);
    // Taking the card off the dashboard and putting it back switches the check off and on without
    // touching the other widgets.
    const auto withoutCard = [](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.dashboardWidgets.removeAll(DashboardWidget::networkDetection);
        return next;
    };
    const auto withCard = [](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.dashboardWidgets.append(DashboardWidget::networkDetection);
        return next;
    };

    controller.triggerIpCheck();
    // Passes the window with nothing initialised; the request is dropped and not kept for later,
    // as the count of 1 at the end shows.
    clock.advance(options.checkIp);
    EXPECT_EQ(shell.ipChecks, 0) << "not initialised";

    container->appSettingProvider.update(withoutCard);
    // Sets the container's flag only. The controller's own is never set here, and the check still
    // runs once the card is shown.
    container->initProvider.set(true);
    controller.triggerIpCheck();
    clock.advance(options.checkIp);
    EXPECT_EQ(shell.ipChecks, 0) << "card not shown";

    container->appSettingProvider.update(withCard);
    controller.triggerIpCheck();
    controller.triggerIpCheck();
    clock.advance(options.checkIp);
    EXPECT_EQ(shell.ipChecks, 1) << "one check for the burst";
    EXPECT_FALSE(debouncer.isWaiting(FunctionTag::checkIp));
}

TEST_F(AppStateListenerTest, SystemDnsIsAddedWithRealTunAndRestoredOnlyAfterAnAdd)
{
    AppStateListener app(controller, *selectors, &shell, options);

    // Changes that ask for a restore while nothing was added leave the user's servers alone.
    container->networkSettingProvider.update([](const NetworkProps& n) {
        NetworkProps next = n;
        next.autoSetSystemDns = false;
        return next;
    });
    // TUN is running, but the setting is off, so this still asks for a restore. As nothing was
    // added, no call is made.
    setRealTunSession(*container, true, true);
    container->networkSettingProvider.update([](const NetworkProps& n) {
        NetworkProps next = n;
        next.autoSetSystemDns = true;
        return next;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.isChangingSystemDns(); }, 5000));
    // In the recorded calls false stands for adding and true for restoring.
    EXPECT_EQ(shell.dnsCalls, QList<bool>({ false })) << "only the add once TUN runs with the setting on";
    EXPECT_TRUE(app.systemDnsAdded());

    // Now a restore is due because an add went before it. Afterwards the listener again counts
    // nothing as added.
    setRealTunSession(*container, false, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.isChangingSystemDns(); }, 5000));
    EXPECT_EQ(shell.dnsCalls, QList<bool>({ false, true }));
    EXPECT_FALSE(app.systemDnsAdded());
}

TEST_F(AppStateListenerTest, SystemDnsChangesNeverOverlapAndTheLastWishWins)
{
    AppStateListener app(controller, *selectors, &shell, options);
    shell.dnsGate.close();
    setRealTunSession(*container, true, true); // add starts and waits
    // Checked without waiting: the add starts within the provider change and then stops at the
    // gate.
    ASSERT_EQ(shell.dnsCalls.size(), 1);
    setRealTunSession(*container, false, true); // restore wished
    setRealTunSession(*container, true, true);  // add wished again: nothing to do after the first add
    setRealTunSession(*container, false, false); // restore is the last wish
    EXPECT_EQ(shell.dnsCalls.size(), 1) << "nothing starts while a change runs";
    // When the add ends, only the latest wish is compared with what is in place. The wishes were
    // restore, add, restore, so one restore follows and the steps in between leave no calls.
    shell.dnsGate.openForGood();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.isChangingSystemDns(); }, 5000));
    EXPECT_EQ(shell.dnsCalls, QList<bool>({ false, true }));
}

TEST_F(AppStateListenerTest, NoDnsReactionWithoutTheDesktopWindowHelper)
{
    shell.desktop = false;
    AppStateListener app(controller, *selectors, &shell, options);
    setRealTunSession(*container, true, true);
    // Everything that could be pending is run first, so an empty list means that no call will
    // come.
    runEverythingDue();
    EXPECT_TRUE(shell.dnsCalls.isEmpty());
}

TEST_F(AppStateListenerTest, BrightnessFollowsThePlatformOnceInitialised)
{
    AppStateListener app(controller, *selectors, &shell, options);
    shell.brightness = Brightness::dark;
    // Ignored outright: running all that is due afterwards still leaves the brightness at light.
    app.onSystemBrightnessChanged();
    runEverythingDue();
    EXPECT_EQ(container->systemBrightnessProvider.value(), Brightness::light) << "not initialised";
    // This reaction looks at the controller's flag; the container's stays unset here.
    controller.setInitialised();
    app.onSystemBrightnessChanged();
    // The new value is put in place by a posted call, so right after the signal the old one still
    // holds.
    EXPECT_EQ(container->systemBrightnessProvider.value(), Brightness::light) << "after the next frame";
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->systemBrightnessProvider.value() == Brightness::dark; }, 5000));
}

TEST_F(AppStateListenerTest, NoReactionAfterTheListenerIsGone)
{
    finishStartup();
    {
        AppStateListener app(controller, *selectors, &shell, options);
        container->overrideDnsProvider.set(true);
        // Makes sure that a save was really pending, or the check after the block would prove
        // nothing.
        EXPECT_TRUE(debouncer.isWaiting(FunctionTag::savePreferences));
    }
    // The window ends after the listener was destroyed. Its pending work must be gone by then,
    // since it would otherwise run on an object that no longer exists.
    clock.advance(options.saveConfig);
    EXPECT_EQ(saves, 0);
}

TEST_F(CoreStateListenerTest, AChangeOfTheCurrentProfileGivesOneForcedApplyAndFreshLists)
{
    finishStartup();
    // Gives the delay list an entry, so that finding it empty later shows it was cleared.
    container->delayDataSourceProvider.putDelay(Delay { QStringLiteral("n"), QStringLiteral("u"), 40 });
    container->logsProvider.value().shareItems().add(Log::now(QStringLiteral("before"), LogLevel::info));
    CoreStateListener listener(controller, *selectors, feed.get(), options);

    container->currentProfileIdProvider.set(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listener.isApplying(); }, 5000));
    ASSERT_EQ(core.applies.size(), 1);
    // The apply is forced because another profile is now in use, and not silent because the switch
    // should be visible.
    EXPECT_TRUE(core.applies[0].force);
    EXPECT_FALSE(core.applies[0].silent);
    // Delays, logs and requests of the former profile are dropped, and the new log and request
    // lists hold at most 500 entries.
    EXPECT_TRUE(container->delayDataSourceProvider.value().isEmpty());
    EXPECT_TRUE(container->logsProvider.value().isEmpty());
    EXPECT_EQ(container->logsProvider.value().maxLength(), 500);
    EXPECT_TRUE(container->requestsProvider.value().isEmpty());
    EXPECT_EQ(container->requestsProvider.value().maxLength(), 500);

    // Other changes of the settings call for no apply of their own.
    container->overrideDnsProvider.set(true);
    clock.advance(options.updateConfig);
    EXPECT_EQ(core.applies.size(), 1);
}

TEST_F(CoreStateListenerTest, ListsKeepAThousandUntilTheFirstProfileChange)
{
    finishStartup();
    CoreStateListener listener(controller, *selectors, feed.get(), options);
    // Building the listener does not replace the lists; they keep the limit they started with.
    EXPECT_EQ(container->logsProvider.value().maxLength(), 1000);
    EXPECT_EQ(container->requestsProvider.value().maxLength(), 1000);

    container->currentProfileIdProvider.set(3);
    CappedList<Log> logs = container->logsProvider.value();
    // Adds 600 entries to a list that holds 500. The oldest 100, numbered 0 to 99, fall out and
    // the first one left is 100.
    for (int i = 0; i < 600; ++i)
        logs.add(Log::now(QString::number(i), LogLevel::info));
    EXPECT_EQ(logs.size(), 500) << "the replacement keeps at most 500";
    EXPECT_EQ(logs.items().front().payload, QStringLiteral("100"));

    // The app log's sink appends to the new list.
    logAppMessage(QStringLiteral("after"));
    // A sink still tied to the list from before the switch would lose this message.
    EXPECT_EQ(container->logsProvider.value().items().back().payload, QStringLiteral("[APP] after"));
}

TEST_F(CoreStateListenerTest, NothingHappensWhileTheAppIsStarting)
{
    // One flag is not enough: with the container's still false, a profile change gives no apply
    // and clears nothing.
    controller.setInitialised(); // initProvider still false
    container->delayDataSourceProvider.putDelay(Delay { QStringLiteral("n"), QStringLiteral("u"), 40 });
    const CappedList<Log> logsBefore = container->logsProvider.value();
    CoreStateListener listener(controller, *selectors, feed.get(), options);
    container->currentProfileIdProvider.set(9);
    runEverythingDue();
    EXPECT_TRUE(core.applies.isEmpty());
    EXPECT_FALSE(container->delayDataSourceProvider.value().isEmpty());
    EXPECT_EQ(container->logsProvider.value().maxLength(), 1000);
    // Compares with the list taken beforehand, so a replacement by a new empty list would be
    // noticed as well.
    EXPECT_TRUE(container->logsProvider.value() == logsBefore) << "the same list";
}

TEST_F(CoreStateListenerTest, SwitchesDuringAnApplyNeverStartASecondOverlappingApply)
{
    finishStartup();
    CoreStateListener listener(controller, *selectors, feed.get(), options);
    core.gate.close();

    // The first switch starts an apply, which stops at the gate. The other two only leave a note
    // that one more is needed.
    container->currentProfileIdProvider.set(1);
    container->currentProfileIdProvider.set(std::nullopt);
    container->currentProfileIdProvider.set(2);
    EXPECT_EQ(core.applies.size(), 1) << "the later switches wait for the running apply";
    // Gives one pass. The first apply ends and the second starts, which needs a pass of its own
    // because the gate stays closed.
    core.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.applies.size() == 2; }, 5000));
    core.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listener.isApplying(); }, 5000));
    EXPECT_EQ(core.applies.size(), 2) << "one more apply for every burst of switches";
    // Two applies ran in total and never both at once.
    EXPECT_EQ(core.maxInFlight, 1);
    EXPECT_TRUE(core.applies[1].force);
}

TEST_F(CoreStateListenerTest, LogStreamingFollowsTheSettingFromTheStart)
{
    container->coreStatusProvider.set(CoreStatus::connected);
    CoreStateListener listener(controller, *selectors, feed.get(), options);
    // The core is connected already, so building the listener tells it the present setting without
    // waiting for a change.
    EXPECT_EQ(feed->logCalls, QList<bool>({ false })) << "stopLog at once with openLogs off";
    const auto openLogs = [this](bool on) {
        container->appSettingProvider.update([on](const AppSettingProps& s) {
            AppSettingProps next = s;
            next.openLogs = on;
            return next;
        });
    };
    openLogs(true);
    // Another field of the same settings changes while openLogs stays on. No call follows, so the
    // record goes straight from true to the false of the next step.
    container->appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.autoRun = !s.autoRun;
        return next;
    });
    openLogs(false);
    EXPECT_EQ(feed->logCalls, QList<bool>({ false, true, false }));

    // A restarted core is a new process: it hears the setting again once it
    // is connected, and nothing while it is down.
    openLogs(true);
    // Empties the record, so what follows belongs to the restart alone.
    feed->logCalls.clear();
    container->coreStatusProvider.set(CoreStatus::disconnected);
    container->coreStatusProvider.set(CoreStatus::connecting);
    EXPECT_TRUE(feed->logCalls.isEmpty());
    container->coreStatusProvider.set(CoreStatus::connected);
    EXPECT_EQ(feed->logCalls, QList<bool>({ true }));
}

TEST_F(CoreStateListenerTest, LogStreamingWaitsForTheFirstConnection)
{
    container->appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.openLogs = true;
        return next;
    });
    // The setting is on but no core is connected yet. The listener does not send the request now
    // and makes up for it when the connection comes, so switching logs on early is not lost.
    CoreStateListener listener(controller, *selectors, feed.get(), options);
    EXPECT_TRUE(feed->logCalls.isEmpty()) << "no request waits on a core that is not there";
    container->coreStatusProvider.set(CoreStatus::connected);
    EXPECT_EQ(feed->logCalls, QList<bool>({ true }));
}

TEST_F(TrayStateListenerTest, ChangesDuringARebuildGiveExactlyOneMore)
{
    TrayStateListener tray(*views, shell);
    shell.trayGate.close();
    // The first change starts a rebuild, which waits at the gate.
    container->systemBrightnessProvider.set(Brightness::dark);
    ASSERT_EQ(shell.trayUpdates, 1);
    // Five more changes arrive during the rebuild, and together they leave a single pending mark.
    setMode(*container, Mode::global);
    setMode(*container, Mode::direct);
    container->runTimeProvider.set(5);
    container->networkSettingProvider.update([](const NetworkProps& n) {
        NetworkProps next = n;
        next.systemProxy = !n.systemProxy;
        return next;
    });
    container->sessionMixedPortProvider.set(7777);
    EXPECT_EQ(shell.trayUpdates, 1);
    EXPECT_TRUE(tray.isPending());
    shell.trayGate.openForGood();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tray.isUpdating(); }, 5000));
    // One rebuild for the first change and one for all the later ones, which reads the state as it
    // is by then.
    EXPECT_EQ(shell.trayUpdates, 2);
}

TEST_F(TrayStateListenerTest, AFailedRebuildIsLoggedAndTheNextChangeAsksAgain)
{
    DebugLogFile log([this] { return path(QStringLiteral("debug.log")); });
    TrayStateListener tray(*views, shell, &log);
    shell.failTray = true;
    setMode(*container, Mode::global);
    // The failure must still end the update. If it stayed marked as running, later changes would
    // just be noted and the tray would never be rebuilt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tray.isUpdating(); }, 5000));
    // A failed rebuild is not repeated by itself; the next change is what starts another.
    EXPECT_EQ(shell.trayUpdates, 1);
    // The log is written in the background, so the file is read only after its writes are done.
    ASSERT_TRUE(log.waitForWrites());
    EXPECT_TRUE(QString::fromUtf8(test::fileBytes(path(QStringLiteral("debug.log")))).contains(QStringLiteral("[tray] update tray failed")));

    shell.failTray = false;
    setMode(*container, Mode::direct);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tray.isUpdating(); }, 5000));
    EXPECT_EQ(shell.trayUpdates, 2);
}

TEST_F(TrayStateListenerTest, TitleFollowsEverySampleAndTheShowSetting)
{
    TrayStateListener tray(*views, shell);
    // Sets a new list object that carries the earlier samples and the added one, so the provider
    // gets a new value to announce.
    const auto addSample = [this](qint64 up, qint64 down) {
        CappedList<Traffic> next = container->trafficsProvider.value().shareItems();
        next.add(Traffic { up, down });
        container->trafficsProvider.set(next);
    };
    addSample(1700, 0);
    container->appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.showTrayTitle = false;
        return next;
    });
    addSample(0, 1048576);
    // One title for the first sample, one for the setting and one for the second sample. Each
    // carries the latest traffic along with the show flag.
    ASSERT_EQ(shell.titles.size(), 3);
    EXPECT_TRUE(shell.titles[0].show);
    EXPECT_EQ(shell.titles[0].traffic, (Traffic { 1700, 0 }));
    EXPECT_FALSE(shell.titles[1].show);
    EXPECT_FALSE(shell.titles[2].show) << "the empty title is set again for a new sample";
    EXPECT_EQ(shell.titles[2].traffic, (Traffic { 0, 1048576 }));
    // Samples arrive often, and rebuilding the tray for each would be wasteful; they reach the
    // title alone.
    EXPECT_EQ(shell.trayUpdates, 1) << "only the show setting touches the tray state";
}
