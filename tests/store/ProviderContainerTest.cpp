/*
 * Checks that the provider container derives, compares and announces state as the rest of the
 * store expects. The first tests build a container in memory, change a provider and count what its
 * listeners receive, while a few call plain helper functions or run a loading flag on a
 * hand-driven clock. The StartupTest cases then seed preferences, a secure store and a database in
 * a temporary home before building the container from them. Writes there show up in the providers
 * first and reach the database later, so those tests spin the event loop until a condition holds.
 * The last test drives the controller on top of such a container.
 */
#include "ManualClock.h"
#include "TempHome.h"
#include "WaitFor.h"
#include "support/StoreTestSupport.h"

#include "common/AppLog.h"
#include "store/AppController.h"
#include "store/Batches.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <numeric>
#include <limits>

using namespace vantorel;
using vantorel::test::waitForTask;

namespace {

// Counts announcements from any number of providers in one total. It owns the subscriptions, and
// dropping a subscription ends its listening, so a Counter declared after the container stops
// listening before the container is destroyed.
class Counter {
public:
    template <class P> void watch(P& provider)
    {
        using T = std::decay_t<decltype(provider.value())>;
        // The callback captures this, so a Counter must stay at its address once it watches
        // something; a copy or move would leave the callbacks counting into the old object.
        // Decaying the type of value() gives the plain value type whether value() returns a
        // reference or not.
        m_subscriptions.push_back(provider.listen([this](const T&, const T&) { ++count; }));
    }
    int count = 0;

private:
    std::vector<Subscription> m_subscriptions;
};

// Builds a container without a database or stored files. The 13 and the light brightness are fixed
// here, and the first test reads both back from the providers.
std::unique_ptr<ProviderContainer> makeContainer(const Config& config = {})
{
    return std::make_unique<ProviderContainer>(makeStartupAppState(13, Brightness::light), config, std::nullopt);
}

// Equal arguments give equal profiles, which the comparison tests rely on. The selection depends
// on the id alone: id 2 picks node-2 whatever its label, so renaming a profile leaves its
// selectedMap equal.
Profile profile(qint64 id, const QString& label)
{
    Profile p;
    p.id = id;
    p.label = label;
    p.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("node-") + QString::number(id));
    return p;
}

} // namespace

TEST(ProviderContainer, StartsFromTheAppStateAndTheStoredConfig)
{
    Config config;
    config.currentProfileId = 4;
    config.overrideDns = true;
    config.patchClashConfig.mixedPort = 7000;
    auto c = makeContainer(config);
    EXPECT_EQ(c->versionProvider.value(), 13);
    EXPECT_EQ(c->systemBrightnessProvider.value(), Brightness::light);
    EXPECT_EQ(c->coreStatusProvider.value(), CoreStatus::connecting);
    EXPECT_EQ(c->logsProvider.value().maxLength(), 1000);
    EXPECT_EQ(c->trafficsProvider.value().maxLength(), 30);
    EXPECT_FALSE(c->isStartProvider.value());
    EXPECT_EQ(c->currentProfileIdProvider.value(), 4);
    EXPECT_EQ(c->configProvider.value(), config);
    // No session port is set, so the effective port is the configured 7000.
    EXPECT_EQ(c->effectiveMixedPortProvider.value(), 7000);
    EXPECT_FALSE(c->loadingProvider(LoadingTag::profiles).value());
    EXPECT_EQ(c->queryProvider(QueryTag::proxies).value(), QString());
}

