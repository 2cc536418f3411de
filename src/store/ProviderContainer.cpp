/*
 * Keeps the app's state in observable providers and derives further values from them with
 * selectors. Once a database is attached, query watches feed the profile, script and rule
 * providers. The setters change a provider at once and then start the database write without
 * waiting for it, handing its outcome to reportAsyncErrors. Rule providers of a profile are made
 * on first access, start their own query, and are released with it from the event loop once nobody
 * listens. At start-up buildProviderContainer loads the stored settings first, since the
 * constructor takes them as initial values, and only then attaches the database and sets the
 * profiles.
 */
#include "store/ProviderContainer.h"

#include "common/DebugLogFile.h"
#include "store/AsyncErrors.h"
#include "store/Preferences.h"
#include "store/RuleMoves.h"
#include "store/db/AppDatabase.h"
#include "store/db/QueryWatch.h"
#include "store/db/RowConversions.h"
#include "store/state/AwaitValue.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QTimer>

#include <cmath>

namespace vantorel {

void logUncaughtAsyncError(const QString& error)
{
    logError(QStringLiteral("Uncaught async error"), error);
}

namespace {

QString delayEntryKey(const QString& url, const QString& name)
{
    // The separator keeps pairs apart that plain joining would merge: "ab" with "c" and "a" with
    // "bc" would both give "abc".
    return url + QChar(0x1f) + name;
}

} // namespace

// One listener on the whole map serves the listeners of single entries. It captures this, so the
// object must keep its address while the watch lives.
DelayDataSource::DelayDataSource(DelayMap initial)
    : m_state(QStringLiteral("delayDataSourceProvider"), std::move(initial))
    , m_entriesWatch(m_state.listen([this](const DelayMap&, const DelayMap&) { notifyEntries(); }))
{
}

// None has three causes that the caller cannot tell apart: an unknown url, an unknown name under a
// known url, or an entry stored without a value.
std::optional<qint64> DelayDataSource::delayOf(const QString& url, const QString& name) const
{
    const auto* byName = m_state.value().find(url);
    if (!byName)
        return std::nullopt;
    const auto* delay = byName->find(name);
    return delay ? *delay : std::nullopt;
}

// The pair needs no delay yet: its listener list is made on the first call and is found by the
// same key that putDelay hands to notifyEntries.
Subscription DelayDataSource::listenEntry(const QString& url, const QString& name, std::function<void()> onChange)
{
    std::shared_ptr<Listeners<>>& listeners = m_entryListeners[delayEntryKey(url, name)];
    if (!listeners)
        listeners = std::make_shared<Listeners<>>();
    return listeners->add(std::move(onChange));
}

// Runs on a change of the map and picks whom to tell. While putDelay is at work m_putEntry names
// the one changed pair, so a result for one proxy does not wake the listeners of all the others.
void DelayDataSource::notifyEntries()
{
    if (m_putEntry) {
        // The shared pointer is copied out of the hash, so the list stays alive and in place even
        // if a callback calls listenEntry and the hash grows.
        if (const auto listeners = m_entryListeners.value(*m_putEntry))
            listeners->notify();
        return;
    }
    // Replaced from outside (cleared at a core restart): every entry may differ.
    const QList<std::shared_ptr<Listeners<>>> all = m_entryListeners.values();
    // Goes over a copied list, because a callback that listens to a new pair inserts into
    // m_entryListeners and would invalidate iterators into it.
    for (const auto& listeners : all)
        listeners->notify();
}

// Stores one result and tells only that pair's entry listeners, by naming the pair in m_putEntry
// while the map changes.
void DelayDataSource::putDelay(const Delay& delay)
{
    const DelayMap& state = m_state.value();
    std::optional<qint64> found;
    bool hasEntry = false;
    if (state.contains(delay.url)) {
        const auto& inner = state.value(delay.url);
        if (inner.contains(delay.name)) {
            found = inner.value(delay.name);
            hasEntry = true;
        }
    }
    // An unchanged result ends here: 120 over a stored 120, or no value for a pair that has no
    // entry, which therefore does not gain an empty one.
    if (found == delay.value && (hasEntry || !delay.value.has_value()))
        return;
    // Must be set before the map changes, because notifyEntries reads it during the change. The
    // former key is kept and put back afterwards, so a listener that itself calls putDelay does
    // not clear the key of the outer call.
    std::optional<QString> outer = std::exchange(m_putEntry, delayEntryKey(delay.url, delay.name));
    // In place: a copy of the map per result made a test of a thousand
    // proxies a million entry copies.
    m_state.modifyInPlace([&delay](DelayMap& map) { map[delay.url][delay.name] = delay.value; });
    m_putEntry = std::move(outer);
}

// Gives the state its starting point before any stored setting is read: request and log lists made
// with a limit of 1000, a traffic list with 30, and a total of zero. Fields not set here keep the
// defaults of AppState.
AppState makeStartupAppState(qint64 osMajorVersion, Brightness brightness)
{
    AppState state;
    state.requests = CappedList<TrackerInfo>(1000);
    state.logs = CappedList<Log>(1000);
    state.traffics = CappedList<Traffic>(30);
    state.totalTraffic = Traffic{qint64(0), qint64(0)};
    state.brightness = brightness;
    state.version = osMajorVersion;
    return state;
}

// The parameters follow the order of the providers in the constructor's select call for
// configProvider. A new setting needs a parameter and an assignment here and its provider at the
// same place there, or changes to it never reach configProvider.
Config ProviderContainer::assembleConfig(std::optional<qint64> currentProfileId, bool overrideDns,
    const QList<HotKeyAction>& hotKeyActions, const AppSettingProps& appSettingProps,
    const std::optional<DAVProps>& davProps, const NetworkProps& networkProps, const VpnProps& vpnProps,
    const ThemeProps& themeProps, const ProxiesStyleProps& proxiesStyleProps, const WindowProps& windowProps,
    const ClashConfig& patchClashConfig)
{
    Config config;
    config.currentProfileId = currentProfileId;
    config.overrideDns = overrideDns;
    config.hotKeyActions = hotKeyActions;
    config.appSettingProps = appSettingProps;
    config.davProps = davProps;
    config.networkProps = networkProps;
    config.vpnProps = vpnProps;
    config.themeProps = themeProps;
    config.proxiesStyleProps = proxiesStyleProps;
    config.windowProps = windowProps;
    config.patchClashConfig = patchClashConfig;
    return config;
}

// The limits belong to the smaller mode: 600 is mobile, 601 is laptop, 840 is still laptop and 841
// is desktop.
ViewMode ProviderContainer::viewModeFor(double viewWidth)
{
    // Comparisons with NaN are false, so without its own test a NaN width would fall through to
    // mobile.
    if (std::isnan(viewWidth) || viewWidth > 840)
        return ViewMode::desktop;
    if (viewWidth > 600)
        return ViewMode::laptop;
    return ViewMode::mobile;
}

// One column for each full 280 of width, and at least one: 279 gives 1, 840 gives 3 and 1119 still
// gives 3. A negative width, possible when the side is wider than the view, also gives 1.
qint64 ProviderContainer::profileColumns(double contentWidth)
{
    // Infinity and NaN must not reach the cast below, as converting them to an integer is
    // undefined. Positive infinity gives 1000 columns; negative infinity and NaN give 1, since NaN
    // > 0 is false.
    if (!std::isfinite(contentWidth))
        return contentWidth > 0 ? 1000 : 1;
    return std::max<qint64>(1, qint64(std::floor(contentWidth / 280)));
}

namespace {

// Returns a copy of the first match. An id that is not in the list gives none, just as no id does,
// so a stale id needs no handling by the selectors built on this.
std::optional<Profile> findProfile(const QList<Profile>& profiles, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    for (const Profile& profile : profiles) {
        if (profile.id == *id)
            return profile;
    }
    return std::nullopt;
}

} // namespace

// Plain providers start from the two snapshots, while profiles, scripts and rules get their
// content later from the database. The family lambdas run only when a key is first asked for. They
// capture this or the address of the clock, so the clock must outlive the container. Selectors are
// assigned in the body, after the providers they read from have been constructed.
ProviderContainer::ProviderContainer(const AppState& s, const Config& c, std::optional<QString> authToken, Clock& clock)
    : initProvider(QStringLiteral("initProvider"), s.isInit)
    , backBlockProvider(QStringLiteral("backBlockProvider"), s.backBlock)
    , currentPageLabelProvider(QStringLiteral("currentPageLabelProvider"), s.pageLabel)
    , sortNumProvider(QStringLiteral("sortNumProvider"), s.sortNum)
    , viewSizeProvider(QStringLiteral("viewSizeProvider"), s.viewSize)
    , sideWidthProvider(QStringLiteral("sideWidthProvider"), s.sideWidth)
    , delayDataSourceProvider(s.delayMap)
    , groupsProvider(QStringLiteral("groupsProvider"), s.groups)
    , checkIpNumProvider(QStringLiteral("checkIpNumProvider"), s.checkIpNum)
    , systemBrightnessProvider(QStringLiteral("systemBrightnessProvider"), s.brightness)
    , runTimeProvider(QStringLiteral("runTimeProvider"), s.runTime)
    , providersProvider(QStringLiteral("providersProvider"), s.providers)
    , localIpProvider(QStringLiteral("localIpProvider"), s.localIp)
    , requestsProvider(QStringLiteral("requestsProvider"), s.requests)
    , versionProvider(QStringLiteral("versionProvider"), s.version)
    , logsProvider(QStringLiteral("logsProvider"), s.logs)
    , trafficsProvider(QStringLiteral("trafficsProvider"), s.traffics)
    , totalTrafficProvider(QStringLiteral("totalTrafficProvider"), s.totalTraffic)
    , realTunEnableProvider(QStringLiteral("realTunEnableProvider"), s.realTunEnable)
    , systemUiOverlayStyleStateProvider(QStringLiteral("systemUiOverlayStyleStateProvider"), s.systemUiOverlayStyle)
    , coreStatusProvider(QStringLiteral("coreStatusProvider"), s.coreStatus)
    , authTokenProvider(QStringLiteral("authTokenProvider"), std::move(authToken))
    , appSettingProvider(QStringLiteral("appSettingProvider"), c.appSettingProps)
    , windowSettingProvider(QStringLiteral("windowSettingProvider"), c.windowProps)
    , vpnSettingProvider(QStringLiteral("vpnSettingProvider"), c.vpnProps)
    , networkSettingProvider(QStringLiteral("networkSettingProvider"), c.networkProps)
    , themeSettingProvider(QStringLiteral("themeSettingProvider"), c.themeProps)
    , currentProfileIdProvider(QStringLiteral("currentProfileIdProvider"), c.currentProfileId)
    , davSettingProvider(QStringLiteral("davSettingProvider"), c.davProps)
    , overrideDnsProvider(QStringLiteral("overrideDnsProvider"), c.overrideDns)
    , hotKeyActionsProvider(QStringLiteral("hotKeyActionsProvider"), c.hotKeyActions)
    , refusedHotKeysProvider(QStringLiteral("refusedHotKeysProvider"))
    , proxiesStyleSettingProvider(QStringLiteral("proxiesStyleSettingProvider"), c.proxiesStyleProps)
    , patchClashConfigProvider(QStringLiteral("patchClashConfigProvider"), c.patchClashConfig)
    , sessionMixedPortProvider(QString())
    , profilesProvider(QStringLiteral("profilesProvider"))
    , scriptsProvider(QStringLiteral("scriptsProvider"))
    , globalRulesProvider(QStringLiteral("globalRulesProvider"))
    , loadingProvider(QStringLiteral("loadingProvider"),
          [clock = &clock](const LoadingTag&) { return std::make_unique<LoadingFlag>(QStringLiteral("loadingProvider"), *clock); })
    , queryProvider(QStringLiteral("queryProvider"),
          [](const QueryTag&) { return std::make_unique<StateProvider<QString>>(QStringLiteral("queryProvider")); })
    , selectedItemsProvider(QStringLiteral("selectedItemsProvider"),
          [](const QString&) {
              return std::make_unique<StateProvider<OrderedSet<qint64>>>(QStringLiteral("selectedItemsProvider"));
          })
    , selectedItemProvider(QStringLiteral("selectedItemProvider"),
          [](const QString&) { return std::make_unique<StateProvider<AnyValue>>(QStringLiteral("selectedItemProvider")); })
    , isUpdatingProvider(QStringLiteral("isUpdatingProvider"),
          [](const QString&) { return std::make_unique<StateProvider<bool>>(QStringLiteral("isUpdatingProvider"), false); })
    , profileProvider(QStringLiteral("profileProvider"),
          [this](std::optional<qint64> id) {
              return std::make_unique<Selector<std::optional<Profile>>>(
                  select([id](const QList<Profile>& profiles) { return findProfile(profiles, id); }, profilesProvider));
          })
    , overwriteTypeProvider(QStringLiteral("overwriteTypeProvider"),
          [this](std::optional<qint64> id) {
              // Built on the member of profileProvider for the same id, so the lookup stays in one
              // place. An id without a profile counts as standard.
              return std::make_unique<Selector<OverwriteType>>(select(
                  [](const std::optional<Profile>& profile) {
                      return profile ? profile->overwriteType : OverwriteType::standard;
                  },
                  profileProvider(id)));
          })
    , scriptProvider(QStringLiteral("scriptProvider"),
          [this](std::optional<qint64> id) {
              return std::make_unique<Selector<AsyncValue<std::optional<Script>>>>(select(
                  [id](const ScriptsValue& scripts) {
                      AsyncValue<std::optional<Script>> result;
                      // Status is a separate type in each AsyncValue instantiation, so the state
                      // is carried over by a cast, which relies on both having the same numbering.
                      result.status = static_cast<AsyncValue<std::optional<Script>>::Status>(scripts.status);
                      result.error = scripts.error;
                      if (!id) {
                          // No lookup needed.
                          result.status = AsyncValue<std::optional<Script>>::Status::data;
                          // Two levels of optional: the outer one set means that the answer is
                          // known, the inner one empty means that there is no script. Without an
                          // id this is known even while the scripts are loading.
                          result.value = std::optional<Script>();
                          return result;
                      }
                      // Looks at the value and not at the status, so a list held next to an error
                      // still yields its script.
                      if (scripts.value) {
                          std::optional<Script> found;
                          for (const Script& script : *scripts.value) {
                              if (script.id == *id) {
                                  found = script;
                                  break;
                              }
                          }
                          // Set even when nothing was found, so an unknown id reads as a known "no
                          // script"; while no list is there the outer optional stays empty.
                          result.value = found;
                      }
                      return result;
                  },
                  scriptsProvider));
          })
    , addedRuleStreamProvider(QStringLiteral("addedRuleStreamProvider"),
          [this](const qint64& id) {
              // The RuleQuery value links this family to its branch in startRuleWatch and to its
              // line in releaseUnwatchedRules. All three must agree, or the query would deliver
              // into another family and this one would stay loading.
              return makeRuleMember<StateProvider<RulesValue, AlwaysChangeRule<RulesValue>>>(
                  QStringLiteral("addedRuleStreamProvider"), RuleQuery::effective, id);
          })
    , profileAddedRulesProvider(QStringLiteral("profileAddedRulesProvider"),
          [this](const qint64& id) {
              return makeRuleMember<StateProvider<RulesValue, LoadedValueChangeRule<RulesValue>>>(
                  QStringLiteral("profileAddedRulesProvider"), RuleQuery::added, id);
          })
    , profileDisabledRuleIdsProvider(QStringLiteral("profileDisabledRuleIdsProvider"),
          [this](const qint64& id) {
              return makeRuleMember<StateProvider<RuleIdsValue, AlwaysChangeRule<RuleIdsValue>>>(
                  QStringLiteral("profileDisabledRuleIdsProvider"), RuleQuery::disabled, id);
          })
{
    configProvider = select(&ProviderContainer::assembleConfig, currentProfileIdProvider, overrideDnsProvider,
        hotKeyActionsProvider, appSettingProvider, davSettingProvider, networkSettingProvider, vpnSettingProvider,
        themeSettingProvider, proxiesStyleSettingProvider, windowSettingProvider, patchClashConfigProvider);
    // Only the patch's mixed port matters to its readers.
    effectiveMixedPortProvider = select(
        [](const std::optional<qint64>& session, const ClashConfig& patch) { return effectiveMixedPort(session, patch); },
        sessionMixedPortProvider, patchClashConfigProvider);
    // The session's port is worked out again from the patch before and after the change. The
    // subscription captures this and is dropped in the destructor.
    m_subscriptions.push_back(patchClashConfigProvider.listen([this](const ClashConfig& previous, const ClashConfig& next) {
        sessionMixedPortProvider.set(sessionMixedPortAfterChange(sessionMixedPortProvider.value(), previous, next));
    }));
    viewWidthProvider = select([](const ViewSize& size) { return double(size.width); }, viewSizeProvider);
    // The view mode goes by the full width, the profile columns by what the side leaves: a view of
    // 1000 with a side of 200 is desktop, yet has 2 columns, as 800 / 280 is 2.86.
    contentWidthProvider = select([](double width, double side) { return width - side; }, viewWidthProvider, sideWidthProvider);
    // The size is not used: the offset is 84 for every view.
    overlayTopOffsetProvider = select([](const ViewSize&) { return 84.0; }, viewSizeProvider);
    viewModeProvider = select(&ProviderContainer::viewModeFor, viewWidthProvider);
    isMobileViewProvider = select([](ViewMode mode) { return mode == ViewMode::mobile; }, viewModeProvider);
    // Started means that a run time is present; a run time of 0 counts as started.
    isStartProvider = select([](const std::optional<qint64>& runTime) { return runTime.has_value(); }, runTimeProvider);
    // Depends on both sources, so it follows a switch of the id as well as an edit of the list. It
    // is none while the id names a profile that the list does not hold, for instance before the
    // profiles are set.
    currentProfileProvider = select(
        [](const std::optional<qint64>& id, const QList<Profile>& profiles) { return findProfile(profiles, id); },
        currentProfileIdProvider, profilesProvider);
    selectedMapProvider = select(
        [](const std::optional<Profile>& profile) { return profile ? profile->selectedMap : OrderedMap<QString, QString>(); },
        currentProfileProvider);
    unfoldSetProvider = select(
        [](const std::optional<Profile>& profile) { return profile ? profile->unfoldSet : OrderedSet<QString>(); },
        currentProfileProvider);
    profilesStateProvider = select(
        [](const std::optional<qint64>& id, const QList<Profile>& profiles, double contentWidth) {
            return ProfilesState{profiles, id, profileColumns(contentWidth)};
        },
        currentProfileIdProvider, profilesProvider, contentWidthProvider);
}

// Resetting m_alive makes lock() fail in the callbacks that hold a weak pointer to it, so a
// release timer that is already queued does nothing when it fires after the container is gone.
ProviderContainer::~ProviderContainer()
{
    // No release may be scheduled from members being destroyed.
    m_alive.reset();
    // Watches first: nothing may deliver into providers being destroyed.
    m_watches.clear();
    m_ruleWatches.clear();
    m_subscriptions.clear();
}

// Ends the queries before the pointer is dropped. The providers keep their last values, the
// setters go on changing them without a write, and attachDatabase may be called again.
void ProviderContainer::detachDatabase()
{
    m_watches.clear();
    m_ruleWatches.clear();
    m_database = nullptr;
}

// Makes the member for a family's factory and starts its query. The family does not hold the
// member yet at this point, and the query's callbacks look it up there, so a delivery from inside
// this call would enter the factory again. Without a database no query starts; attachDatabase
// catches up on that.
template <class Member>
std::unique_ptr<Member> ProviderContainer::makeRuleMember(const QString& name, RuleQuery query, qint64 profileId)
{
    auto member = std::make_unique<Member>(name);
    // The hook may run while the container is being destroyed, so it checks alive before it
    // touches this.
    member->setOnUnwatched([this, alive = std::weak_ptr<int>(m_alive), query, profileId] {
        if (alive.lock())
            markRuleReleasable(query, profileId);
    });
    // The member exists by the time the query delivers (deliveries are queued).
    startRuleWatch(query, profileId);
    return member;
}

template <class Member>
void ProviderContainer::deliverRuleValue(RuleQuery query, qint64 profileId, Member& member, typename Member::Value value)
{
    // Read before set, which ends the loading state. A first delivery to a loading member is no
    // rerun, so the value stays for whoever asked for it; a member that a setter has already
    // filled counts as rerun.
    const bool rerun = !member.value().isLoading();
    member.set(std::move(value));
    // Read once and never listened to: it goes at the query's next run.
    if (rerun && member.listenerCount() == 0)
        markRuleReleasable(query, profileId);
}

// A mark only makes a member a candidate. Marks gather in a set, so many of them share one timer
// and duplicates fall together; whether a member really goes is decided in releaseUnwatchedRules.
void ProviderContainer::markRuleReleasable(RuleQuery query, qint64 profileId)
{
    m_releasableRules.insert({ int(query), profileId });
    // Without an application object there is no event loop to post to: the key stays marked and is
    // handled by a release scheduled later.
    if (m_releaseScheduled || !QCoreApplication::instance())
        return;
    m_releaseScheduled = true;
    // Later, not now: the last listener may be going inside a notification
    // or the query delivering, and a reader may listen again at once.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = std::weak_ptr<int>(m_alive)] {
        if (alive.lock())
            releaseUnwatchedRules();
    });
}

