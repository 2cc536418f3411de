/*
 * Builds the objects of an account session from the bottom up, so that a test can sign in, sync
 * and sign out against a local server. The hooks and log sinks hold no logic: they write into
 * counters, lists and flags of the fixture, which the tests read afterwards. SetUp creates each
 * object after the ones it is built from, and TearDown releases the users before what they use.
 * Codec key, base URL and log sinks are process-wide, so they are set for each test.
 */
#pragma once

// Json.h (and with it Hashing.h) before anything that declares our qHash overloads.
#include "common/Json.h"

#include "../core/CoreLinkFixture.h"
#include "AccountTestSupport.h"

#include "account/AccountApi.h"
#include "account/AccountHttpClient.h"
#include "account/AccountSession.h"
#include "account/SessionSignOut.h"
#include "account/SubscriptionSync.h"
#include "common/AppPaths.h"
#include "profiles/CoreProfileCore.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfileOperations.h"
#include "profiles/StateProfilesHost.h"
#include "store/Preferences.h"
#include "store/SecureStore.h"
#include "store/db/AppDatabase.h"

#include <QDir>

namespace vantorel::test {

// The whole account session on a temporary home: the account stand-in on
// loopback, the stand-in core as a child process judging the profile files,
// a real profiles database, a preferences file and a secure store in memory.
class SessionSyncTest : public CoreLinkTest {
protected:
    static QString email() { return QStringLiteral("demo@example.com"); }
    static QString password() { return QStringLiteral("Pa55-word-never-logged"); }

    // The shared key and base URL are in place before any request is made. The ASSERT on the
    // server leaves this method early when it fails, so TearDown has to cope with members that are
    // still null.
    void SetUp() override
    {
        CoreLinkTest::SetUp();
        RequestCodec::setCodecKey(kTestKeyHex);
        m_server = std::make_unique<standin::AccountServer>(testKey());
        ASSERT_TRUE(m_server->listen());
        ApiHelper::setBaseURL(m_server->baseUrl());
        m_server->addUser(email(), password());
        // Both sinks keep their lines for the tests and also pass them to the debug log, so a
        // search of debugLogText() covers them too. They capture this and must be removed before
        // the fixture goes.
        AccountLog::setDiagnosticSink([this](AccountLog::Level, const QString& line) {
            m_lines.append(line);
            m_log->debugLogInfo(line);
        });
        AccountLog::setAppSink([this](const QString& line) {
            m_appLines.append(line);
            m_log->debugLogInfo(line);
        });

        QDir().mkpath(path(QStringLiteral("tmp")));
        m_paths = std::make_unique<AppPaths>(home(), path(QStringLiteral("tmp")), std::nullopt);
        QDir().mkpath(m_paths->getHomeDirPath());
        m_codec = std::make_unique<DataCodec>(nullptr, [] { return QString(); });
        m_codec->setKey(m_key);
        // The profile core below is built on service(), so the connection is made and the core
        // started first.
        makeConnection(shortLimits());
        startAndInit();
        m_core = std::make_unique<CoreProfileCore>(service());
        m_files = std::make_unique<ProfileFiles>(*m_paths, *m_codec, *m_core);
        m_database = std::make_unique<db::AppDatabase>(*m_paths);
        m_profilesState = std::make_unique<StateProfilesHost::ProfilesState>(QStringLiteral("profilesProvider"));
        m_currentId
            = std::make_unique<StateProvider<std::optional<qint64>>>(QStringLiteral("currentProfileIdProvider"));
        m_updating = StateProfilesHost::makeUpdatingFamily();
        // The host works on the three state objects created just above. Its two actions only
        // count, so a test can tell whether a change asked for an apply without any proxy being
        // involved.
        m_host = std::make_unique<StateProfilesHost>(*m_profilesState, *m_currentId, *m_updating,
            &m_database->profilesDao(),
            StateProfilesHost::Actions { [this] { ++m_stopCalls; }, [this] { ++m_applyCalls; } });
        m_operations = std::make_unique<ProfileOperations>(*m_host, *m_files);

        m_preferences = std::make_unique<Preferences>(path(QStringLiteral("prefs.json")));
        m_session = std::make_unique<AccountSession>(*m_preferences, m_secureStore);
        // isSubscriptionActive and openStatusCard stay unset here; the test about the status card
        // builds its own SubscriptionSync with them.
        SubscriptionSync::Hooks hooks;
        hooks.setAuthToken = [this](std::optional<QString> token) { m_authToken = std::move(token); };
        hooks.setProfilesLoading = [this](bool loading) { m_loadingChanges.append(loading); };
        hooks.reportFailure = [this](const QString& title, const QString& message) {
            m_failures.append(title + QStringLiteral(" | ") + message);
        };
        hooks.tellUser = [this](const QString& messageKey) { m_told.append(messageKey); };
        m_sync = std::make_unique<SubscriptionSync>(m_api, *m_session, *m_operations, hooks);
        SessionSignOut::Hooks signOutHooks;
        // Read at the time of the call, so a test can change m_proxyRunning after SetUp.
        signOutHooks.isProxyRunning = [this] { return m_proxyRunning; };
        signOutHooks.stopProxy = [this] { ++m_sessionStops; };
        signOutHooks.setAuthToken = [this](std::optional<QString> token) { m_authToken = std::move(token); };
        signOutHooks.switchToPanelPage = [this] { ++m_panelSwitches; };
        m_signOut = std::make_unique<SessionSignOut>(*m_session, *m_operations, signOutHooks);
    }