TEST(ProviderContainer, ConfigFollowsEverySettingAndAnnouncesOnlyChanges)
{
    auto c = makeContainer();
    Counter changes;
    changes.watch(c->configProvider);
    // The update runs but returns its input, so the result compares equal to the old record and
    // the assembled config has nothing to announce.
    c->appSettingProvider.updateState([](const AppSettingProps& p) { return p; });
    EXPECT_EQ(changes.count, 0) << "an equal record announces nothing";
    c->appSettingProvider.updateState([](AppSettingProps p) {
        p.autoRun = true;
        return p;
    });
    c->windowSettingProvider.updateState([](WindowProps p) {
        p.width = 800;
        return p;
    });
    c->vpnSettingProvider.updateState([](VpnProps p) {
        // Flipping the current value guarantees a change whatever the default is; writing a fixed
        // true could equal the default and announce nothing.
        p.ipv6 = !p.ipv6;
        return p;
    });
    c->networkSettingProvider.updateState([](NetworkProps p) {
        p.systemProxy = !p.systemProxy;
        return p;
    });
    c->themeSettingProvider.updateState([](ThemeProps p) {
        p.pureBlack = !p.pureBlack;
        return p;
    });
    c->currentProfileIdProvider.set(9);
    c->davSettingProvider.set(DAVProps{});
    c->overrideDnsProvider.set(true);
    c->hotKeyActionsProvider.set({HotKeyAction{}});
    c->proxiesStyleSettingProvider.updateState([](ProxiesStyleProps p) {
        p.type = ProxiesType::list;
        return p;
    });
    // Returning an empty optional means "leave the state alone", so this call must not add to the
    // count checked next.
    c->patchClashConfigProvider.updateStateUnlessNull([](const ClashConfig&) { return std::optional<ClashConfig>(); });
    // Ten settings changed above, from autoRun to the proxies style, with one announcement apiece.
    // A higher count would mean that one change rebuilt the config more than once, a lower one
    // that a setting is not followed.
    EXPECT_EQ(changes.count, 10);
    c->patchClashConfigProvider.updateStateUnlessNull([](ClashConfig p) {
        p.allowLan = !p.allowLan;
        return std::optional<ClashConfig>(p);
    });
    EXPECT_EQ(changes.count, 11);
    // Assembles the config afresh from the current value of the individual providers. Comparing it
    // with configProvider catches a setting that was announced but landed in the wrong field or
    // kept its old value.
    const Config expected = ProviderContainer::assembleConfig(c->currentProfileIdProvider.value(),
        c->overrideDnsProvider.value(), c->hotKeyActionsProvider.value(), c->appSettingProvider.value(),
        c->davSettingProvider.value(), c->networkSettingProvider.value(), c->vpnSettingProvider.value(),
        c->themeSettingProvider.value(), c->proxiesStyleSettingProvider.value(), c->windowSettingProvider.value(),
        c->patchClashConfigProvider.value());
    EXPECT_EQ(c->configProvider.value(), expected);
    EXPECT_TRUE(c->configProvider.value().appSettingProps.autoRun);
}

TEST(ProviderContainer, ListsAndMapsAnnounceEveryNewValueExceptTheElementWiseLists)
{
    auto c = makeContainer();
    Counter groups, profiles, delays, selected;
    groups.watch(c->groupsProvider);
    profiles.watch(c->profilesProvider);
    delays.watch(c->delayDataSourceProvider);
    selected.watch(c->selectedItemsProvider(QStringLiteral("rules")));
    // The list was empty already, yet setting an empty list counts as a new value, as it does for
    // the selected items below. Listeners of these providers must therefore expect announcements
    // that carry equal content.
    c->groupsProvider.set({});
    c->selectedItemsProvider(QStringLiteral("rules")).set({});
    EXPECT_EQ(groups.count, 1);
    EXPECT_EQ(selected.count, 1);
    // This replaces the whole map through the inner provider. It announces even an equal map,
    // whereas putDelay skips an equal result.
    c->delayDataSourceProvider.provider().set(DelayMap());
    EXPECT_EQ(delays.count, 1);

    c->profilesProvider.set({profile(1, QStringLiteral("a")), profile(2, QStringLiteral("b"))});
    c->profilesProvider.set({profile(1, QStringLiteral("a")), profile(2, QStringLiteral("b"))});
    EXPECT_EQ(profiles.count, 1) << "equal profiles in the same order are no change";
    // The comparison goes element by element, so the same two profiles in swapped order are a
    // change and bring the count to 2.
    c->profilesProvider.set({profile(2, QStringLiteral("b")), profile(1, QStringLiteral("a"))});
    EXPECT_EQ(profiles.count, 2);

    // Loaded lists compare by their last loaded list; a failure keeps it.
    Counter scripts;
    scripts.watch(c->scriptsProvider);
    c->scriptsProvider.set(ScriptsValue::loaded({}));
    c->scriptsProvider.set(ScriptsValue::loaded({}));
    // The first loaded empty list is announced because nothing had been loaded before, and the
    // second equals it. The error keeps that last list, so it compares equal too and the count
    // stays at 1. A listener that must react to failures cannot rely on this announcement.
    c->scriptsProvider.set(c->scriptsProvider.value().withError(QStringLiteral("gone")));
    EXPECT_EQ(scripts.count, 1);
}