void ProviderContainer::releaseUnwatchedRules()
{
    // Cleared before the work, together with the set below, so a mark made during the release goes
    // into a fresh set and schedules a run of its own.
    m_releaseScheduled = false;
    const QSet<std::pair<int, qint64>> releasable = std::exchange(m_releasableRules, {});
    const auto release = [this, &releasable](auto& family, RuleQuery query) {
        // Walks the family's existing keys and not the marks: calling family(id) for a marked id
        // that is already gone would make the member again and start its query.
        for (const qint64 id : family.keys()) {
            // The count is checked again because a reader may have started to listen between the
            // mark and this run. Such a member stays and is marked anew when its last listener
            // goes.
            if (!releasable.contains({ int(query), id }) || family(id).listenerCount() != 0)
                continue;
            // The watch goes with the member. Left behind, it would make the member again at its
            // next delivery, and startRuleWatch would find its key taken and start no query for a
            // new member.
            m_ruleWatches.erase({ int(query), id });
            family.release(id);
        }
    };
    release(addedRuleStreamProvider, RuleQuery::effective);
    release(profileAddedRulesProvider, RuleQuery::added);
    release(profileDisabledRuleIdsProvider, RuleQuery::disabled);
}

// Does nothing while a database is attached, even when given another one; detachDatabase has to
// come first. Only the address is kept, so the database must outlive the container or be detached
// before it goes.
void ProviderContainer::attachDatabase(db::AppDatabase& database)
{
    if (m_database)
        return;
    m_database = &database;
    // profilesProvider holds a plain list with no place for an error, so a failed query is only
    // logged and the last list stays. Scripts and rules carry their error in the value instead.
    m_watches.push_back(database.profilesDao().watchProfiles(
        [this](const QList<Profile>& profiles) { profilesProvider.set(profiles); },
        [](const db::DatabaseError& error) { logError(QStringLiteral("[config] profiles query failed"), error.message()); }));
    m_watches.push_back(database.scriptsDao().selectAllScripts().watch(
        [this](const QList<Script>& scripts) { scriptsProvider.set(ScriptsValue::loaded(scripts)); },
        [this](const db::DatabaseError& error) { scriptsProvider.set(scriptsProvider.value().withError(error.message())); }));
    m_watches.push_back(database.rulesDao().watchRules(
        std::nullopt, [this](const QList<Rule>& rules) { globalRulesProvider.set(RulesValue::loaded(rules)); },
        [this](const db::DatabaseError& error) {
            globalRulesProvider.set(globalRulesProvider.value().withError(error.message()));
        }));
    // Members asked for before the database was attached have no query yet and are still waiting;
    // each existing key gets its query now.
    for (const qint64 id : addedRuleStreamProvider.keys())
        startRuleWatch(RuleQuery::effective, id);
    for (const qint64 id : profileAddedRulesProvider.keys())
        startRuleWatch(RuleQuery::added, id);
    for (const qint64 id : profileDisabledRuleIdsProvider.keys())
        startRuleWatch(RuleQuery::disabled, id);
}

