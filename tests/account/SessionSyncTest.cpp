/*
 * Follows the subscription from sign-in through syncs to sign-out or expiry, and checks the
 * records and caches underneath. A sign-in or sync answer is cached first; its subscription is
 * then decrypted, judged by the core and written to the profile labelled wProxy, while the plain
 * node set decides whether a later sync rewrites the file. The flow tests run on the full session
 * fixture and change the server's answers between calls. The record tests need no fixture, and the
 * cache tests need just a temporary home with preferences and a secure store.
 */
#include "SessionSyncFixture.h"

#include "account/AccountRecordError.h"
#include "LargeYaml.h"

#include <QFileInfo>
#include <QSignalSpy>

namespace vantorel {
namespace {

using test::waitForTask;
using test::ownConfiguration;
using Json = AccountApi::Json;

// Adds a valid default subscription with one node, node-1, to the session fixture. Many tests look
// for that name to see that a profile was left alone.
class SubscriptionFlowTest : public test::SessionSyncTest {
protected:
    QString serverClash() const { return m_clash; }
    // Configuration and node set are separate parts of an answer. An ordinary sync rewrites an
    // existing file only when the node set differs, so a test that wants its new YAML written has
    // to change both. yaml may be m_clash itself, as in SetUp; the self-assignment changes
    // nothing.
    void setClash(const QString& yaml, const QString& nodes)
    {
        m_clash = yaml;
        m_server->setClashConfig(yaml);
        m_server->setNodes(nodes);
    }
    QString m_clash
        = QStringLiteral("mixed-port: 7890\nproxies:\n  - {name: node-1, type: socks5, server: 127.0.0.1, port: 1}\n"
                         "rules:\n  - MATCH,DIRECT\n");