// NaN compares unequal to everything, itself included, so a change test based on equality sees a
// new value at every set. Setting 0.0 first shows that ordinary equal numbers stay silent.
TEST(ProviderContainer, RealsThatAreNotANumberAlwaysAnnounce)
{
    auto c = makeContainer();
    Counter side;
    side.watch(c->sideWidthProvider);
    c->sideWidthProvider.set(0.0);
    EXPECT_EQ(side.count, 0);
    c->sideWidthProvider.set(std::numeric_limits<double>::quiet_NaN());
    c->sideWidthProvider.set(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(side.count, 2);
}

TEST(ProviderContainer, ViewModeByWidth)
{
    struct Case {
        double width;
        ViewMode mode;
    };
    // Both limits belong to the smaller mode: 600 is still mobile and 840 still laptop, while half
    // a unit more moves up. NaN fails every less-or-equal test and so ends in the last mode,
    // desktop.
    const Case cases[] = {{0, ViewMode::mobile}, {600, ViewMode::mobile}, {600.5, ViewMode::laptop},
        {840, ViewMode::laptop}, {840.5, ViewMode::desktop}, {std::nan(""), ViewMode::desktop}};
    auto c = makeContainer();
    EXPECT_TRUE(c->isMobileViewProvider.value());
    for (const Case& k : cases) {
        c->viewSizeProvider.set(ViewSize{k.width, 700});
        EXPECT_EQ(c->viewModeProvider.value(), k.mode) << k.width;
        EXPECT_EQ(c->isMobileViewProvider.value(), k.mode == ViewMode::mobile);
    }
    c->viewSizeProvider.set(ViewSize{900, 700});
    c->sideWidthProvider.set(60);
    // The content width is the view width less the side width: 900 - 60 = 840.
    EXPECT_EQ(c->contentWidthProvider.value(), 840);
    EXPECT_EQ(c->overlayTopOffsetProvider.value(), 84);
}

// The result has a floor of one column, so a view that has no width yet, or a NaN width, still
// yields a usable column count.
TEST(ProviderContainer, ProfileColumns)
{
    EXPECT_EQ(ProviderContainer::profileColumns(600), 2);
    EXPECT_EQ(ProviderContainer::profileColumns(279), 1);
    EXPECT_EQ(ProviderContainer::profileColumns(0), 1);
    EXPECT_EQ(ProviderContainer::profileColumns(std::nan("")), 1);
}

TEST(ProviderContainer, CurrentProfileAndItsSelections)
{
    auto c = makeContainer();
    // With no current profile the derived providers fall back to empty values instead of failing:
    // no profile, an empty selection and the standard overwrite type, the latter also for an
    // unknown id such as 77.
    EXPECT_EQ(c->currentProfileProvider.value(), std::nullopt);
    EXPECT_TRUE(c->selectedMapProvider.value().isEmpty());
    EXPECT_TRUE(c->unfoldSetProvider.value().isEmpty());
    EXPECT_EQ(c->overwriteTypeProvider(77).value(), OverwriteType::standard);
    EXPECT_EQ(c->profileProvider(std::nullopt).value(), std::nullopt);

    c->profilesProvider.set({profile(1, QStringLiteral("a")), profile(2, QStringLiteral("b"))});
    c->currentProfileIdProvider.set(3);
    EXPECT_EQ(c->currentProfileProvider.value(), std::nullopt) << "an id no profile has";
    c->currentProfileIdProvider.set(2);
    ASSERT_TRUE(c->currentProfileProvider.value());
    EXPECT_EQ(c->currentProfileProvider.value()->label, QStringLiteral("b"));
    EXPECT_EQ(c->profileProvider(1).value()->label, QStringLiteral("a"));
    // Asking twice for the same id returns the same object, so listeners registered through one
    // call see changes reached through another.
    EXPECT_EQ(&c->profileProvider(1), &c->profileProvider(1));

    Counter current, selection;
    current.watch(c->currentProfileProvider);
    selection.watch(c->selectedMapProvider);
    // Only the label of the current profile differs. The profile provider must announce it, while
    // the selection derived from that profile still compares equal and stays quiet; without that
    // second comparison, a rename would rebuild whatever depends on the selection.
    c->profilesProvider.set({profile(1, QStringLiteral("a")), profile(2, QStringLiteral("renamed"))});
    EXPECT_EQ(current.count, 1);
    EXPECT_EQ(selection.count, 0) << "a new label leaves the selection alone";

    Profile scripted = profile(2, QStringLiteral("renamed"));
    scripted.overwriteType = OverwriteType::script;
    c->profilesProvider.set({profile(1, QStringLiteral("a")), scripted});
    EXPECT_EQ(c->overwriteTypeProvider(2).value(), OverwriteType::script);

    c->viewSizeProvider.set(ViewSize{600, 600});
    EXPECT_EQ(c->profilesStateProvider.value().columns, 2);
    EXPECT_EQ(c->profilesStateProvider.value().currentProfileId, 2);
}

// The session port overrides the configured one until the configured port itself changes. Here the
// config starts at 26800 and the session at 26801. Changing allowLan or writing 26800 again keeps
// the session port; writing 26801 is a real change of the config, so the session port is dropped
// and 26801 now comes from the config.
TEST(ProviderContainer, SessionMixedPortIsForgottenOnlyWhenTheUserSetsAnotherPort)
{
    auto c = makeContainer();
    c->sessionMixedPortProvider.set(26801);
    EXPECT_EQ(c->effectiveMixedPortProvider.value(), 26801);
    c->patchClashConfigProvider.updateState([](ClashConfig p) {
        p.allowLan = true;
        return p;
    });
    c->patchClashConfigProvider.updateState([](ClashConfig p) {
        p.mixedPort = 26800; // the value it already has
        return p;
    });
    EXPECT_EQ(c->sessionMixedPortProvider.value(), 26801);
    c->patchClashConfigProvider.updateState([](ClashConfig p) {
        p.mixedPort = 26801;
        return p;
    });
    EXPECT_EQ(c->sessionMixedPortProvider.value(), std::nullopt) << "cleared even though it equals the new port";
    EXPECT_EQ(c->effectiveMixedPortProvider.value(), 26801);
}

TEST(ProviderContainer, PutDelayReplacesTheMapOnlyForANewValue)
{
    auto c = makeContainer();
    QList<std::optional<qint64>> seen;
    auto sub = c->delayDataSourceProvider.listen([&](const DelayMap&, const DelayMap& next) {
        // Records the delay of n1 under the first URL at every announcement, whichever entry
        // caused it. The later result for the other URL therefore appends 85 once more, which is
        // why the size is checked there and not the content.
        seen << next.value(QStringLiteral("https://t")).value(QStringLiteral("n1"));
    });
    const QString url = QStringLiteral("https://t");
    c->delayDataSourceProvider.putDelay(Delay{QStringLiteral("n1"), url, 0});
    c->delayDataSourceProvider.putDelay(Delay{QStringLiteral("n1"), url, 85});
    c->delayDataSourceProvider.putDelay(Delay{QStringLiteral("n1"), url, 85});
    EXPECT_EQ(seen, (QList<std::optional<qint64>>{0, 85}));
    // A missing entry counts as none, so storing none changes nothing.
    c->delayDataSourceProvider.putDelay(Delay{QStringLiteral("n2"), url, std::nullopt});
    EXPECT_EQ(seen.size(), 2);
    c->delayDataSourceProvider.putDelay(Delay{QStringLiteral("n1"), QStringLiteral("https://other"), -1});
    EXPECT_EQ(seen.size(), 3);
    // The new URL gets a map of its own with the single entry n1; the entries of the first URL are
    // not mixed in.
    EXPECT_EQ(c->delayDataSourceProvider.value().value(QStringLiteral("https://other")).size(), 1);
}

TEST(ProviderContainer, ADelayResultChangesTheStoreInPlaceAndStillAnnouncesIt)
{
    auto c = makeContainer();
    const QString url = QStringLiteral("https://t");
    DelayDataSource& delays = c->delayDataSourceProvider;
    for (int i = 0; i < 1000; ++i)
        delays.putDelay(Delay{QStringLiteral("n%1").arg(i), url, 0});
    int announced = 0;
    auto sub = delays.listen([&](const DelayMap&, const DelayMap&) { ++announced; });
    // A copy of the thousand entries per result made a test of a thousand
    // proxies a million entry copies.
    const auto* storage = delays.value().find(url)->entries().constData();
    delays.putDelay(Delay{QStringLiteral("n500"), url, 85});
    delays.putDelay(Delay{QStringLiteral("n999"), url, -1});
    EXPECT_EQ(delays.value().find(url)->entries().constData(), storage);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(delays.delayOf(url, QStringLiteral("n500")), 85);
    EXPECT_EQ(delays.delayOf(url, QStringLiteral("n999")), -1);
    // Names were inserted in order from n0, so n500 sits at index 500. Updating it must overwrite
    // the entry there and not remove and append it.
    EXPECT_EQ(delays.value().find(url)->keys().at(500), QStringLiteral("n500")) << "an entry keeps its place";
}

// A batch holds up to 100 items: 250 items give 100, 100 and 50, and the second batch starts at
// item 100. Exactly 100 items give one batch with no empty one trailing, and an empty list gives
// no batch at all.
TEST(ProviderContainer, SplitIntoBatches)
{
    QList<int> items(250);
    std::iota(items.begin(), items.end(), 0);
    const auto batches = splitIntoBatches(items);
    ASSERT_EQ(batches.size(), 3);
    EXPECT_EQ(batches[0].size(), 100);
    EXPECT_EQ(batches[2].size(), 50);
    EXPECT_EQ(batches[1].front(), 100);
    EXPECT_EQ(splitIntoBatches(items.mid(0, 100)).size(), 1);
    EXPECT_TRUE(splitIntoBatches(QList<int>()).isEmpty());
}

// The first argument is the state about to be used, the second the one applied last. Swapping them
// would change what the overrideDns cases test.
TEST(ProviderContainer, NeedsSetup)
{
    SetupState base;
    base.profileId = 1;
    base.profileLastUpdateDate = 10;
    base.addedRules = {Rule{1, QStringLiteral("DOMAIN,a,DIRECT"), std::nullopt}};
    // Copies base and applies one change, so a case differs from base in just the fields its
    // lambda touches. base itself must stay unchanged, as it also serves as the earlier state.
    auto with = [&](auto change) {
        SetupState s = base;
        change(s);
        return s;
    };
    // With no earlier state there is nothing to compare with, and the answer is false; a caller
    // that needs a first setup cannot depend on this function to ask for it.
    EXPECT_FALSE(needsSetup(base, std::nullopt));
    EXPECT_FALSE(needsSetup(base, base));
    EXPECT_TRUE(needsSetup(with([](SetupState& s) { s.profileId = 2; }), base));
    EXPECT_TRUE(needsSetup(with([](SetupState& s) { s.addedRules.clear(); }), base));
    EXPECT_FALSE(needsSetup(with([](SetupState& s) { s.script = Script{}; }), base)) << "standard ignores the script";
    SetupState scripted = with([](SetupState& s) { s.overwriteType = OverwriteType::script; });
    EXPECT_FALSE(needsSetup(with([](SetupState& s) {
        s.overwriteType = OverwriteType::script;
        s.addedRules.clear();
    }),
        scripted))
        << "script mode ignores the rules";
    EXPECT_TRUE(needsSetup(with([](SetupState& s) { s.overwriteType = OverwriteType::script; }), base))
        << "a new overwrite type alone changes what the core gets";
    SetupState dnsOn = with([](SetupState& s) { s.overrideDns = true; });
    EXPECT_TRUE(needsSetup(base, dnsOn)) << "overrideDns switched off";
    // The dns settings count only while overrideDns is on: here it is off in both states, so the
    // difference is ignored. In the next case it is on in both, and the same difference requires a
    // setup.
    EXPECT_FALSE(needsSetup(with([](SetupState& s) { s.dns.ipv6 = !s.dns.ipv6; }), base));
    EXPECT_TRUE(needsSetup(with([](SetupState& s) {
        s.overrideDns = true;
        s.dns.ipv6 = !s.dns.ipv6;
    }),
        dnsOn));
}

// The minimum runs from the begin, not from the finish. After 400 ms of work the finish leaves 600
// ms to wait: at 400 + 599 = 999 ms the flag is still on, and one more millisecond turns it off.
// The manual clock makes these borders exact without real waiting.
TEST(LoadingFlag, StaysOnAtLeastOneSecond)
{
    using namespace std::chrono_literals;
    test::ManualClock clock;
    LoadingFlag flag(QStringLiteral("loadingProvider"), clock);
    flag.beginLoading();
    clock.advance(400ms);
    flag.finishLoadingAfterMinimum();
    EXPECT_TRUE(flag.value()) << "finishing early waits";
    clock.advance(599ms);
    EXPECT_TRUE(flag.value());
    clock.advance(1ms);
    EXPECT_FALSE(flag.value()) << "off one second after the begin";

    // Work that took longer than the minimum ends at once.
    flag.beginLoading();
    clock.advance(1500ms);
    flag.finishLoadingAfterMinimum();
    EXPECT_FALSE(flag.value());
    // The one second had already passed, so the flag went off directly and no alarm was set that
    // could later switch off a newer loading.
    EXPECT_EQ(clock.pendingAlarms(), 0);

    // A new begin before the timer fires keeps it on.
    flag.beginLoading();
    flag.finishLoadingAfterMinimum();
    clock.advance(300ms);
    // This begin restarts the minimum and cancels the pending alarm. Were the old alarm kept, it
    // would fire 700 ms from here and end a loading that is still running.
    flag.beginLoading();
    EXPECT_EQ(clock.pendingAlarms(), 0) << "the first finish's timer no longer counts";
    clock.advance(900ms);
    // 900 ms after the second begin the flag is on because that loading has not been finished.
    // Finishing it now leaves 100 ms of the second to wait.
    EXPECT_TRUE(flag.value());
    flag.finishLoadingAfterMinimum();
    EXPECT_TRUE(flag.value());
    clock.advance(100ms);
    EXPECT_FALSE(flag.value()) << "one second after the second begin";
}

namespace {

// Gives each test its own home directory with empty stores and a database file. The container is
// not built in SetUp, because tests first write the data that the build is meant to find.
class StartupTest : public vantorel::test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_prefs = std::make_unique<Preferences>(path(QStringLiteral("preferences.json")));
        // The loader reads the same preferences and secure store that the tests write to later, so
        // data written between SetUp and build() is seen by the build.
        m_loader = std::make_unique<StoredConfigLoader>(*m_prefs, m_secure, home());
        m_db = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(home()));
    }
    void TearDown() override
    {
        // The container goes first, since it still watches queries of the database; the database
        // goes before the base class clears up the home that holds its file.
        m_container.reset();
        m_db.reset();
        TempHome::TearDown();
    }
    // Runs the asynchronous build to its end. The reference stays valid until TearDown or until
    // another build() replaces the container.
    ProviderContainer& build()
    {
        ProviderContainerInputs inputs;
        inputs.storedConfig = m_loader.get();
        inputs.database = m_db.get();
        inputs.osMajorVersion = 14;
        m_container = waitForTask(buildProviderContainer(inputs));
        return *m_container;
    }

    // Declared before the loader that uses it, so it is destroyed after the loader; the same holds
    // for m_prefs.
    MemorySecureStore m_secure;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<StoredConfigLoader> m_loader;
    std::unique_ptr<db::AppDatabase> m_db;
    std::unique_ptr<ProviderContainer> m_container;
};