// Starts the query behind one rule member. The callbacks look the member up by id at each delivery
// and hold no reference to it, so they do not depend on where the family keeps it.
void ProviderContainer::startRuleWatch(RuleQuery query, qint64 profileId)
{
    const std::pair<int, qint64> key { int(query), profileId };
    // One watch per query and profile: makeRuleMember and attachDatabase may both ask for the same
    // key, and the second request ends here.
    if (!m_database || m_ruleWatches.contains(key))
        return;
    auto& rules = m_database->rulesDao();
    std::unique_ptr<db::QueryWatch> watch;
    switch (query) {
    case RuleQuery::effective:
        watch = rules.watchEffectiveRules(
            profileId,
            [this, profileId](const QList<Rule>& list) {
                deliverRuleValue(RuleQuery::effective, profileId, addedRuleStreamProvider(profileId), RulesValue::loaded(list));
            },
            [this, profileId](const db::DatabaseError& error) {
                auto& member = addedRuleStreamProvider(profileId);
                member.set(member.value().withError(error.message()));
            });
        break;
    case RuleQuery::added:
        watch = rules.watchRules(
            db::LinkTarget { profileId, RuleScene::added },
            [this, profileId](const QList<Rule>& list) {
                deliverRuleValue(RuleQuery::added, profileId, profileAddedRulesProvider(profileId), RulesValue::loaded(list));
            },
            [this, profileId](const db::DatabaseError& error) {
                auto& member = profileAddedRulesProvider(profileId);
                member.set(member.value().withError(error.message()));
            });
        break;
    case RuleQuery::disabled:
        watch = rules.watchRules(
            db::LinkTarget { profileId, RuleScene::disabled },
            [this, profileId](const QList<Rule>& list) {
                // Readers of this family need only the ids, kept in the order in which the query
                // gives the rules.
                QList<qint64> ids;
                for (const Rule& rule : list)
                    ids << rule.id;
                deliverRuleValue(RuleQuery::disabled, profileId, profileDisabledRuleIdsProvider(profileId),
                    RuleIdsValue::loaded(std::move(ids)));
            },
            [this, profileId](const db::DatabaseError& error) {
                auto& member = profileDisabledRuleIdsProvider(profileId);
                member.set(member.value().withError(error.message()));
            });
        break;
    }
    // The map owns the watch, and erasing the entry is how releaseUnwatchedRules ends the query.
    m_ruleWatches.emplace(key, std::move(watch));
}

