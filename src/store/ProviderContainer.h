#pragma once

// All state of the app: one object with a named member per provider. Runtime
// providers start from the AppState of start-up, settings providers from the
// stored Config, the token from the secure store and the profiles from the
// database. Used on the user-interface thread only.

#include "common/CappedList.h"
#include "model/config/Config.h"
#include "model/profile/Profile.h"
#include "model/profile/Rule.h"
#include "model/profile/Script.h"
#include "model/protocol/Delay.h"
#include "model/protocol/ExternalProvider.h"
#include "model/protocol/Group.h"
#include "model/protocol/Log.h"
#include "model/protocol/TrackerInfo.h"
#include "model/protocol/Traffic.h"
#include "model/state/AppState.h"
#include "model/state/ProfilesState.h"
#include "model/state/SetupState.h"
#include "model/view/ViewEnums.h"
#include "store/StoredConfigLoader.h"
#include "store/state/AsyncValue.h"
#include "store/state/Family.h"
#include "store/state/LoadingFlag.h"
#include "store/state/Selector.h"
#include "store/state/StateProvider.h"

#include <QCoroTask>
#include <QSet>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vantorel {

namespace db {
class AppDatabase;
class QueryWatch;
} // namespace db

using DelayMap = OrderedMap<QString, OrderedMap<QString, std::optional<qint64>>>;
using ScriptsValue = AsyncValue<QList<Script>>;
using RulesValue = AsyncValue<QList<Rule>>;
using RuleIdsValue = AsyncValue<QList<qint64>>;

// The delay store: putDelay changes the map, in place, only when the value
// differs; a listener of the whole map gets the new map as previous and next.
class DelayDataSource final {
public:
    explicit DelayDataSource(DelayMap initial);
    DelayDataSource(const DelayDataSource&) = delete;
    DelayDataSource& operator=(const DelayDataSource&) = delete;
    StateProvider<DelayMap>& provider() { return m_state; }
    const DelayMap& value() const { return m_state.value(); }
    Subscription listen(StateProvider<DelayMap>::OnChange f, bool now = false) { return m_state.listen(std::move(f), now); }
    void putDelay(const Delay& delay);

    // The delay of one entry; none when not stored.
    std::optional<qint64> delayOf(const QString& url, const QString& name) const;
    // Calls `onChange` when the entry (url, name) may have changed: after a
    // putDelay of that entry, or any other replacement of the map. A watcher
    // of one entry is not woken by results for the others.
    Subscription listenEntry(const QString& url, const QString& name, std::function<void()> onChange);

private:
    void notifyEntries();

    StateProvider<DelayMap> m_state;
    QHash<QString, std::shared_ptr<Listeners<>>> m_entryListeners;
    std::optional<QString> m_putEntry;
    Subscription m_entriesWatch;
};

// One member per profile id; members of none are the shared "none" member.
template <class Member> class ProfileKeyed final {
public:
    using Factory = std::function<std::unique_ptr<Member>(std::optional<qint64>)>;
    ProfileKeyed(QString name, Factory factory)
        : m_members(name, [factory](const qint64& id) { return factory(id); })
        , m_none(factory(std::nullopt))
    {
    }
    Member& operator()(std::optional<qint64> id) { return id ? m_members(*id) : *m_none; }
    const QString& name() const { return m_members.name(); }

private:
    Family<qint64, Member> m_members;
    std::unique_ptr<Member> m_none;
};

class ProviderContainer final {
public:
    // The loading flags wait on the clock.
    ProviderContainer(const AppState& appState, const Config& config, std::optional<QString> authToken,
        Clock& clock = Clock::steady());
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    // Runtime providers, from AppState.
    StateProvider<bool> initProvider;
    StateProvider<bool> backBlockProvider;
    StateProvider<PageLabel> currentPageLabelProvider;
    StateProvider<qint64> sortNumProvider;
    StateProvider<ViewSize> viewSizeProvider;
    StateProvider<double> sideWidthProvider;
    DelayDataSource delayDataSourceProvider;
    StateProvider<QList<Group>> groupsProvider;
    StateProvider<qint64> checkIpNumProvider;
    StateProvider<Brightness> systemBrightnessProvider;
    StateProvider<std::optional<qint64>> runTimeProvider;
    StateProvider<QList<ExternalProvider>> providersProvider;
    StateProvider<std::optional<QString>> localIpProvider;
    StateProvider<CappedList<TrackerInfo>> requestsProvider;
    StateProvider<qint64> versionProvider;
    StateProvider<CappedList<Log>> logsProvider;
    StateProvider<CappedList<Traffic>> trafficsProvider;
    StateProvider<Traffic> totalTrafficProvider;
    StateProvider<bool> realTunEnableProvider;
    StateProvider<SystemUiOverlayStyle> systemUiOverlayStyleStateProvider;
    StateProvider<CoreStatus> coreStatusProvider;