// Waits up to ten seconds while the event loop keeps running, so results delivered through events
// can arrive. For a void future there is no result to return.
template <class T> T await(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

} // namespace

TEST_F(StartupTest, BuildsFromTheStoresAndTheDatabase)
{
    m_secure.write(QStringLiteral("auth_token"), QStringLiteral("tok"));
    Profile a = profile(11, QStringLiteral("a"));
    a.order = 5;
    Profile b = profile(12, QStringLiteral("b"));
    b.order = 9;
    // Both rows are awaited, so they are in the database before the build loads the list.
    await(m_db->profilesDao().upsertProfile(a));
    await(m_db->profilesDao().upsertProfile(b));

    ProviderContainer& c = build();
    EXPECT_EQ(c.authTokenProvider.value(), QStringLiteral("tok"));
    EXPECT_EQ(c.versionProvider.value(), 14);
    ASSERT_EQ(c.profilesProvider.value().size(), 2);
    EXPECT_EQ(m_prefs->getInt(QStringLiteral("version")), 1) << "first start migrated";

    // The start-up writes the list back with orders renumbered from 0.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Orders 5 and 9 become 0 and 1, keeping the sequence. The rewrite is not finished when
        // build() returns, hence the wait.
        const auto& list = c.profilesProvider.value();
        return list.size() == 2 && list[0].order == 0 && list[1].order == 1;
    }, 10000));
}

