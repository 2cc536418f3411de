// Two settings pages through the whole app, signed in on the account stand-in
// (its own process) with the stand-in core as the app's child: the landing
// proxy switched on during a session reaches the core's proxy list, and Clear
// Data ends the app so that the program, started again on the same home,
// comes up as on a first run.
#include "../SignedInAppFixture.h"
#include "AwaitTask.h"
#include "ItemTree.h"
#include "PageHarness.h"
#include "SharedSecureStore.h"
#include "WaitFor.h"

#include "account/ApiHelper.h"
#include "app/ExitSequence.h"
#include "common/Debouncer.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "core/CoreService.h"
#include "core/LandingConfig.h"
#include "shell/HomeShellModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/StoredConfigLoader.h"
#include "model/config/Config.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class SettingsInApp : public SignedInAppFixture {
protected:
    void SetUp() override
    {
        SignedInAppFixture::SetUp();
        // The app controller binds once per process; ctest runs each test alone.
        if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
            GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
        // The subscription of the account: one entry group, no GLOBAL of its own.
        control(QJsonObject { { u"command"_s, u"clash"_s },
            { u"yaml"_s,
                u"mixed-port: 7890\nproxies:\n"
                "  - {name: Tokyo, type: socks5, server: 127.0.0.1, port: 1081}\n"
                "  - {name: Osaka, type: socks5, server: 127.0.0.1, port: 1082}\n"
                "proxy-groups:\n  - {name: Main, type: select, proxies: [Tokyo, Osaka]}\n"
                "rules:\n  - DOMAIN-SUFFIX,example.test,Main\n  - MATCH,Main\n"_s },
            { u"nodes"_s, u"[\"Tokyo\",\"Osaka\"]"_s } });
    }

    // Where the program keeps its data for a user whose data home is <home>/xdg.
    QString programHome() const { return path(u"xdg/Vantorel"_s); }

    void start()
    {
        SignedInAppFixture::start([this](AppRuntimeOptions& options) { options.homeDir = programHome(); });
    }

    // The panel tab's Connect: the session runs on the stand-in core.
    void connect()
    {
        ProviderContainer* c = m_app->container();
        closeToasts();
        clickShown(u"navButton:panel"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"connectButton"_s) != nullptr; }, 10000));
        // The service's alert comes up once the page is shown.
        clickShown(u"gotItButton"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayStack::app()->count() == 0; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->coreStatusProvider.value() == CoreStatus::connected; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c->groupsProvider.value().isEmpty(); }, 20000));
        click(shown(u"connectButton"_s));
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->isStartProvider.value(); }, 20000)) << "the session started";
    }
    // What the stand-in core reports right now, asked over the app's own link.
    ProxiesData coreProxies() const
    {
        CoreService probe(*m_app->coreConnection());
        return waitForTask(probe.getProxies());
    }
    QStringList globalMembers(const ProxiesData& data) const
    {
        QStringList names;
        const AnyValue global = data.proxies.value(u"GLOBAL"_s);
        const Json& json = global.json();
        if (json.is_object() && json.contains("all") && json["all"].is_array())
            for (const Json& name : json["all"])
                names.append(QString::fromStdString(name.get<std::string>()));
        return names;
    }

};