    // The server exists only after the base SetUp, so the default can be handed over no earlier.
    void SetUp() override
    {
        SessionSyncTest::SetUp();
        setClash(m_clash, QStringLiteral("[\"node-1\"]"));
    }
};

TEST_F(SubscriptionFlowTest, SignInReplacesEveryProfileByTheSubscriptionAndStoresTheTokenAfterwards)
{
    addOwnProfile(QStringLiteral("Home"), ownConfiguration("home"));
    // An older profile with the subscription's own label is replaced as well, not kept or
    // duplicated.
    addOwnProfile(QStringLiteral("wProxy"), ownConfiguration("old"));
    // Taken after the two additions, so applies they may have asked for are not counted against
    // the sign-in.
    const int appliesBefore = m_applyCalls;

    const QString token = signIn();

    ASSERT_EQ(profiles().size(), 1);
    const Profile profile = profiles().first();
    EXPECT_EQ(profile.label, u"wProxy");
    EXPECT_EQ(m_currentId->value(), profile.id);
    EXPECT_EQ(text(profile.id), serverClash().toUtf8());
    EXPECT_EQ(m_applyCalls, appliesBefore) << "signing in schedules no apply";
    // One period of loading, switched on and off exactly once.
    EXPECT_EQ(m_loadingChanges, (QList<bool> { true, false }));

    // The token is in the secure store and the provider, never in the file.
    EXPECT_EQ(m_secureStore.values().value(QStringLiteral("auth_token")), token);
    EXPECT_EQ(m_authToken, token);
    // The quotes make this a search for the key as it would stand in the JSON file.
    EXPECT_FALSE(preferencesFile().contains(QStringLiteral("\"auth_token\"").toUtf8()));
    EXPECT_TRUE(m_appLines.contains(QStringLiteral("[Login] Clash profile applied: ") + QString::number(profile.id)));
}

TEST_F(SubscriptionFlowTest, SignInWithARejectedConfigurationKeepsTheWorkingProfiles)
{
    const Profile home = addOwnProfile(QStringLiteral("Home"), ownConfiguration("home"));
    // Valid YAML, but a bare text and not a map, so the core refuses it. The check comes before
    // the old profiles are removed, which is why Home survives.
    setClash(QStringLiteral("just some text"), QStringLiteral("[\"node-1\"]"));

    const QString token = signIn();

    ASSERT_EQ(profiles().size(), 1);
    EXPECT_EQ(profiles().first().id, home.id);
    EXPECT_EQ(text(home.id), ownConfiguration("home"));
    EXPECT_EQ(m_currentId->value(), home.id);
    EXPECT_TRUE(m_appLines.contains(u"[Login] Profile setup failed (validateConfig rejected)"_qs));
    // One report to the user, with the title of the step and the reason that the core gave.
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_TRUE(m_failures.first().startsWith(u"写入订阅配置 | yaml:"_qs)) << m_failures.first().toStdString();
    // Signed in all the same.
    EXPECT_EQ(m_authToken, token);
}

TEST_F(SubscriptionFlowTest, SignInWithoutOrWithAnUnreadableSubscriptionLeavesTheProfiles)
{
    const Profile home = addOwnProfile(QStringLiteral("Home"), ownConfiguration("home"));
    // The answer as a whole stays readable and just the configuration inside it cannot be
    // decrypted. This ends at an earlier step than a refused configuration and leaves a different
    // log line.
    m_server->setClashUndecryptable(true);
    signIn();
    EXPECT_EQ(profiles().size(), 1);
    EXPECT_EQ(text(home.id), ownConfiguration("home"));
    EXPECT_TRUE(m_appLines.contains(u"[Login] Clash config parse failed"_qs));
}

TEST_F(SubscriptionFlowTest, SyncWritesIntoTheWProxyProfileWhereverItStands)
{
    signIn();
    const qint64 subscriptionId = profiles().first().id;
    // The user's own profile moved in front of the subscription's.
    const Profile mine = addOwnProfile(QStringLiteral("Mine"), ownConfiguration("mine"));
    // New profiles are appended, so the reversal puts the user's own one first. A sync that simply
    // took the first profile would now overwrite it.
    m_profilesState->update([](QList<Profile> list) {
        std::reverse(list.begin(), list.end());
        return list;
    });
    ASSERT_EQ(profiles().first().id, mine.id);

    const QString changed
        = QStringLiteral("mixed-port: 7890\nproxies:\n  - {name: node-2, type: socks5, server: 127.0.0.1, port: 3}\n"
                         "rules:\n  - MATCH,DIRECT\n");
    // node-1 becomes node-2; with the old node set the sync would leave the file untouched.
    setClash(changed, QStringLiteral("[\"node-2\"]"));
    const int appliesBefore = m_applyCalls;
    EXPECT_TRUE(waitForTask(m_sync->runManualSync(false)));

    EXPECT_EQ(text(mine.id), ownConfiguration("mine"));
    EXPECT_EQ(text(subscriptionId), changed.toUtf8());
    EXPECT_EQ(profileLabelled(QStringLiteral("Mine"))->id, mine.id);
    EXPECT_EQ(profiles().size(), 2);
    // One rewrite asks for one apply.
    EXPECT_EQ(m_applyCalls, appliesBefore + 1);
}

TEST_F(SubscriptionFlowTest, SyncWithoutAWProxyProfileCreatesOne)
{
    // Signed in elsewhere: the user data is cached, no profile exists yet.
    const Json answer = waitForTask(m_api.login(email(), password()));
    m_session->cacheUserInfo(answer);
    // Stores the token directly and skips finishLogin, which would already have created the
    // profile. The token is needed because a manual sync without one fails before it sends
    // anything.
    waitForTask(m_session->saveAuthToken(AccountApi::loginTokenOf(answer).value_or(QString())));
    // The node set in the answer equals the cached one; the missing profile alone makes this sync
    // write.
    EXPECT_TRUE(waitForTask(m_sync->runManualSync(false)));
    ASSERT_EQ(profiles().size(), 1);
    EXPECT_EQ(profiles().first().label, u"wProxy");
    EXPECT_EQ(m_currentId->value(), profiles().first().id);

    // A profile of the user's own beside it is never the target.
    const Profile mine = addOwnProfile(QStringLiteral("Mine"), ownConfiguration("mine"));
    // The first profile is still the subscription's, since Mine was appended after it. Mine is now
    // the only one left, a tempting but wrong target.
    m_operations->deleteProfile(profiles().first().id);
    ASSERT_EQ(profiles().size(), 1);
    EXPECT_TRUE(waitForTask(m_sync->runManualSync(false)));
    EXPECT_EQ(text(mine.id), ownConfiguration("mine"));
    ASSERT_TRUE(profileLabelled(QStringLiteral("wProxy")));
    EXPECT_EQ(text(profileLabelled(QStringLiteral("wProxy"))->id), serverClash().toUtf8());
}

TEST_F(SubscriptionFlowTest, TheNodeSetDecidesARewrite)
{
    signIn();
    const qint64 id = profiles().first().id;
    // Holds the number of applies after the sign-in, despite its name. The expected counts below
    // build on it: +0 for an unchanged set, +1 for the missing file, +2 after the forced sync, and
    // still +2 at the end.
    const int validated = [this] { return m_applyCalls; }();
    // First sync after sign-in: the cached node set is the sign-in's, unchanged.
    EXPECT_TRUE(waitForTask(m_sync->runManualSync(false)));
    EXPECT_EQ(m_applyCalls, validated) << "same node set, file in place: untouched";

    // The file went missing: rewritten.
    QFile::remove(m_files->profileFilePath(id));
    EXPECT_TRUE(waitForTask(m_sync->runManualSync(false)));
    EXPECT_EQ(text(id), serverClash().toUtf8());
    EXPECT_EQ(m_applyCalls, validated + 1);

    // Force rewrites an unchanged node set.
    EXPECT_TRUE(waitForTask(m_sync->runManualSync(true)));
    EXPECT_EQ(m_applyCalls, validated + 2);

    // Only the plain node set counts, not its codec text (new on every answer).
    EXPECT_TRUE(waitForTask(m_sync->runManualSync(false)));
    EXPECT_EQ(m_applyCalls, validated + 2);
}

TEST_F(SubscriptionFlowTest, ARejectedConfigurationKeepsTheWorkingProfile)
{
    signIn();
    const qint64 id = profiles().first().id;
    // The new node set makes sure that the sync tries to write and is refused; with node-1 it
    // would skip the file and prove nothing.
    setClash(QStringLiteral("just some text"), QStringLiteral("[\"node-9\"]"));
    const int appliesBefore = m_applyCalls;

    EXPECT_FALSE(waitForTask(m_sync->runManualSync(false)));
    EXPECT_TRUE(text(id).contains("node-1"));
    EXPECT_EQ(m_applyCalls, appliesBefore);
    // The user data is cached all the same: the next sync tries again.
    waitForTask(m_sync->runBackgroundSync());
    EXPECT_TRUE(text(id).contains("node-1"));
    EXPECT_EQ(profiles().size(), 1);
}

TEST_F(SubscriptionFlowTest, AnUndecryptableSubscriptionIsNoSuccess)
{
    signIn();
    const qint64 id = profiles().first().id;
    setClash(QStringLiteral("mixed-port: 1\nproxies: []\n"), QStringLiteral("[\"node-7\"]"));
    m_server->setClashUndecryptable(true);

    // Forced, so the result cannot come from an unchanged node set.
    EXPECT_FALSE(waitForTask(m_sync->runManualSync(true)));
    EXPECT_TRUE(text(id).contains("node-1"));
    // The user data was still cached.
    EXPECT_EQ(RequestCodec::decryptApiText(*m_session->loadCachedUserInfo()->configsNodes), u"[\"node-7\"]"_qs);
}

TEST_F(SubscriptionFlowTest, ManualSyncWithoutTokenOrOnFailureGivesFalse)
{
    // Before the sign-in there is no token, and the count of 0 shows that no request left the app.
    EXPECT_FALSE(waitForTask(m_sync->runManualSync(false)));
    EXPECT_EQ(m_server->count(QStringLiteral("sync")), 0);

    signIn();
    // Two kinds of failure: first an HTTP error without a usable answer, then a readable answer
    // that reports failure. Both must give false.
    m_server->setBehaviour(QStringLiteral("sync"), { standin::AccountServer::Mode::HttpError });
    EXPECT_FALSE(waitForTask(m_sync->runManualSync(false)));
    m_server->setBehaviour(
        QStringLiteral("sync"), { standin::AccountServer::Mode::Failure, 0, QStringLiteral("busy") });
    EXPECT_FALSE(waitForTask(m_sync->runManualSync(false)));
    // The set behaviour stays in force until cleared, and the last sync has to succeed.
    m_server->clearBehaviours();

    // The spy has to exist before the sync, or it would miss the signal.
    QSignalSpy raised(m_sync.get(), &SubscriptionSync::panelRefreshRequested);
    EXPECT_TRUE(waitForTask(m_sync->syncAndRequestPanelRefresh()));
    EXPECT_EQ(raised.count(), 1);
    // The request is also kept as state, which can be read after the signal has passed.
    EXPECT_TRUE(m_sync->isPanelRefreshRequested());
}

TEST_F(SubscriptionFlowTest, BackgroundSyncsAreThirtySecondsApart)
{
    signIn();
    // The time is passed in, so the test needs no waiting and can hit the limit exactly.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    waitForTask(m_sync->runBackgroundSync(start));
    // 29 seconds are too few and 30 are enough, so the count goes 1, 1, 2. The skipped call must
    // not restart the interval: counted from second 29, the call at second 30 would be skipped
    // too.
    waitForTask(m_sync->runBackgroundSync(start.addSecs(29)));
    EXPECT_EQ(m_server->count(QStringLiteral("sync")), 1);
    waitForTask(m_sync->runBackgroundSync(start.addSecs(30)));
    EXPECT_EQ(m_server->count(QStringLiteral("sync")), 2);
}

TEST_F(SubscriptionFlowTest, StartupSyncOpensOneStatusCardForAnInactivePlan)
{
    signIn();
    int cards = 0;
    SubscriptionSync::Hooks hooks;
    hooks.isSubscriptionActive = [](const UserInfo& info) { return info.planName != QStringLiteral("无订阅"); };
    // openStatusCard is a coroutine that the sync awaits; this one finishes at once, as if the
    // user had closed the card immediately.
    hooks.openStatusCard = [&cards](UserInfo) -> QCoro::Task<void> {
        ++cards;
        co_return;
    };
    SubscriptionSync sync(m_api, *m_session, *m_operations, hooks);
    waitForTask(sync.runStartupSync());
    EXPECT_EQ(cards, 0);
    EXPECT_TRUE(m_appLines.contains(u"[STARTUP] appsync OK — plan/traffic refreshed"_qs));

    // Any plan now counts as inactive. A second object is built from the changed hooks rather than
    // relying on the first one to notice.
    hooks.isSubscriptionActive = [](const UserInfo&) { return false; };
    SubscriptionSync inactive(m_api, *m_session, *m_operations, hooks);
    waitForTask(inactive.runStartupSync());
    EXPECT_EQ(cards, 1);
    // The flag is down again once the card's task has ended.
    EXPECT_FALSE(inactive.isStatusCardShowing());

    // A card of the pages open, or already met in this run (its Visit
    // Store may have led to the store): the start-up card would repeat it.
    SubscriptionSync open(m_api, *m_session, *m_operations, hooks);
    open.setStatusCardShowing(true);
    waitForTask(open.runStartupSync());
    EXPECT_EQ(cards, 1) << "a card is already open";
    // Closing the card does not make the start-up card due again: having had one open counts as
    // met for the rest of the run.
    open.setStatusCardShowing(false);
    waitForTask(open.runStartupSync());
    EXPECT_EQ(cards, 1) << "the user has met the card";

    m_server->setBehaviour(
        QStringLiteral("sync"), { standin::AccountServer::Mode::Failure, 0, QStringLiteral("down") });
    // A failed answer leaves its message in the log.
    waitForTask(inactive.runStartupSync());
    EXPECT_TRUE(m_appLines.contains(u"[STARTUP] appsync status≠1: down"_qs));
}

TEST_F(SubscriptionFlowTest, SessionExpiryEndsTheSessionLocally)
{
    const QString token = signIn();
    // A setting outside the API cache, which must survive; the app configuration saved next
    // belongs to the cache and must go.
    m_preferences->setString(QStringLiteral("app_description"), QStringLiteral("kept"));
    m_session->saveAppConfigCache(Json { { "appName", "Demo" } });
    m_server->expireSession(email());
    // Makes the sign-out hooks report a running proxy, so that exactly one stop is expected below.
    m_proxyRunning = true;

    // The account page's sync sees "User information error".
    const Json answer = waitForTask(m_api.sync(token));
    EXPECT_EQ(SubscriptionSync::statusOf(answer), 0);
    EXPECT_EQ(SubscriptionSync::messageOf(answer), u"User information error");

    bool shown = true;
    int dialogs = 0;
    // The dialog runs before anything is removed, so the page behind it still has its data. The
    // check inside proves that order, which the final state could not.
    const auto dialog = [&]() -> QCoro::Task<void> {
        ++dialogs;
        EXPECT_EQ(m_authToken, token) << "still signed in while the dialog is open";
        co_return;
    };
    // The first argument is asked for the page's visibility; here the page stays visible and the
    // dialog is opened once.
    waitForTask(m_signOut->handleSessionExpired([&] { return shown; }, dialog));

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(m_sessionStops, 1);
    EXPECT_TRUE(profiles().isEmpty());
    EXPECT_EQ(m_currentId->value(), std::nullopt);
    EXPECT_FALSE(m_secureStore.values().contains(QStringLiteral("auth_token")));
    for (const QString& key : AccountSession::apiCacheKeys())
        EXPECT_FALSE(m_preferences->contains(key)) << key.toStdString();
    EXPECT_EQ(m_preferences->getString(QStringLiteral("app_description")), u"kept"_qs);
    EXPECT_EQ(m_authToken, std::nullopt);
    EXPECT_EQ(m_panelSwitches, 1);
}

// A key store that refuses the token: signed in for this run, and told so,
// since the next start would ask to sign in again.
TEST_F(SubscriptionFlowTest, ATokenTheKeyStoreCannotKeepIsToldToTheUser)
{
    // Saving the token fails, but the sign-in goes on: profile and live token are there, and the
    // user is told by a message key.
    m_secureStore.setFailing(true);
    const QString token = signIn();
    EXPECT_EQ(m_told, QStringList { u"tokenNotKept"_qs });
    EXPECT_EQ(m_authToken, token);
    EXPECT_FALSE(profiles().isEmpty());

    // Emptied so that the check at the end sees just the second sign-in, where a working store
    // must tell nothing.
    m_told.clear();
    m_secureStore.setFailing(false);
    signIn();
    EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(SubscriptionFlowTest, SignOutStopsTheProxyAndDeletesEveryProfile)
{
    signIn();
    addOwnProfile(QStringLiteral("Mine"), ownConfiguration("mine"));
    // The paths are taken now, because the profile list is empty after the sign-out.
    const QStringList files
        = { m_files->profileFilePath(profiles().at(0).id), m_files->profileFilePath(profiles().at(1).id) };

    m_proxyRunning = false;
    waitForTask(m_signOut->signOut());
    EXPECT_EQ(m_sessionStops, 0) << "no proxy was running";
    EXPECT_TRUE(profiles().isEmpty());
    // The files may go a little after the sign-out task ends, so their removal is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(files[0]) && !QFileInfo::exists(files[1]); }));
    EXPECT_FALSE(m_preferences->contains(QStringLiteral("api:user_info")));
    EXPECT_TRUE(m_secureStore.values().isEmpty());
    EXPECT_EQ(m_authToken, std::nullopt);
    EXPECT_EQ(m_panelSwitches, 1);
    // Nothing is sent to the service.
    EXPECT_EQ(m_server->count(QStringLiteral("logout")), 0);
}

// Every cached answer carries the whole subscription: it is kept beside the
// preferences file, not in it, and goes with the sign-out.
TEST_F(SubscriptionFlowTest, ALargeSubscriptionStaysOutOfThePreferencesFileAndGoesAtSignOut)
{
    // 200 KiB of YAML, far above the 16 KiB that the preferences file is allowed below; a
    // subscription stored inline could not pass unnoticed.
    setClash(test::makeLargeYaml(200 * 1024), QStringLiteral("[\"node-1\"]"));
    signIn();
    ASSERT_EQ(profiles().size(), 1);
    EXPECT_EQ(text(profiles().first().id), serverClash().toUtf8());
    const QDir values(path(QStringLiteral("prefs-values")));
    // One file for the one large value. The directory stands beside prefs.json and takes its name
    // from it.
    EXPECT_EQ(values.entryList(QDir::Files).size(), 1);
    EXPECT_LT(preferencesFile().size(), 16 * 1024);

    // The sync caches a new answer. The count must stay at 1, or each sync would leave another
    // large file behind.
    waitForTask(m_sync->runStartupSync());
    EXPECT_EQ(values.entryList(QDir::Files).size(), 1) << "the previous answer's file went";
    EXPECT_LT(preferencesFile().size(), 16 * 1024);

    // The pages showing the account read a short record; the next start reads the same.
    const std::optional<UserInfo> cached = m_session->loadCachedUserInfo();
    ASSERT_TRUE(cached && cached->configsNodes);
    // The record names no subscription of its own; it is read separately through
    // loadCachedSubscription and is still encrypted there.
    EXPECT_EQ(cached->clash, std::nullopt);
    EXPECT_LT(m_preferences->getString(QStringLiteral("api:user_info"))->size(), 4096);
    const std::optional<QString> subscription = m_session->loadCachedSubscription();
    ASSERT_TRUE(subscription);
    EXPECT_EQ(RequestCodec::decryptApiText(*subscription), serverClash());
    // New objects on the same files play the next start of the app, so this reads what was really
    // written and not the first object's memory.
    Preferences restarted(path(QStringLiteral("prefs.json")));
    AccountSession again(restarted, m_secureStore);
    EXPECT_EQ(again.loadCachedUserInfo(), cached);
    EXPECT_EQ(again.loadCachedSubscription(), subscription);

    waitForTask(m_signOut->signOut());
    EXPECT_FALSE(m_preferences->contains(QStringLiteral("api:user_info")));
    EXPECT_EQ(m_session->loadCachedSubscription(), std::nullopt);
    // Read from disk once more: sign-out must empty the file as well as the object in memory, and
    // take the large value's file with it.
    EXPECT_TRUE(Preferences(path(QStringLiteral("prefs.json"))).keys().isEmpty());
    EXPECT_TRUE(values.entryList(QDir::Files).isEmpty());
}

// A home cached by an older version: the subscription inside the record.
TEST_F(SubscriptionFlowTest, SignInFromAnAnswerCachedWholeStillSetsUpTheProfile)
{
    const Json answer = waitForTask(m_api.login(email(), password()));
    // Writes the answer unsplit under the record's key, past cacheUserInfo, which would have moved
    // the subscription out.
    m_session->saveJsonPreference(AccountSession::userInfoKey(), answer);
    // finishLogin finds no separate subscription and falls back to the one inside the record.
    waitForTask(m_sync->finishLogin(AccountApi::loginTokenOf(answer).value_or(QString())));
    ASSERT_EQ(profiles().size(), 1);
    EXPECT_EQ(text(profiles().first().id), serverClash().toUtf8());

    // The next answer cached moves it out of the record.
    waitForTask(m_sync->runStartupSync());
    EXPECT_EQ(m_session->loadCachedUserInfo()->clash, std::nullopt);
    ASSERT_TRUE(m_session->loadCachedSubscription());
    EXPECT_EQ(RequestCodec::decryptApiText(*m_session->loadCachedSubscription()), serverClash());

    // An answer without one leaves no subscription of an earlier answer behind.
    Json bare = answer;
    // Without "clash" the new answer must also remove the stored subscription; otherwise the
    // record and the subscription would come from different answers.
    bare.erase("clash");
    ASSERT_TRUE(m_session->cacheUserInfo(bare));
    EXPECT_EQ(m_session->loadCachedSubscription(), std::nullopt);
    EXPECT_FALSE(m_preferences->contains(AccountSession::subscriptionKey()));
}

TEST_F(SubscriptionFlowTest, NoSecretReachesTheLogsAfterAFullSession)
{
    const QString token = signIn();
    // The encrypted texts are collected now, since the sign-out at the end empties the cache.
    const std::optional<UserInfo> cached = m_session->loadCachedUserInfo();
    const std::optional<QString> subscription = m_session->loadCachedSubscription();
    ASSERT_TRUE(cached && subscription && cached->configsNodes);
    // From here each call takes another route that could log data: a good sync, the status card's
    // refresh, a refused configuration, one that cannot be decrypted, a whole answer that cannot,
    // an expired session and the sign-out.
    waitForTask(m_sync->runStartupSync());
    waitForTask(m_sync->refreshUserDataForStatusCard());
    setClash(QStringLiteral("just some text"), QStringLiteral("[\"node-3\"]"));
    EXPECT_FALSE(waitForTask(m_sync->runManualSync(true)));
    m_server->setClashUndecryptable(true);
    waitForTask(m_sync->runManualSync(true));
    m_server->setBehaviour(QStringLiteral("sync"), { standin::AccountServer::Mode::Undecryptable });
    waitForTask(m_sync->refreshUserDataForStatusCard());
    m_server->expireSession(email());
    waitForTask(m_sync->runManualSync(false));
    waitForTask(m_signOut->signOut());

    // Shows that the refresh ran and was logged. Together with the check for an empty log, it
    // keeps the search below from passing simply because nothing was recorded.
    EXPECT_TRUE(m_appLines.contains(u"[STARTUP] onRefresh sync result: 1 sync ok"_qs));
    const QString log = debugLogText() + m_lines.join(u'\n') + m_appLines.join(u'\n');
    ASSERT_FALSE(log.isEmpty());
    // Includes pieces of the plain configuration: node names, the refused text, which an error
    // message might quote, and a YAML key.
    const QStringList secrets = { token, password(), *subscription, *cached->configsNodes, QStringLiteral("node-1"),
        QStringLiteral("just some text"), QStringLiteral("mixed-port") };
    for (const QString& secret : secrets)
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

TEST(AccountRecordsTest, UserDataReadsNumbersFromTextsAndRefusesWrongTexts)
{
    // Numbers may arrive as text: "30" becomes 30 and "12.5" becomes 12.5. The unknown member
    // "extra" is ignored.
    const UserInfo info = UserInfo::fromJson(Json { { "days", "30" }, { "tfPercentage", "12.5" }, { "status", 1 },
        { "planName", "Pro" }, { "extra", Json::array() } });
    EXPECT_EQ(info.days, 30);
    EXPECT_EQ(info.tfPercentage, 12.5);
    EXPECT_EQ(info.planName, u"Pro"_qs);
    // Text that is no number counts as absent and does not fail the record, whereas a number in
    // the text field "residue" throws.
    EXPECT_EQ(UserInfo::fromJson(Json { { "days", "soon" } }).days, std::nullopt);
    EXPECT_THROW(UserInfo::fromJson(Json { { "residue", 8 } }), AccountRecordError);
    EXPECT_EQ(UserInfo::fromJson(info.toJson()), info);
    // Written in the record's own order, so planName comes first although it was given last.
    // Absent fields are left out, numbers are written as numbers, and the status is no part of the
    // record.
    EXPECT_EQ(info.toJson().dump(), R"({"planName":"Pro","days":30,"tfPercentage":12.5})");
}

TEST(AccountRecordsTest, PanelConfigurationTypesAndAmountDivisor)
{
    struct Case {
        const char* panelType;
        double divisor;
    };
    // The panel name is matched without regard to case and with a suffix allowed, as "SSPanel-Uim"
    // shows. With divisor 100 an amount of 1250 stands for 12.5, with divisor 1 for 1250. The null
    // entry leaves the member out and gets 100, like xboard.
    for (const Case& c :
        { Case { "sspanel", 1 }, Case { "SSPanel-Uim", 1 }, Case { "xboard", 100 }, Case { nullptr, 100 } }) {
        Json json = { { "isEmailVerify", 1 } };
        if (c.panelType)
            json["panelType"] = c.panelType;
        EXPECT_EQ(PanelAppConfig::fromJson(json).amountDivisor(), c.divisor) << (c.panelType ? c.panelType : "none");
    }
    // Stricter than the user data: the text "1" is not taken for a number here, and a number is
    // not taken for a text.
    EXPECT_THROW(PanelAppConfig::fromJson(Json { { "isEmailVerify", "1" } }), AccountRecordError);
    EXPECT_THROW(PanelAppConfig::fromJson(Json { { "appName", 3 } }), AccountRecordError);
}

// Needs no server or core: a temporary home, a preferences file and a secure store in memory.
class AccountCacheTest : public test::TempHome {
protected:
    // Created on first use. A test can reset m_preferences, and the next call then reads the file
    // anew, like a restart.
    Preferences& preferences()
    {
        if (!m_preferences)
            m_preferences = std::make_unique<Preferences>(path(QStringLiteral("prefs.json")));
        return *m_preferences;
    }
    std::unique_ptr<Preferences> m_preferences;
    MemorySecureStore m_secure;
};

TEST_F(AccountCacheTest, JsonPreferencesReadOnlyObjects)
{
    AccountSession session(preferences(), m_secure);
    struct Case {
        const char* stored;
        bool readable;
    };
    // Valid JSON is not enough: an array and a string are refused like broken or empty text, and
    // just the object is readable.
    for (const Case& c : { Case { "", false }, Case { "[1]", false }, Case { "not json", false },
             Case { "\"x\"", false }, Case { "{\"a\":1}", true } }) {
        preferences().setString(QStringLiteral("k"), QString::fromUtf8(c.stored));
        EXPECT_EQ(session.readJsonPreference(QStringLiteral("k")).has_value(), c.readable) << c.stored;
    }
    // The key exists but holds a number, so there is no text to parse; this too must give nothing
    // and not throw.
    preferences().setInt(QStringLiteral("k"), 5);
    EXPECT_FALSE(session.readJsonPreference(QStringLiteral("k")));
    EXPECT_FALSE(session.loadCachedUserInfo());
    EXPECT_FALSE(session.loadCachedAppConfig());
    EXPECT_EQ(session.cachedToken(), QString());

}

TEST_F(AccountCacheTest, RequestsSendTheSessionsTokenNeverACachedOne)
{
    AccountSession session(preferences(), m_secure);
    // The legacy "token" object serves only when nothing newer has one.
    session.saveJsonPreference(QStringLiteral("token"), Json { { "token", "legacy" } });
    // The lookup goes from newest to oldest: the running app's token, the saved one, the one in
    // cached user data, then this legacy object. The test climbs that order step by step and ends
    // by falling back to the bottom.
    EXPECT_EQ(session.cachedToken(), u"legacy"_qs);
    // User data cached by an older version still carries its token.
    preferences().setString(QStringLiteral("api:user_info"), QStringLiteral(R"({"status":1,"token":"older"})"));
    EXPECT_EQ(session.cachedToken(), u"older"_qs);

    // Each place a sign-in answer may hold its token is left out of the cache.
    for (const Json& answer : { Json { { "status", 1 }, { "token", "tok-top" }, { "planName", "Pro" } },
             Json { { "status", 1 }, { "data", "tok-text" }, { "planName", "Pro" } },
             Json { { "status", 1 }, { "planName", "Pro" },
                 { "data", { { "token", "tok-inner" }, { "auth_data", "tok-auth" }, { "days", 3 } } } } }) {
        ASSERT_TRUE(session.cacheUserInfo(answer));
        const QString stored = preferences().getString(QStringLiteral("api:user_info")).value_or(QString());
        EXPECT_FALSE(stored.contains(u"tok-"_qs)) << stored.toStdString();
        EXPECT_EQ(session.loadCachedUserInfo()->planName, u"Pro"_qs);
    }
    // The same search on a fresh read of the file, as memory and disk could differ.
    Preferences reread(path(QStringLiteral("prefs.json")));
    EXPECT_FALSE(reread.getString(QStringLiteral("api:user_info")).value_or(QString()).contains(u"tok-"_qs));

    // The signed-in token wins: the running app's, else the session's own.
    EXPECT_TRUE(waitForTask(session.saveAuthToken(QStringLiteral("tok-saved"))));
    EXPECT_EQ(session.cachedToken(), u"tok-saved"_qs);
    std::optional<QString> live = u"tok-live"_qs;
    session.setTokenSource([&live] { return live; });
    EXPECT_EQ(session.cachedToken(), u"tok-live"_qs);
    // An empty live token counts as none, so the saved one is used and no empty token is sent.
    live = QString();
    EXPECT_EQ(session.cachedToken(), u"tok-saved"_qs);
    EXPECT_TRUE(waitForTask(session.removeAuthToken()));
    // Back to the legacy object: the saved token is removed, and the user data cached since then
    // no longer carries one.
    EXPECT_EQ(session.cachedToken(), u"legacy"_qs);
}

TEST_F(AccountCacheTest, ClearingTheCacheLeavesTheOtherKeys)
{
    AccountSession session(preferences(), m_secure);
    // Fills each key that belongs to the API cache, so none can be forgotten by the clearing.
    for (const QString& key : AccountSession::apiCacheKeys())
        session.saveJsonPreference(key, Json { { "x", 1 } });
    session.saveJsonPreference(
        QStringLiteral("panel_alert_dismiss_date"), Json { { "panel_alert_dismiss_date", "2024-01-02" } });
    preferences().setString(QStringLiteral("app_description"), QStringLiteral("d"));
    session.clearApiCache();
    // Read back from the file, as the next start would.
    m_preferences.reset();
    EXPECT_EQ(preferences().keys(),
        (QStringList { QStringLiteral("panel_alert_dismiss_date"), QStringLiteral("app_description") }));
}

TEST_F(AccountCacheTest, TheTokenLivesInTheSecureStoreOnly)
{
    AccountSession session(preferences(), m_secure);
    EXPECT_TRUE(waitForTask(session.saveAuthToken(QStringLiteral("tok-123"))));
    EXPECT_EQ(waitForTask(session.readAuthToken()), u"tok-123"_qs);
    EXPECT_FALSE(preferences().contains(QStringLiteral("auth_token")));

    // A token that older data left in the preferences goes with the removal.
    preferences().setString(QStringLiteral("auth_token"), QStringLiteral("tok-old"));
    EXPECT_TRUE(waitForTask(session.removeAuthToken()));
    EXPECT_FALSE(preferences().contains(QStringLiteral("auth_token")));
    EXPECT_EQ(waitForTask(session.readAuthToken()), std::nullopt);

    // When the store refuses, the save reports false and the token is written nowhere else.
    m_secure.setFailing(true);
    EXPECT_FALSE(waitForTask(session.saveAuthToken(QStringLiteral("tok-456"))));
    EXPECT_FALSE(preferences().contains(QStringLiteral("auth_token"))) << "never a plain-file fallback";
}

} // namespace
} // namespace vantorel