TEST_F(StartupTest, DatabaseBackedProvidersWriteOptimisticallyAndFollowTheQueries)
{
    ProviderContainer& c = build();
    // Waiting for the first load gives a known empty list to start from, so the single entry seen
    // after putScript comes from that call and not from the database.
    EXPECT_EQ(waitForTask(c.readScripts()), QList<Script>());
    Script s;
    s.id = 3;
    s.label = QStringLiteral("rewrite");
    c.putScript(s);
    EXPECT_EQ(c.scriptsProvider.value().valueOr({}).size(), 1) << "the list changes before the write";
    // The outer optional tells whether the list has loaded, the inner one whether a script was
    // found. The next line shows the difference: with no id, the answer is loaded but holds no
    // script.
    EXPECT_EQ(c.scriptProvider(3).value().value, std::optional<Script>(s));
    EXPECT_EQ(c.scriptProvider(std::nullopt).value().value, std::optional<std::optional<Script>>(std::optional<Script>()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return await(m_db->scriptsDao().selectAllScripts().get()).size() == 1; }, 10000));

    Rule rule{21, QStringLiteral("DOMAIN,example.test,DIRECT"), std::nullopt};
    c.putProfileRule(11, rule);
    EXPECT_EQ(c.profileAddedRulesProvider(11).value().valueOr({}).size(), 1);
    // Two providers show the rules of a profile: profileAddedRulesProvider changes at once, as
    // checked above, while addedRuleStreamProvider carries the query's answer. Waiting on the
    // latter shows that the row was really written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.addedRuleStreamProvider(11).value().valueOr({}).size() == 1; }, 10000))
        << "the effective rules follow the watched query";
    EXPECT_EQ(waitForTask(c.readAddedRules(11)).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.profileAddedRulesProvider(11).value().valueOr({}).size() == 1; }, 10000));

    // A write made elsewhere reaches the provider through the watched query.
    await(m_db->profilesDao().upsertProfile(profile(40, QStringLiteral("outside"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.profilesProvider.value().size() == 1; }, 10000));
}