TEST_F(SettingsInApp, ALandingProxySwitchedOnDuringASessionReachesTheCore)
{
    start();
    signIn();
    connect();
    ProviderContainer* c = m_app->container();
    ASSERT_FALSE(coreProxies().proxies.contains(kLandingProxyName));

    // More, Advanced configuration, Landing Proxy: the only way to the page.
    // The tab's silent update check finds an update, so that its dialog
    // shows when the check has ended and is put away.
    control(QJsonObject { { u"command"_s, u"update"_s },
        { u"answer"_s, QJsonObject { { u"status"_s, 1 }, { u"msg"_s, u"Version 9 is out"_s },
            { u"link"_s, u"https://dl.example.com"_s } } } });
    closeToasts();
    clickShown(u"navButton:more"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"PanelMorePage"_s) != nullptr; }, 10000));
    clickShown(u"laterButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayStack::app()->count() == 0; }, 5000));
    closeToasts();
    clickShown(u"advancedConfigTile"_s);
    clickShown(u"landingProxyEntry"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"landingList"_s) != nullptr; }, 10000));

    // A new entry typed into the editor sheet.
    clickShown(u"landingAddButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"LandingProxyEditor"_s) != nullptr; }, 5000));
    type(shown(u"nameField"_s), u" Home exit "_s);
    type(shown(u"serverField"_s), u" 127.0.0.1 "_s);
    type(shown(u"portField"_s), u"1090"_s);
    clickShown(u"saveButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"LandingProxyEditor"_s) == nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"landingTile_0"_s) != nullptr; }, 5000));
    EXPECT_EQ(shown(u"landingTile_0"_s)->property("title").toString(), u"Home exit"_s);
    // Stored, and what the save went on to do has run: no apply is waiting.
    VT_WAIT_FOR(m_keychain->values().value(LandingConfig::kStoreKey).contains(u"Home exit"_s));
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_FALSE(Debouncer::instance().isWaiting(FunctionTag::applyProfile));
    EXPECT_FALSE(coreProxies().proxies.contains(kLandingProxyName)) << "switched off: not applied";

    // On while the session runs: the profile is applied again and the core
    // lists the landing proxy, also in its GLOBAL group.
    clickShown(u"landingSwitch"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toastShows(u"Landing proxy switched, applying"_s); }, 15000));
    ProxiesData reported;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        reported = coreProxies();
        return reported.proxies.contains(kLandingProxyName);
    }, 20000)) << reported.toString().toStdString();
    EXPECT_TRUE(globalMembers(reported).contains(kLandingProxyName)) << globalMembers(reported).join(u", "_s).toStdString();
    EXPECT_TRUE(c->isStartProvider.value()) << "the session goes on";
    const QString shots = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
    QDir().mkpath(shots);
    EXPECT_TRUE(m_window->grabWindow().save(QDir(shots).filePath(u"landing-in-app.png"_s)));
    // Stored in the key store, not in a plain file.
    EXPECT_TRUE(m_keychain->values().value(LandingConfig::kStoreKey).contains(u"\"enabled\":true"_s));

    // Off again: the next apply leaves it out.
    closeToasts();
    clickShown(u"landingSwitch"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !coreProxies().proxies.contains(kLandingProxyName); }, 20000));

    waitForTask(m_app->exitSequence().handleExit());
}

// The number of rows of the profiles table in the database file, -1 while
// there is no such table.
int profileCount(const QString& file)
{
    int count = -1;
    sqlite3* db = nullptr;
    const QByteArray name = file.toUtf8();
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM profiles", -1, &query, nullptr) == SQLITE_OK
            && sqlite3_step(query) == SQLITE_ROW)
            count = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return count;
}