void ProviderContainer::setProfiles(QList<Profile> profiles)
{
    // Set from a copy first, because the write below moves the list away.
    profilesProvider.set(profiles);
    if (m_database)
        reportAsyncErrors(m_database->profilesDao().replaceAllProfiles(std::move(profiles)));
}

// A known id is replaced at its place in the list, so the visible order stays; a new one goes to
// the end.
void ProviderContainer::putProfileEntry(const Profile& profile)
{
    QList<Profile> next = profilesProvider.value();
    auto it = std::find_if(next.begin(), next.end(), [&](const Profile& p) { return p.id == profile.id; });
    if (it != next.end())
        *it = profile;
    else
        next.append(profile);
    profilesProvider.set(std::move(next));
    if (m_database)
        reportAsyncErrors(m_database->profilesDao().upsertProfile(profile));
}

// f receives the current profile and returns the changed one, so callers need not hold a copy that
// may be out of date. An unknown id leaves both the provider and the database alone.
void ProviderContainer::updateProfile(qint64 id, const std::function<Profile(const Profile&)>& f)
{
    QList<Profile> next = profilesProvider.value();
    auto it = std::find_if(next.begin(), next.end(), [&](const Profile& p) { return p.id == id; });
    if (it == next.end())
        return;
    *it = f(*it);
    // Copied now, because the iterator points into the list that the next step moves away.
    const Profile updated = *it;
    profilesProvider.set(std::move(next));
    if (m_database)
        reportAsyncErrors(m_database->profilesDao().upsertProfile(updated));
}