    // The account token; written by the account layer.
    StateProvider<std::optional<QString>> authTokenProvider;

    // Settings providers, from the stored Config.
    StateProvider<AppSettingProps> appSettingProvider;
    StateProvider<WindowProps> windowSettingProvider;
    StateProvider<VpnProps> vpnSettingProvider;
    StateProvider<NetworkProps> networkSettingProvider;
    StateProvider<ThemeProps> themeSettingProvider;
    StateProvider<std::optional<qint64>> currentProfileIdProvider;
    StateProvider<std::optional<DAVProps>> davSettingProvider;
    StateProvider<bool> overrideDnsProvider;
    StateProvider<QList<HotKeyAction>> hotKeyActionsProvider;
    // The bound actions whose keys the system refused at the last registration.
    StateProvider<QList<HotAction>> refusedHotKeysProvider;
    StateProvider<ProxiesStyleProps> proxiesStyleSettingProvider;
    StateProvider<ClashConfig> patchClashConfigProvider;

    // The mixed port used for the rest of the run when the configured one was
    // busy; forgotten when the user sets another port.
    StateProvider<std::optional<qint64>> sessionMixedPortProvider;

    // The profile list (element by element), following the watched query.
    StateProvider<QList<Profile>, ElementWiseChangeRule<QList<Profile>>> profilesProvider;
    StateProvider<ScriptsValue, LoadedValueChangeRule<ScriptsValue>> scriptsProvider;
    StateProvider<RulesValue, LoadedValueChangeRule<RulesValue>> globalRulesProvider;

    // Derived.
    Selector<Config> configProvider;
    Selector<qint64> effectiveMixedPortProvider;
    Selector<double> viewWidthProvider;
    Selector<double> contentWidthProvider;
    Selector<double> overlayTopOffsetProvider;
    Selector<ViewMode> viewModeProvider;
    Selector<bool> isMobileViewProvider;
    Selector<bool> isStartProvider;
    Selector<std::optional<Profile>> currentProfileProvider;
    Selector<OrderedMap<QString, QString>> selectedMapProvider;
    Selector<OrderedSet<QString>> unfoldSetProvider;
    Selector<ProfilesState> profilesStateProvider;

    // Families.
    Family<LoadingTag, LoadingFlag> loadingProvider;
    Family<QueryTag, StateProvider<QString>> queryProvider;
    Family<QString, StateProvider<OrderedSet<qint64>>> selectedItemsProvider;
    Family<QString, StateProvider<AnyValue>> selectedItemProvider;
    Family<QString, StateProvider<bool>> isUpdatingProvider;
    ProfileKeyed<Selector<std::optional<Profile>>> profileProvider;
    ProfileKeyed<Selector<OverwriteType>> overwriteTypeProvider;
    ProfileKeyed<Selector<AsyncValue<std::optional<Script>>>> scriptProvider;
    // Database-backed, per profile; they follow their watched queries once a
    // database is attached and stay loading before. A member goes with its
    // query once its last listener has gone, or, never listened to, at the
    // query's next run; read again, it loads anew.
    Family<qint64, StateProvider<RulesValue, AlwaysChangeRule<RulesValue>>> addedRuleStreamProvider;
    Family<qint64, StateProvider<RulesValue, LoadedValueChangeRule<RulesValue>>> profileAddedRulesProvider;
    Family<qint64, StateProvider<RuleIdsValue, AlwaysChangeRule<RuleIdsValue>>> profileDisabledRuleIdsProvider;

    // The Config assembled from the settings providers (configProvider's value).
    static Config assembleConfig(std::optional<qint64> currentProfileId, bool overrideDns,
        const QList<HotKeyAction>& hotKeyActions, const AppSettingProps& appSettingProps,
        const std::optional<DAVProps>& davProps, const NetworkProps& networkProps, const VpnProps& vpnProps,
        const ThemeProps& themeProps, const ProxiesStyleProps& proxiesStyleProps, const WindowProps& windowProps,
        const ClashConfig& patchClashConfig);
    static ViewMode viewModeFor(double viewWidth);
    static qint64 profileColumns(double contentWidth);