QJsonObject storedConfig(const QString& home)
{
    QFile file(QDir(home).filePath(u"preferences.json"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject prefs = QJsonDocument::fromJson(file.readAll()).object();
    return QJsonDocument::fromJson(prefs.value(u"config"_s).toString().toUtf8()).object();
}

// Whether a child of the process runs the named program.
bool childNamed(qint64 pid, const QString& name)
{
    QFile children(u"/proc/%1/task/%1/children"_s.arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& child : children.readAll().split(' ')) {
        QFile comm(u"/proc/%1/comm"_s.arg(QString::fromLatin1(child.trimmed())));
        if (!child.trimmed().isEmpty() && comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toLatin1())
            return true;
    }
    return false;
}

QStringList filesBelow(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

TEST_F(SettingsInApp, ClearDataThenTheNextStartIsAFirstRun)
{
    // As an earlier backup setup left it.
    ASSERT_TRUE(waitForTask(m_keychain->write(securekeys::davPassword(), u"dav-secret"_s)));
    start();
    signIn();
    ProviderContainer* c = m_app->container();
    ASSERT_TRUE(m_keychain->values().contains(securekeys::authToken()));
    VT_WAIT_FOR_MS(!filesBelow(QDir(programHome()).filePath(u"profiles"_s)).isEmpty(), 20000);
    VT_WAIT_FOR_MS(storedConfig(programHome()).contains(u"currentProfileId"_s), 10000);
    // No view turns developer mode on (its switch is on the developer page
    // itself), so it is set as a stored setting would have it.
    c->appSettingProvider.update([](AppSettingProps p) {
        p.developerMode = true;
        return p;
    });

    // The desktop bar has no tools tab: the shell is switched to the tools
    // page by hand, then the entries are clicked. First the service's alert
    // on the Home page that the window starts on.
    closeToasts();
    clickShown(u"gotItButton"_s);
    VT_WAIT_FOR(OverlayStack::app()->count() == 0);
    QQuickItem* home = nullptr;
    VT_WAIT_FOR_MS((home = findItem(m_app->rootItem(), u"HomeShell"_s)) != nullptr, 10000);
    auto* shell = qvariant_cast<HomeShellModel*>(home->property("model"));
    ASSERT_TRUE(shell);
    shell->showPageWithoutButton(u"tools"_s);
    clickShown(u"developerEntry"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"option_clearData"_s) != nullptr; }, 10000));

    clickShown(u"option_clearData"_s);
    clickShown(u"confirm"_s);
    VT_WAIT_FOR_MS(m_exitCodes == QList<int>({ 0 }), 20000);
    EXPECT_FALSE(m_app->coreConnection()->isCoreConnected()) << "the exit sequence stopped the core";
    EXPECT_FALSE(QFile::exists(QDir(programHome()).filePath(u"database.sqlite"_s)));
    EXPECT_TRUE(filesBelow(QDir(programHome()).filePath(u"profiles"_s)).isEmpty());
    EXPECT_TRUE(storedConfig(programHome()).isEmpty()) << "no save refilled the preferences";
    EXPECT_FALSE(m_keychain->values().contains(securekeys::authToken()));
    EXPECT_FALSE(m_keychain->values().contains(securekeys::davPassword()));
    // The process ends here; its lock goes with it.
    m_app.reset();

    // The program itself, started again by the user on the same home (with
    // the platform's key store, so the entries above were checked here).
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, this->home());
    env.insert(u"XDG_DATA_HOME"_s, path(u"xdg"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
    env.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(VANTOREL_BIN_DIR "/Vantorel"));
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString database = QDir(programHome()).filePath(u"database.sqlite"_s);
    VT_WAIT_FOR_MS(profileCount(database) >= 0 && QFile::exists(QDir(programHome()).filePath(u"preferences.json"_s)), 30000);
    // It keeps running as far as the core it starts.
    VT_WAIT_FOR_MS(childNamed(program.processId(), u"QlxCore"_s) || program.state() != QProcess::Running, 30000);
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAll().toStdString();
    EXPECT_EQ(profileCount(database), 0);
    // The settings it wrote are the defaults, bar what a start-up itself records.
    Config written = Config::fromJson(Json::parse(QJsonDocument(storedConfig(programHome())).toJson().toStdString()));
    Config fresh;
    fresh.windowProps = written.windowProps;
    EXPECT_EQ(written, fresh) << QJsonDocument(storedConfig(programHome())).toJson().toStdString();
    EXPECT_FALSE(written.currentProfileId);
    EXPECT_FALSE(written.appSettingProps.developerMode);
    ::kill(pid_t(program.processId()), SIGTERM);
    VT_WAIT_FOR_MS(program.state() == QProcess::NotRunning, 20000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
}

} // namespace