// The position in the given list is the new order.
void ProviderContainer::reorderProfiles(QList<Profile> profiles)
{
    QList<db::ProfilesCompanion> rows;
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        // Only rows whose stored order differs from their index are written. With orders 0, 1, 2,
        // swapping the last two gives 0, 2, 1 and writes two rows. A profile without an order
        // differs from every index and is written too.
        if (profiles[i].order != std::optional<qint64>(i))
            rows << db::toProfileRow(profiles[i], std::optional<std::optional<qint64>>(qint64(i)));
    }
    profilesProvider.set(std::move(profiles));
    if (m_database && !rows.isEmpty())
        reportAsyncErrors(m_database->profilesDao().upsertProfileRows(std::move(rows)));
}

// Unlike deleteScript, this does not stop at an unknown id: the list is set unchanged and the
// delete is still sent.
void ProviderContainer::removeProfileEntry(qint64 id)
{
    QList<Profile> next = profilesProvider.value();
    next.removeIf([id](const Profile& p) { return p.id == id; });
    profilesProvider.set(std::move(next));
    if (m_database)
        reportAsyncErrors(m_database->profilesDao().deleteProfileRow(id));
}

void ProviderContainer::putScript(const Script& script)
{
    QList<Script> next = scriptsProvider.value().valueOr({});
    auto it = std::find_if(next.begin(), next.end(), [&](const Script& s) { return s.id == script.id; });
    if (it != next.end())
        *it = script;
    else
        next.append(script);
    scriptsProvider.set(ScriptsValue::loaded(std::move(next)));
    if (m_database)
        reportAsyncErrors(m_database->scriptsDao().upsertScript(script));
}