// A list whose first load fails has loaded: what waits for it gets the error.
TEST_F(StartupTest, ListsWhoseFirstLoadFailsStopLoading)
{
    await(m_db->profilesDao().upsertProfile(profile(1, QStringLiteral("p")))); // the file and its tables are made
    sqlite3* db = nullptr;
    // A second connection drops the table behind the back of m_db, so the build finds a working
    // database in which the scripts query alone must fail.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db::AppDatabase::databaseFilePath(home())).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE scripts", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ProviderContainer& c = build();
    bool failed = false;
    // The lambda has a name because a coroutine reaches its captures through the lambda object; a
    // temporary one would be gone by the time readScripts resumes it.
    auto read = [&]() -> QCoro::Task<> {
        try {
            co_await c.readScripts();
        } catch (const db::DatabaseError& error) {
            failed = error.message().contains(QStringLiteral("scripts"));
        }
    };
    auto reading = read();
    VT_WAIT_FOR(failed);
    EXPECT_TRUE(c.scriptsProvider.value().hasError());
    // There was no earlier list to keep, so the value stays empty next to the error.
    EXPECT_FALSE(c.scriptsProvider.value().value);
}

// Proxy picks in a burst: the watched query may have read the table before the
// second pick's write. Its answer must never put the first list back, or a pick
// made from what is shown then writes the second one out of the database.
TEST_F(StartupTest, AnAnswerOlderThanTheLastWriteIsNeverShown)
{
    ProviderContainer& c = build();
    c.putProfileEntry(profile(11, QStringLiteral("a")));
    // The row and the shown list must both be in place before the burst, or the answer to this
    // first write could be mistaken for one to the picks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return await(m_db->profilesDao().selectProfilesOrdered().get()).size() == 1; }, 10000));
    VT_WAIT_FOR_MS(c.profilesProvider.value().size() == 1, 10000);

    const auto pick = [&](const char* group, const char* proxy) {
        // A pick copies the profile as currently shown and adds one selection. Made from a list
        // without "Auto", it would store a profile without "Auto" and erase the second pick.
        c.updateProfile(11, [&](const Profile& p) {
            Profile next = p;
            next.selectedMap.insert(QString::fromUtf8(group), QString::fromUtf8(proxy));
            return next;
        });
    };
    bool secondPicked = false;
    bool pickedAgain = false;
    bool oldListShown = false;
    Subscription shown = c.profilesProvider.listen([&](const QList<Profile>&, const QList<Profile>& list) {
        // Looks at the first one-profile list announced after the second pick and ignores later
        // ones, so the third pick is made once.
        if (!secondPicked || pickedAgain || list.size() != 1)
            return;
        oldListShown = oldListShown || !list[0].selectedMap.contains(QStringLiteral("Auto"));
        // The user picks again from what the page shows.
        pickedAgain = true;
        pick("Other", "node-c");
    });
    // The first pick's commit starts a run of the watched query; the second
    // pick is written right after it, before that run has answered.
    QObject uiThread;
    // uiThread serves as context object: the handler runs in the thread that object lives in, the
    // test's own, even if the signal is emitted from another thread.
    QMetaObject::Connection burst = QObject::connect(&m_db->database(), &db::Database::tablesChanged, &uiThread, [&] {
        if (secondPicked)
            return;
        pick("Auto", "node-b");
        // Set after pick() returns, so the list that this pick announces itself is not taken for a
        // query's answer by the listener above.
        secondPicked = true;
    });
    pick("Proxy", "node-a");
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondPicked; }, 10000));
    // Reads queued behind the watched runs: their answers have all been delivered after these.
    for (int i = 0; i < 5; ++i) {
        await(m_db->profilesDao().selectProfilesOrdered().get());
        QCoreApplication::processEvents();
    }
    QObject::disconnect(burst);

    EXPECT_FALSE(oldListShown);
    const QList<Profile> rows = await(m_db->profilesDao().selectProfilesOrdered().get());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].selectedMap.value(QStringLiteral("Proxy")), QStringLiteral("node-a"));
    EXPECT_EQ(rows[0].selectedMap.value(QStringLiteral("Auto")), QStringLiteral("node-b")) << "the second pick was lost";
    ASSERT_EQ(c.profilesProvider.value().size(), 1);
    // Memory and database must agree in the end, whichever answers arrived in between.
    EXPECT_EQ(c.profilesProvider.value()[0], rows[0]);
}