    // The database behind the profile, script and rule providers: starts the
    // watched queries. Writes of the notifiers below need it.
    void attachDatabase(db::AppDatabase& database);
    // Ends the watched queries and the notifiers' writes, before the database closes.
    void detachDatabase();
    db::AppDatabase* database() const { return m_database; }

    // Notifier of profilesProvider: the list, then the replace-all of the
    // table (orders renumbered, rows not in the list deleted), not awaited.
    void setProfiles(QList<Profile> profiles);
    // Replaces the profile with the same id or appends it; upserts its row.
    void putProfileEntry(const Profile& profile);
    // No profile with the id: nothing. Otherwise replaced by f(profile) and upserted.
    void updateProfile(qint64 id, const std::function<Profile(const Profile&)>& f);
    // Sets the list, then writes the rows whose order differs from their position.
    void reorderProfiles(QList<Profile> profiles);
    // Removes the profile from the list and deletes its row.
    void removeProfileEntry(qint64 id);

    // Notifier of scriptsProvider.
    void putScript(const Script& script);
    void deleteScript(qint64 id);
    // Notifier of globalRulesProvider.
    void putGlobalRule(const Rule& rule);
    void deleteGlobalRules(const QList<qint64>& ids);
    // Notifier of a profile's added rules.
    void putProfileRule(qint64 profileId, const Rule& rule);
    void deleteProfileRules(qint64 profileId, const QList<qint64>& ids);
    // Notifier of profileDisabledRuleIdsProvider: switches a global rule off or on for a profile.
    void setRuleDisabled(qint64 profileId, qint64 ruleId, bool disabled);

    // The loaded value of an asynchronous provider, waiting for the first one.
    QCoro::Task<QList<Script>> readScripts();
    QCoro::Task<std::optional<Script>> readScript(std::optional<qint64> id);
    QCoro::Task<QList<Rule>> readAddedRules(qint64 profileId);

    // The per-profile rule queries running now.
    qsizetype watchedRuleQueries() const { return qsizetype(m_ruleWatches.size()); }

private:
    enum class RuleQuery { effective, added, disabled };
    template <class Member>
    std::unique_ptr<Member> makeRuleMember(const QString& name, RuleQuery query, qint64 profileId);
    template <class Member>
    void deliverRuleValue(RuleQuery query, qint64 profileId, Member& member, typename Member::Value value);
    void startRuleWatch(RuleQuery query, qint64 profileId);
    void markRuleReleasable(RuleQuery query, qint64 profileId);
    void releaseUnwatchedRules();

    db::AppDatabase* m_database = nullptr;
    std::vector<Subscription> m_subscriptions;
    std::vector<std::unique_ptr<db::QueryWatch>> m_watches;
    std::map<std::pair<int, qint64>, std::unique_ptr<db::QueryWatch>> m_ruleWatches;
    QSet<std::pair<int, qint64>> m_releasableRules;
    bool m_releaseScheduled = false;
    // Deferred work checks it: gone once the container is being destroyed.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// Whether the profile must be set up again: compares the current setup state
// with the one of the last setup (none: false).
bool needsSetup(const SetupState& current, const std::optional<SetupState>& last);

// The inputs of the start-up's construction.
struct ProviderContainerInputs {
    StoredConfigLoader* storedConfig = nullptr;
    db::AppDatabase* database = nullptr;
    // The operating system's major version.
    qint64 osMajorVersion = 0;
    Brightness brightness = Brightness::dark;
    // Default: storedConfig->startupMigration(*database).
    ApplyMigration applyMigration;
    LegacyDataConverter convertLegacyData;
    // Default: the steady clock.
    Clock* clock = nullptr;
};

// Builds the container once at start-up. DamagedDataError when the stored
// configuration cannot be read; a database error ends it too.
QCoro::Task<std::unique_ptr<ProviderContainer>> buildProviderContainer(ProviderContainerInputs inputs);

// The AppState of start-up: the values with which the runtime providers begin.
AppState makeStartupAppState(qint64 osMajorVersion, Brightness brightness);

} // namespace vantorel