// An id that is not in the list ends the call before the provider is set, so no listener runs and
// no write starts.
void ProviderContainer::deleteScript(qint64 id)
{
    QList<Script> next = scriptsProvider.value().valueOr({});
    if (std::none_of(next.begin(), next.end(), [id](const Script& s) { return s.id == id; }))
        return;
    next.removeIf([id](const Script& s) { return s.id == id; });
    scriptsProvider.set(ScriptsValue::loaded(std::move(next)));
    if (m_database)
        reportAsyncErrors(m_database->scriptsDao().deleteScriptRow(id));
}

namespace {

// Works on its own copy of the list. Ids that match no rule are ignored, and the remaining rules
// keep their order.
QList<Rule> withoutRules(QList<Rule> rules, const QList<qint64>& ids)
{
    rules.removeIf([&](const Rule& r) { return ids.contains(r.id); });
    return rules;
}

} // namespace

void ProviderContainer::putGlobalRule(const Rule& rule)
{
    // The missing profile id stands for the global list here, as it does in the watchRules call of
    // attachDatabase.
    globalRulesProvider.set(RulesValue::loaded(withRuleInStoredOrder(globalRulesProvider.value().valueOr({}), rule, std::nullopt)));
    if (m_database)
        reportAsyncErrors(m_database->rulesDao().putRuleWithLink(rule));
}