// A profile's rule lists live while something listens: the override page of
// each profile opened, the setup reading the current one. Afterwards their
// queries must not rerun at every rules write for the rest of the run.
TEST_F(StartupTest, PerProfileRuleListsGoWhenNobodyListens)
{
    ProviderContainer& c = build();
    const auto ignore = [](const auto&, const auto&) {};
    std::vector<Subscription> pages;
    for (const qint64 id : { 11, 12, 13 }) {
        pages.push_back(c.profileAddedRulesProvider(id).listen(ignore));
        pages.push_back(c.profileDisabledRuleIdsProvider(id).listen(ignore));
        EXPECT_EQ(waitForTask(c.readAddedRules(id)), QList<Rule>());
    }
    // Three profiles with two lists apiece make 6 queries. The count also shows that the
    // readAddedRules calls left no query of their own behind.
    VT_WAIT_FOR(!c.addedRuleStreamProvider.contains(11) && c.watchedRuleQueries() == 6);
    EXPECT_TRUE(c.profileAddedRulesProvider.contains(12));

    // The first two subscriptions are the added and the disabled list of profile 11, in the order
    // pushed above. Ending them removes two queries, 6 - 2 = 4, and leaves profiles 12 and 13
    // alone.
    pages.erase(pages.begin(), pages.begin() + 2);
    VT_WAIT_FOR(!c.profileAddedRulesProvider.contains(11));
    EXPECT_FALSE(c.profileDisabledRuleIdsProvider.contains(11));
    EXPECT_EQ(c.watchedRuleQueries(), 4);
    pages.clear();
    VT_WAIT_FOR(c.watchedRuleQueries() == 0);
    EXPECT_EQ(c.profileAddedRulesProvider.size(), 0);

    // Read anew, a list loads what was written while nobody listened.
    await(m_db->rulesDao().addProfileRule(12, Rule { 31, QStringLiteral("DOMAIN,a.test,DIRECT"), std::nullopt }));
    EXPECT_EQ(waitForTask(c.readAddedRules(12)).size(), 1);
    VT_WAIT_FOR(c.watchedRuleQueries() == 0);

    // Written without a listener (the notifier made the member): it goes at its query's next run.
    c.putProfileRule(13, Rule { 32, QStringLiteral("DOMAIN,b.test,DIRECT"), std::nullopt });
    EXPECT_EQ(c.profileAddedRulesProvider(13).value().valueOr({}).size(), 1);
    VT_WAIT_FOR(c.watchedRuleQueries() == 0);
    // Dropping the unused list frees the provider and its query; the rule written through it
    // remains in the database.
    EXPECT_EQ(await(m_db->rulesDao().rules(db::LinkTarget { 13, RuleScene::added }).get()).size(), 1);
}