    // The sinks go first because they capture this. Then sign-out, sync, operations and host are
    // released before the database and the server they reach, and the base class, which SetUp
    // started first, ends last.
    void TearDown() override
    {
        AccountLog::setDiagnosticSink(nullptr);
        AccountLog::setAppSink(nullptr);
        ApiHelper::clearBaseURL();
        m_signOut.reset();
        m_sync.reset();
        m_operations.reset();
        m_host.reset();
        // Null when SetUp stopped at its ASSERT. Closing is asynchronous, so it is waited for
        // before the object is destroyed.
        if (m_database)
            m_database->close().waitForFinished();
        m_database.reset();
        m_server.reset();
        CoreLinkTest::TearDown();
    }

    // The sign-in page's part: the answer cached, then finishLogin.
    QString signIn()
    {
        const Json answer = waitForTask(m_api.login(email(), password()));
        // An EXPECT, since gtest allows ASSERT only in functions that return void.
        EXPECT_EQ(SubscriptionSync::statusOf(answer), 1);
        // Must come before finishLogin, which is handed just the token and takes the subscription
        // from the cached user data.
        m_session->cacheUserInfo(answer);
        const QString token = AccountApi::loginTokenOf(answer).value_or(QString());
        waitForTask(m_sync->finishLogin(token));
        return token;
    }

    // A profile of the user's own, stored through the operations.
    Profile addOwnProfile(const QString& label, const QByteArray& content)
    {
        // The file is written before the profile enters the list, and the new profile becomes the
        // current one. No sync takes part, so the content stays exactly as given.
        const Profile saved = waitForTask(m_files->saveProfileContent(newProfile(label), content));
        return m_operations->addProfileAndSelect(saved);
    }

    QList<Profile> profiles() const { return m_profilesState->value(); }
    QByteArray text(qint64 id) { return waitForTask(m_files->readProfileText(id)); }
    std::optional<Profile> profileLabelled(const QString& label) const
    {
        for (const Profile& profile : profiles())
            if (profile.label == label)
                return profile;
        return std::nullopt;
    }
    // Reads the bytes on disk, not what the Preferences object holds in memory; empty if the file
    // cannot be opened.
    QByteArray preferencesFile() const
    {
        QFile file(path(QStringLiteral("prefs.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    using Json = AccountApi::Json;

    std::unique_ptr<standin::AccountServer> m_server;
    // Declared before m_api, which is built from it: members are initialised in the order of their
    // declaration.
    AccountHttpClient m_shared { AccountHttpClient::Kind::Shared };
    AccountApi m_api { m_shared };
    QStringList m_lines;
    QStringList m_appLines;

    std::unique_ptr<AppPaths> m_paths;
    std::unique_ptr<DataCodec> m_codec;
    std::unique_ptr<CoreProfileCore> m_core;
    std::unique_ptr<ProfileFiles> m_files;
    std::unique_ptr<db::AppDatabase> m_database;
    std::unique_ptr<StateProfilesHost::ProfilesState> m_profilesState;
    std::unique_ptr<StateProvider<std::optional<qint64>>> m_currentId;
    std::unique_ptr<StateProfilesHost::UpdatingFamily> m_updating;
    std::unique_ptr<StateProfilesHost> m_host;
    std::unique_ptr<ProfileOperations> m_operations;
    // These two count requests of the profiles host; a stop asked for by the sign-out is counted
    // in m_sessionStops instead.
    int m_stopCalls = 0;
    int m_applyCalls = 0;

    std::unique_ptr<Preferences> m_preferences;
    MemorySecureStore m_secureStore;
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<SubscriptionSync> m_sync;
    std::unique_ptr<SessionSignOut> m_signOut;
    // Stands in for the app's token provider: both the sync and the sign-out write it, the latter
    // with nullopt.
    std::optional<QString> m_authToken;
    QList<bool> m_loadingChanges;
    // Each entry is "title | message", as the failure hook joins them.
    QStringList m_failures;
    bool m_proxyRunning = false;
    int m_panelSwitches = 0;
    // The message keys told to the user.
    QStringList m_told;
    int m_sessionStops = 0;
};

// A small valid configuration whose single proxy carries the name, so that profiles differ in
// their bytes and a test can tell which one was written. The name goes into the YAML unquoted, so
// it must be a plain word.
inline QByteArray ownConfiguration(const QByteArray& name)
{
    return "mixed-port: 7890\nproxies:\n  - {name: " + name
        + ", type: socks5, server: 127.0.0.1, port: 2}\nrules:\n  - MATCH,DIRECT\n";
}

} // namespace vantorel::test