void ProviderContainer::deleteGlobalRules(const QList<qint64>& ids)
{
    globalRulesProvider.set(RulesValue::loaded(withoutRules(globalRulesProvider.value().valueOr({}), ids)));
    if (m_database)
        reportAsyncErrors(m_database->rulesDao().deleteRulesByIds(ids));
}

// Asking for the member also makes it and starts its query if needed. Only the added rules change
// here; addedRuleStreamProvider follows when its own query delivers, so without a database it does
// not change.
void ProviderContainer::putProfileRule(qint64 profileId, const Rule& rule)
{
    auto& member = profileAddedRulesProvider(profileId);
    member.set(RulesValue::loaded(withRuleInStoredOrder(member.value().valueOr({}), rule, profileId)));
    if (m_database)
        reportAsyncErrors(m_database->rulesDao().addProfileRule(profileId, rule));
}

// The rules go by their ids through the same database call as in deleteGlobalRules; the profile
// only chooses which provider is updated.
void ProviderContainer::deleteProfileRules(qint64 profileId, const QList<qint64>& ids)
{
    auto& member = profileAddedRulesProvider(profileId);
    member.set(RulesValue::loaded(withoutRules(member.value().valueOr({}), ids)));
    if (m_database)
        reportAsyncErrors(m_database->rulesDao().deleteRulesByIds(ids));
}