TEST_F(StartupTest, DamagedConfigurationStopsTheBuild)
{
    // Version 1 is what a migrated first start leaves behind. The stored config holds a number
    // where overrideDns needs a boolean, and the build must report that instead of going on with
    // defaults, which a later save would write over the user's settings.
    m_prefs->setInt(QStringLiteral("version"), 1);
    m_prefs->setString(QStringLiteral("config"), QStringLiteral("{\"overrideDns\": 3}"));
    ProviderContainerInputs inputs;
    inputs.storedConfig = m_loader.get();
    inputs.database = m_db.get();
    EXPECT_THROW(waitForTask(buildProviderContainer(inputs)), DamagedDataError);
}

TEST_F(StartupTest, ControllerReadsWritesAndFlushesThePendingSave)
{
    ProviderContainer& c = build();
    AppController controller;
    QObject root;
    controller.attach(&root, c);
    auto other = makeContainer();
    // Attaches a different container with a null root, so the two checks below would notice if
    // either the context or the container were replaced.
    controller.attach(nullptr, *other);
    EXPECT_EQ(controller.rootContext(), &root) << "a second attach keeps the first";
    EXPECT_EQ(&controller.container(), &c);
    controller.setStoredConfig(m_loader.get());

    controller.triggerIpCheck();
    controller.triggerIpCheck();
    EXPECT_EQ(c.checkIpNumProvider.value(), 2);
    controller.bumpSortNum();
    EXPECT_EQ(c.sortNumProvider.value(), 1);
    controller.addDelayResult(Delay{QStringLiteral("n"), QStringLiteral("u"), 12});
    EXPECT_EQ(c.delayDataSourceProvider.value().value(QStringLiteral("u")).value(QStringLiteral("n")), 12);
    // Without a tag there is no loading flag to switch on; the call must simply be accepted.
    controller.beginLoading(std::nullopt);
    controller.beginLoading(LoadingTag::proxies);
    EXPECT_TRUE(c.loadingProvider(LoadingTag::proxies).value());
    EXPECT_EQ(controller.readMixedPort(), 26800);
    EXPECT_EQ(waitForTask(controller.applyProfile()), QString()) << "no core control: skipped";

    c.overrideDnsProvider.set(true);
    // Scheduling alone leaves the stored config unchanged, so a change can be pending for a while.
    // A shutdown has to await flushConfigSave(), or that change would be lost.
    controller.scheduleConfigSave();
    EXPECT_FALSE(Config::fromJson(json::parse(*m_prefs->getString(QStringLiteral("config")))).overrideDns)
        << "debounced";
    waitForTask(controller.flushConfigSave());
    EXPECT_TRUE(Config::fromJson(json::parse(*m_prefs->getString(QStringLiteral("config")))).overrideDns)
        << "the exit's flush stores the last change";
    // A second Preferences object reads the file again, which shows that the flush reached the
    // disk and not just the values held in memory.
    Preferences reread(m_prefs->filePath());
    EXPECT_TRUE(Config::fromJson(json::parse(*reread.getString(QStringLiteral("config")))).overrideDns);

    // From here on application messages go to the container's log. The log is still empty, so the
    // next message must be its single entry.
    controller.setInitialised();
    logAppMessage(QStringLiteral("hello"));
    ASSERT_EQ(c.logsProvider.value().size(), 1);
    EXPECT_EQ(c.logsProvider.value().items().front().payload, QStringLiteral("[APP] hello"));
    controller.detach();
    logAppMessage(QStringLiteral("after detach"));
    EXPECT_EQ(c.logsProvider.value().size(), 1) << "a detached controller's sink must not reach its old state";
    {
        // This controller is destroyed without detach(), so its destructor has to unhook the log
        // sink itself; otherwise the message after the block would go through a dead object.
        AppController scoped;
        scoped.attach(nullptr, c);
        scoped.setInitialised();
    }
    logAppMessage(QStringLiteral("after the controller is gone"));
    EXPECT_EQ(c.logsProvider.value().size(), 1) << "nor may a destroyed controller's";
}