void ProviderContainer::setRuleDisabled(qint64 profileId, qint64 ruleId, bool disabled)
{
    auto& member = profileDisabledRuleIdsProvider(profileId);
    QList<qint64> ids = member.value().valueOr({});
    // Equal means that the rule already is as wanted: disabled and listed, or enabled and not
    // listed. Without this test, disabling a rule twice would list its id twice.
    if (disabled == ids.contains(ruleId))
        return;
    if (disabled)
        ids.prepend(ruleId);
    else
        ids.removeAll(ruleId);
    member.set(RuleIdsValue::loaded(std::move(ids)));
    if (!m_database)
        return;
    if (disabled)
        reportAsyncErrors(m_database->rulesDao().insertDisabledRuleLink(profileId, ruleId));
    else
        reportAsyncErrors(m_database->rulesDao().deleteDisabledRuleLink(profileId, ruleId));
}

// Waits for as long as the scripts are loading, so a call made before attachDatabase ends only
// when a watch or a setter has filled the provider.
QCoro::Task<QList<Script>> ProviderContainer::readScripts()
{
    const ScriptsValue state = co_await awaitValue(scriptsProvider, [](const ScriptsValue& v) { return !v.isLoading(); });
    // An error counts only when there is no list at all; with an older list beside it, that list
    // is the answer.
    if (state.hasError() && !state.value)
        throw db::DatabaseError(state.error);
    co_return state.valueOr({});
}

// Without an id it answers at once and does not wait for the scripts to load. An unknown id gives
// none, but a failed load throws out of readScripts.
QCoro::Task<std::optional<Script>> ProviderContainer::readScript(std::optional<qint64> id)
{
    if (!id)
        co_return std::nullopt;
    const QList<Script> scripts = co_await readScripts();
    for (const Script& script : scripts) {
        if (script.id == *id)
            co_return script;
    }
    co_return std::nullopt;
}

// Reads the member of the effective query, not the one behind profileAddedRulesProvider. Asking
// for it starts that query if a database is attached, and errors are treated as in readScripts.
QCoro::Task<QList<Rule>> ProviderContainer::readAddedRules(qint64 profileId)
{
    auto& member = addedRuleStreamProvider(profileId);
    const RulesValue state = co_await awaitValue(member, [](const RulesValue& v) { return !v.isLoading(); });
    if (state.hasError() && !state.value)
        throw db::DatabaseError(state.error);
    co_return state.valueOr({});
}

// Compares only what matters under the current settings, so an edit that the chosen mode ignores
// causes no new setup.
bool needsSetup(const SetupState& current, const std::optional<SetupState>& last)
{
    // With no earlier state there is nothing to differ from, so the answer is false and not true.
    if (!last)
        return false;
    if (current.profileId != last->profileId || current.profileLastUpdateDate != last->profileLastUpdateDate)
        return true;
    const bool scriptChanged = current.script != last->script;
    const bool rulesChanged = current.addedRules != last->addedRules;
    // With the same type, only its own input counts: under script an edited rule list gives no
    // setup by itself, and under the other types an edited script gives none.
    if (current.overwriteType == last->overwriteType) {
        if (current.overwriteType == OverwriteType::script) {
            if (scriptChanged)
                return true;
        } else if (rulesChanged) {
            return true;
        }
    } else {
        // Switching between the standard rules and a script changes what the
        // core gets even when neither the rules nor the script changed.
        return true;
    }
    if (current.overrideDns != last->overrideDns)
        return true;
    // The DNS settings count only while the override is on. Both states have the same override
    // value at this point, so editing them with the override off gives false.
    if (!current.overrideDns)
        return false;
    return current.dns != last->dns;
}

// The steps depend on each other: the container needs the finished config, and the config needs
// the migration. storedConfig and database are dereferenced without a test and must be set. An
// exception from any step leaves through the task, and no container is returned.
QCoro::Task<std::unique_ptr<ProviderContainer>> buildProviderContainer(ProviderContainerInputs inputs)
{
    StoredConfigLoader& stored = *inputs.storedConfig;
    const AppState appState = makeStartupAppState(inputs.osMajorVersion, inputs.brightness);
    std::optional<QString> token = co_await stored.readAuthToken();
    std::optional<Json> configMap = stored.readConfigPreference();
    // A migration given in the inputs replaces the one that the loader makes for this database.
    ApplyMigration applyMigration = inputs.applyMigration ? inputs.applyMigration : stored.startupMigration(*inputs.database);
    const Config config = co_await stored.loadStoredConfig(std::move(configMap), applyMigration, inputs.convertLegacyData);
    auto container = std::make_unique<ProviderContainer>(
        appState, config, std::move(token), inputs.clock ? *inputs.clock : Clock::steady());
    // Read before attaching, so the container is handed out with its profiles in place and its
    // first readers do not see an empty list until the watch delivers.
    const QList<Profile> profiles = co_await inputs.database->profilesDao().selectProfilesOrdered().get();
    container->attachDatabase(*inputs.database);
    // The database is attached by now, so this also writes the list just read back through
    // replaceAllProfiles.
    container->setProfiles(profiles);
    co_return container;
}

} // namespace vantorel
