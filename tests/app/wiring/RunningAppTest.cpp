// The running app as a user meets it: the whole start-up over the real root
// view, nothing set by hand that the app sets itself (sizes, modes, hooks).
// The app controller binds once per process; ctest runs each test alone.
#include "../AppHostFixture.h"
#include "AwaitTask.h"
#include "PageHarness.h"
#include "SharedSecureStore.h"
#include "WaitFor.h"

#include "account/AccountLog.h"
#include "app/AppRuntime.h"
#include "app/ExitSequence.h"
#include "app/wiring/AppServices.h"
#include "common/Debouncer.h"
#include "common/Json.h"
#include "common/MethodChannel.h"
#include "components/DialogModel.h"
#include "components/FramedCreation.h"
#include "components/MessageDialogModel.h"
#include "components/MessageQueue.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/Sheets.h"
#include "core/CoreLifecycle.h"
#include "core/DataCodec.h"
#include "core/ScriptFiles.h"
#include "profiles/ProfileAutoUpdater.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfilesHost.h"
#include "pages/profiles/ProfileOverrideModel.h"
#include "pages/settings/DnsSettingsModel.h"
#include "components/RuleEditDialogModel.h"
#include "profiles/ProfileOperations.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>

#include <exception>
#include <memory>
#include <optional>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Whether the task ends within the time; a hang fails the test instead of
// holding it (the task is left to run when it does not end).
template <class T> bool endsWithin(QCoro::Task<T> task, int ms)
{
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<T> running, std::shared_ptr<bool> flag) -> QCoro::Task<> {
        try {
            co_await running;
        } catch (const std::exception&) {
        }
        *flag = true;
    }(std::move(task), done);
    return *done || QTest::qWaitFor([&] { return *done; }, ms);
}

// Whether `above` is drawn over `below`: at their nearest common ancestor the
// branch of `above` comes later in paint order (z, then child order).
bool paintsAbove(QQuickItem* above, QQuickItem* below)
{
    QList<QQuickItem*> chainA;
    for (QQuickItem* item = above; item; item = item->parentItem())
        chainA.prepend(item);
    QList<QQuickItem*> chainB;
    for (QQuickItem* item = below; item; item = item->parentItem())
        chainB.prepend(item);
    qsizetype i = 0;
    while (i < chainA.size() && i < chainB.size() && chainA[i] == chainB[i])
        ++i;
    if (i == 0 || i >= chainA.size() || i >= chainB.size())
        return false;
    QQuickItem* a = chainA[i];
    QQuickItem* b = chainB[i];
    if (a->z() != b->z())
        return a->z() > b->z();
    const QList<QQuickItem*> siblings = chainA[i - 1]->childItems();
    return siblings.indexOf(a) > siblings.indexOf(b);
}

class RunningApp : public AppHostFixture {
protected:
    void SetUp() override
    {
        AppHostFixture::SetUp();
        if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
            GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    }

    void TearDown() override
    {
        if (m_app && !m_app->exitSequence().isExiting())
            endsWithin(m_app->exitSequence().handleExit(), 15000);
        AppHostFixture::TearDown();
    }

    // A core executable that exits at once: the core can never start.
    QString brokenCore()
    {
        const QString file = path(u"broken-core"_s);
        QFile script(file);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 3\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }

    // No apply is waiting in the debouncer and none shows its loading flag.
    bool quiet() const
    {
        const Debouncer& debouncer = Debouncer::instance();
        return !debouncer.isWaiting(FunctionTag::applyProfile) && !debouncer.isWaiting(FunctionTag::updateConfig)
            && !m_app->container()->loadingProvider(LoadingTag::proxies).value();
    }

    // The message dialogs on the app's overlay stack, with their texts.
    static QStringList dialogTexts()
    {
        QStringList texts;
        OverlayStack* stack = OverlayStack::app();
        for (int i = 0; stack && i < stack->count(); ++i) {
            if (auto* dialog = qobject_cast<MessageDialogModel*>(stack->at(i)->model()))
                texts.append(dialog->message());
        }
        return texts;
    }
};

// With TUN on and the session started at start-up, the first consent
// restarts the core from the authorised executable, and that restart starts
// the session: it no longer stayed off without a word. The fake stat and
// osascript come first on PATH.
TEST_F(RunningApp, TheFirstTunConsentOnTheStartPathStartsTheSession)
{
    struct Tools {
        QByteArray path = qgetenv("PATH");
        ~Tools()
        {
            qputenv("PATH", path);
            qunsetenv("FAKE_TOOLS_LOG");
            qunsetenv("FAKE_STAT_STATE");
        }
    } tools;
    qputenv("PATH", QByteArray(VANTOREL_SOURCE_DIR "/tests/core/fakes:") + tools.path);
    qputenv("FAKE_TOOLS_LOG", QFile::encodeName(path(u"calls.log"_s)));
    qputenv("FAKE_STAT_STATE", QFile::encodeName(path(u"stat-state.json"_s)));
    Config config;
    config.appSettingProps.autoRun = true;
    config.patchClashConfig.tun.enable = true;
    const QJsonObject stored { { u"config"_s, QString::fromUtf8(json::dumpUtf8(config.toJson())) }, { u"version"_s, 1 } };
    QDir().mkpath(dataDir());
    {
        QFile file(QDir(dataDir()).filePath(u"preferences.json"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(stored).toJson(QJsonDocument::Compact));
    }

    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ProviderContainer& c = *m_app->container();
    VT_WAIT_FOR_MS(c.isStartProvider.value(), 20000);
    EXPECT_TRUE(c.realTunEnableProvider.value());
    EXPECT_TRUE(c.patchClashConfigProvider.value().tun.enable);
    QFile calls(path(u"calls.log"_s));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_EQ(calls.readAll().count("\"tool\": \"osascript\""), 1) << "one consent";
}

// The view size and the layout mode come from the window the app lays out in.
TEST_F(RunningApp, TheRootViewRecordsTheWindowSize)
{
    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ProviderContainer& c = *m_app->container();
    VT_WAIT_FOR(double(c.viewSizeProvider.value().width) > 0.0);
    EXPECT_EQ(c.viewSizeProvider.value(), (ViewSize { Real(m_window->width()), Real(m_window->height()) }));
    EXPECT_EQ(c.viewModeProvider.value(), ProviderContainer::viewModeFor(m_window->width()));
    EXPECT_FALSE(c.isMobileViewProvider.value()) << "sheets open as side sheets at the app's own window size";

    m_window->resize(900, 720);
    VT_WAIT_FOR(double(c.viewSizeProvider.value().width) == 900.0);
    EXPECT_EQ(c.viewModeProvider.value(), ViewMode::desktop);
}

// A profile the core rejects: its error reaches the user as a toast, drawn
// over the sheet that is open at the time.
TEST_F(RunningApp, ARejectedProfileShowsItsToastOverAnOpenSheet)
{
    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ASSERT_TRUE(MessageQueue::app());
    ASSERT_TRUE(OverlayStack::app());

    QQmlComponent sheet(m_app->engine());
    sheet.setData("import QtQuick\nRectangle { objectName: \"openSheet\"; implicitWidth: 300; implicitHeight: 400; "
                  "color: \"white\" }",
        QUrl(u"qrc:/test/OpenSheet.qml"_s));
    ASSERT_TRUE(sheet.isReady()) << qPrintable(sheet.errorString());
    auto opening = showSheet(&sheet);
    QQuickItem* root = m_app->rootItem();
    VT_WAIT_FOR(findItem(root, u"openSheet"_s) != nullptr);

    // Selected, but its file was never written: the core cannot load it.
    Profile missing = newProfile(u"Missing"_s);
    m_app->services()->profileOperations().addProfileAndSelect(missing);
    VT_WAIT_FOR_MS(MessageQueue::app()->hasMessage(), 10000);
    EXPECT_FALSE(MessageQueue::app()->currentText().isEmpty());

    QQuickItem* toast = findItem(root, u"toastCard"_s);
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->isVisible());
    QQuickItem* open = findItem(root, u"openSheet"_s);
    ASSERT_TRUE(open);
    EXPECT_TRUE(paintsAbove(toast, open)) << "the sheet covers its own error";
    OverlayStack::app()->back();
}

// What the app makes asynchronously (the editor of a preview) is made
// between its window's frames by the window's own incubation controller.
TEST_F(RunningApp, PagesMadeAsynchronouslyAreMadeBetweenTheWindowsFrames)
{
    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    EXPECT_EQ(m_app->engine()->incubationController(), m_window->incubationController());

    std::optional<QQuickItem*> made;
    QCoro::Task<> creating = storeResultOf(
        createItemInFrames(m_app->engine(), componentsView("CodeEditorPage.qml"), { { u"readOnly"_s, true } }), made);
    VT_WAIT_FOR(made.has_value());
    const std::unique_ptr<QQuickItem> page(*made);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->property("readOnly").toBool());
}

// The debounced apply (a profile refreshed in the background, a sync) runs
// silently: the new rule reaches the core, the loading indicator stays down.
TEST_F(RunningApp, TheDebouncedApplyIsSilent)
{
    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ProviderContainer& c = *m_app->container();
    AppServices& services = *m_app->services();
    const Profile saved = waitForTask(services.profileFiles().saveProfileContent(newProfile(u"P"_s),
        QByteArrayLiteral("proxies: []\nrules:\n  - MATCH,DIRECT\n")));
    const QString config = QDir(dataDir()).filePath(u"config.yaml"_s);
    const QDateTime started = QFileInfo(config).lastModified();
    services.profileOperations().addProfileAndSelect(saved);
    // The selection's own apply has written the file and ended.
    VT_WAIT_FOR_MS(QFileInfo(config).lastModified() != started && quiet(), 10000);
    const QDateTime before = QFileInfo(config).lastModified();

    bool raised = false;
    const Subscription watch = c.loadingProvider(LoadingTag::proxies).listen([&](bool, bool on) { raised |= on; });
    c.putGlobalRule(Rule { 77, u"DOMAIN,quiet.test,DIRECT"_s, std::nullopt });
    ASSERT_TRUE(runQueuedCalls());
    m_app->services()->profileOperations().host().scheduleApplyProfile();
    VT_WAIT_FOR_MS(QFileInfo(config).lastModified() != before, 10000);
    VT_WAIT_FOR_MS(quiet(), 10000);
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_FALSE(raised);
}

// Edits that change what the current profile's setup takes reach the running
// core: the profile's own rules, the global rules it leaves out, and the DNS
// page's values once the page closes.
TEST_F(RunningApp, ProfileRuleAndDnsEditsReachTheCore)
{
    SecureStore* store = nullptr;
    startApp([&store](AppRuntimeOptions& options) {
        useStandInCore(options);
        options.makeSecureStore = [&store] {
            auto made = std::make_unique<MemorySecureStore>();
            store = made.get();
            return made;
        };
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    DataCodec codec(store);
    waitForTask(codec.ensureKey());
    ProviderContainer& c = *m_app->container();
    AppServices& services = *m_app->services();
    const Profile saved = waitForTask(services.profileFiles().saveProfileContent(newProfile(u"P"_s),
        QByteArrayLiteral("proxies: []\nrules:\n  - MATCH,DIRECT\n")));
    services.profileOperations().addProfileAndSelect(saved);
    const auto coreConfig = [&] {
        // Written encrypted, as the core reads it.
        QFile file(QDir(dataDir()).filePath(u"config.yaml"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(DataCodec::decodeWithKey(file.readAll(), codec.key()))
                                              : QString();
    };
    VT_WAIT_FOR_MS(coreConfig().contains(u"MATCH,DIRECT"_s), 10000) << qPrintable(coreConfig());
    c.putGlobalRule(Rule { 78, u"DOMAIN,global.test,DIRECT"_s, std::nullopt });
    services.profileOperations().host().scheduleApplyProfile();
    VT_WAIT_FOR_MS(coreConfig().contains(u"global.test"_s), 10000);

    // The views as their pages make them, in the app's engine.
    const auto make = [&](const QString& qml) {
        QQmlComponent component(m_app->engine());
        component.setData(qml.toUtf8(), QUrl(u"qrc:/test/View.qml"_s));
        std::unique_ptr<QObject> made(component.create());
        EXPECT_TRUE(made) << qPrintable(component.errorString());
        return made;
    };
    const QString key = QString::number(saved.id);

    // A rule added to the profile through its dialog.
    const std::unique_ptr<QObject> rules
        = make(u"import Vantorel.Pages.Profiles\nProfileOverrideModel { profileKey: \"%1\" }"_s.arg(key));
    ASSERT_TRUE(rules);
    QMetaObject::invokeMethod(rules.get(), "editRule", Q_ARG(int, -1));
    const auto ruleDialog = [] {
        OverlayRoute* top = OverlayStack::app() ? OverlayStack::app()->top() : nullptr;
        return top ? qobject_cast<RuleEditDialogModel*>(top->model()) : nullptr;
    };
    VT_WAIT_FOR(ruleDialog());
    ruleDialog()->setContent(u"added.test"_s);
    ruleDialog()->setTarget(u"DIRECT"_s);
    ruleDialog()->confirm();
    VT_WAIT_FOR_MS(coreConfig().contains(u"added.test"_s), 10000);

    // A global rule switched off for this profile.
    const std::unique_ptr<QObject> globals
        = make(u"import Vantorel.Pages.Profiles\nProfileDisabledRulesModel { profileKey: \"%1\" }"_s.arg(key));
    ASSERT_TRUE(globals);
    QMetaObject::invokeMethod(globals.get(), "setEnabled", Q_ARG(int, 0), Q_ARG(bool, false));
    VT_WAIT_FOR_MS(!coreConfig().contains(u"global.test"_s), 10000);

    // The DNS page's own servers, laid over the profile's once it closes.
    std::unique_ptr<QObject> dns = make(u"import Vantorel.Pages.Settings\nDnsSettingsModel {}"_s);
    auto* settings = qobject_cast<DnsSettingsModel*>(dns.get());
    ASSERT_TRUE(settings);
    settings->setOverrideDns(true);
    settings->setNameserver({ u"https://dns.example.test/dns-query"_s });
    dns.reset();
    VT_WAIT_FOR_MS(coreConfig().contains(u"dns.example.test"_s), 10000);
    // The script mode, then a script chosen, then the standard mode again.
    Script script;
    script.id = 91;
    script.label = u"mark"_s;
    script.lastUpdateTime = DateTime::now();
    writeTextFile(scriptFilePath(QDir(dataDir()).filePath(u"scripts"_s), script.id),
        u"const main = (config) => { config.rules = [\"DOMAIN,scripted.test,DIRECT\", ...config.rules]; return config; };"_s);
    c.putScript(script);
    auto* override = qobject_cast<ProfileOverrideModel*>(rules.get());
    ASSERT_TRUE(override);
    VT_WAIT_FOR(!override->property("scriptLabels").toStringList().isEmpty());
    override->setType(int(OverwriteType::script));
    VT_WAIT_FOR_MS(!coreConfig().contains(u"added.test"_s), 10000) << qPrintable(coreConfig());
    override->selectScript(0);
    VT_WAIT_FOR_MS(coreConfig().contains(u"scripted.test"_s), 10000) << qPrintable(coreConfig());
    override->setType(int(OverwriteType::standard));
    VT_WAIT_FOR_MS(coreConfig().contains(u"added.test"_s) && !coreConfig().contains(u"scripted.test"_s), 10000)
        << qPrintable(coreConfig());
}

// A data folder the core cannot be given: one dialog in the run, and the app
// goes on (start-up finishes, a restart ends, no second dialog).
TEST_F(RunningApp, AnUnwritableDataFolderShowsOneDialogAndTheAppGoesOn)
{
    // The first geodata file points into a path whose folder is a file.
    QDir().mkpath(dataDir());
    QFile blocker(path(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QFile::link(path(u"blocker/GEOIP.metadb"_s), QDir(dataDir()).filePath(u"GEOIP.metadb"_s)));

    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    VT_WAIT_FOR(dialogTexts().size() == 1);
    EXPECT_TRUE(dialogTexts().constFirst().contains(dataDir())) << qPrintable(dialogTexts().constFirst());
    EXPECT_TRUE(m_app->coreLifecycle()->isDataDirUnwritable());

    EXPECT_TRUE(endsWithin(m_app->coreLifecycle()->restartCore(), 20000));
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(dialogTexts().size(), 1) << "once per run";
}

// A core that cannot start: Start, Restart and a profile switch each end,
// and neither the loading flag nor the restart or recovery marks stay on.
TEST_F(RunningApp, ACoreThatCannotStartNeverHangsStartRestartOrASwitch)
{
    const QString core = brokenCore();
    startApp([&](AppRuntimeOptions& options) {
        options.discoverApiHost = false;
        options.coreExecutablePath = core;
        CoreLimits limits;
        limits.connectionWait = 200ms;
        limits.launchWait = 2000ms;
        options.coreLimits = limits;
        CoreLifecycleLimits lifecycle;
        lifecycle.recoveryInterval = 0ms;
        lifecycle.recoveryAttempts = 10;
        options.lifecycleLimits = lifecycle;
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ProviderContainer& c = *m_app->container();
    CoreLifecycle& lifecycle = *m_app->coreLifecycle();
    const auto settled = [&] {
        return !lifecycle.isRestartInFlight() && !lifecycle.isRestarting() && !lifecycle.isRecovering()
            && !c.loadingProvider(LoadingTag::proxies).value();
    };
    VT_WAIT_FOR_MS(settled(), 20000);
    EXPECT_EQ(c.coreStatusProvider.value(), CoreStatus::disconnected);

    EXPECT_TRUE(endsWithin(AppController::instance().updateRunningStatus(true), 20000)) << "Start";
    VT_WAIT_FOR_MS(settled(), 20000);
    EXPECT_FALSE(c.isStartProvider.value());

    EXPECT_TRUE(endsWithin(lifecycle.restartCore(), 20000)) << "Restart";
    VT_WAIT_FOR_MS(settled(), 20000);

    const qint64 id = m_app->services()->profileOperations().addProfileAndSelect(newProfile(u"Other"_s)).id;
    EXPECT_EQ(c.currentProfileIdProvider.value(), id);
    VT_WAIT_FOR_MS(quiet() && settled(), 20000);
    EXPECT_EQ(c.coreStatusProvider.value(), CoreStatus::disconnected);
}

// While it runs the app follows the system: its light and dark appearance,
// the return to the foreground, and the launch-at-login setting.
TEST_F(RunningApp, TheAppFollowsTheSystemWhileRunning)
{
    bool registered = false;
    QList<bool> changes;
    m_messenger.setHandler(u"launch_at_startup"_s, [&](const MethodCall& call) {
        if (call.method == u"launchAtStartupIsEnabled")
            return MethodResult::success(registered);
        if (call.method == u"launchAtStartupSetEnabled") {
            registered = call.arguments.toMap().value(u"setEnabledValue"_s).toBool();
            changes.append(registered);
            return MethodResult::success();
        }
        return MethodResult::notImplemented();
    });
    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ProviderContainer& c = *m_app->container();

    const QPalette before = QGuiApplication::palette();
    const bool wasDark = c.systemBrightnessProvider.value() == Brightness::dark;
    QPalette flipped = before;
    flipped.setColor(QPalette::Window, wasDark ? QColor(Qt::white) : QColor(20, 20, 20));
    QGuiApplication::setPalette(flipped);
    VT_WAIT_FOR(c.systemBrightnessProvider.value() == (wasDark ? Brightness::light : Brightness::dark));
    QGuiApplication::setPalette(before);

    // Back in the foreground: the life-cycle state reaches the app (its
    // resume tasks keep their own gates).
    const auto logged = [&c](const QString& text) {
        for (const Log& log : c.logsProvider.value().items()) {
            if (log.payload == text)
                return true;
        }
        return false;
    };
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    VT_WAIT_FOR(logged(u"[APP] inactive"_s) && logged(u"[APP] resumed"_s));

    // A burst of changes: one registration change, with the last value.
    VT_WAIT_FOR(!Debouncer::instance().isWaiting(FunctionTag::autoLaunch));
    ASSERT_TRUE(runQueuedCalls());
    changes.clear();
    for (bool on : { true, false, true }) {
        c.appSettingProvider.update([on](const AppSettingProps& s) {
            AppSettingProps next = s;
            next.autoLaunch = on;
            return next;
        });
    }
    EXPECT_TRUE(changes.isEmpty());
    VT_WAIT_FOR(!changes.isEmpty());
    // Nothing of the burst is left to come.
    VT_WAIT_FOR(!Debouncer::instance().isWaiting(FunctionTag::autoLaunch));
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(changes, QList<bool> { true });
    EXPECT_TRUE(registered);
}

// The data-folder grant is an access-control entry of macOS's chmod: on
// this platform the core starts without running chmod at all.
TEST_F(RunningApp, TheDataFolderGrantIsLeftToMacOs)
{
#if defined(Q_OS_MACOS)
    GTEST_SKIP() << "the grant runs on macOS";
#endif
    const QString bin = path(u"bin"_s);
    QDir().mkpath(bin);
    const QString calls = path(u"chmod-calls"_s);
    QFile script(bin + u"/chmod"_s);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(calls).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
    startApp(useStandInCore);
    qputenv("PATH", oldPath);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    EXPECT_EQ(m_app->container()->coreStatusProvider.value(), CoreStatus::connected);
    EXPECT_FALSE(QFile::exists(calls));
}

// The account layer's in-app lines reach the logs page.
TEST_F(RunningApp, TheAccountLayersLinesReachTheLogsPage)
{
    startApp(useStandInCore);
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    AccountLog::app(u"[Login] signed in as u***@e***.test"_s);
    bool found = false;
    for (const Log& log : m_app->container()->logsProvider.value().items())
        found |= log.payload.endsWith(u"[Login] signed in as u***@e***.test"_s);
    EXPECT_TRUE(found);
}

// A preferences file that cannot be read: the app asks, keeps the damaged
// file and the long values it names beside it on Confirm, and ends; the next
// start begins afresh. Until the answer nothing reaches the key store, so the
// WebDAV password of the damaged settings is still there to come back with them.
TEST_F(RunningApp, AnUnreadablePreferencesFileIsAskedAboutAndKeptWithItsValuesAndSecrets)
{
    const QString prefs = QDir(dataDir()).filePath(u"preferences.json"_s);
    const QString values = QDir(dataDir()).filePath(u"preferences-values"_s);
    const QString longValue = u"cached_user_info-0badcafe.txt"_s;
    // Whole but for its last byte: the WebDAV binding and the index of a long value.
    const QJsonObject config { { u"davProps"_s, QJsonObject { { u"uri"_s, u"https://dav.test/"_s }, { u"user"_s, u"ann"_s } } } };
    const QJsonObject whole { { u"config"_s, QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact)) },
        { u"version"_s, 1 }, { u"$files"_s, QJsonObject { { u"cached_user_info"_s, longValue } } } };
    QByteArray damaged = QJsonDocument(whole).toJson(QJsonDocument::Compact);
    damaged.chop(1);
    QDir().mkpath(values);
    {
        QFile file(prefs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        QFile apart(QDir(values).filePath(longValue));
        ASSERT_TRUE(apart.open(QIODevice::WriteOnly));
        apart.write("the cached subscription");
    }
    auto keychain = std::make_shared<MemorySecureStore>();
    ASSERT_TRUE(waitForTask(keychain->write(u"vq_dav_password_v1"_s, u"dav-secret"_s)));
    AppRuntimeOptions options;
    options.homeDir = dataDir();
    options.makeSecureStore = [keychain] { return std::make_unique<SharedSecureStore>(keychain); };
    options.exitProcess = [this](int code) { m_exitCodes.append(code); };
    useStandInCore(options);
    m_app = std::make_unique<AppRuntime>(AppHost { m_window.get(), m_plugins.get() }, options);
    ASSERT_EQ(m_app->start(), QString());

    MessageDialogModel* question = nullptr;
    VT_WAIT_FOR_MS((question = OverlayStack::app() && OverlayStack::app()->top()
                            ? qobject_cast<MessageDialogModel*>(OverlayStack::app()->top()->model())
                            : nullptr),
        20000);
    EXPECT_EQ(question->message(), u"The cache is corrupt. Do you want to clear it?"_s);
    EXPECT_TRUE(question->cancelable());
    const QHash<QString, QString> asked = keychain->values();
    EXPECT_EQ(asked.value(u"vq_dav_password_v1"_s).toStdString(), "dav-secret") << "nothing written before the answer";
    EXPECT_TRUE(QFile::exists(QDir(values).filePath(longValue)));
    question->confirm();
    VT_WAIT_FOR_MS(!m_exitCodes.isEmpty(), 20000);
    EXPECT_EQ(m_exitCodes, QList<int> { 0 });
    const QHash<QString, QString> left = keychain->values();
    EXPECT_EQ(left.value(u"vq_dav_password_v1"_s).toStdString(), "dav-secret");

    EXPECT_FALSE(QFile::exists(prefs)) << "nothing was written over it";
    QFile kept(prefs + u".damaged"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    QFile keptValue(QDir(values + u".damaged"_s).filePath(longValue));
    ASSERT_TRUE(keptValue.open(QIODevice::ReadOnly)) << "the long values went aside with the file";
    EXPECT_EQ(keptValue.readAll(), "the cached subscription");

    // The next starts begin afresh and leave what was put aside alone.
    {
        Preferences fresh(prefs);
        ASSERT_TRUE(fresh.isReadable());
        ASSERT_TRUE(fresh.setString(u"cached_user_info"_s, QString(int(Preferences::kApartThreshold) + 1, u'x')));
    }
    Preferences again(prefs);
    EXPECT_TRUE(QFile::exists(QDir(values + u".damaged"_s).filePath(longValue)));
}

// The core did not come up at start-up: the profile refresh pass of the
// start-up runs the first time it does.
TEST_F(RunningApp, TheStartupRefreshPassWaitsForTheFirstConnection)
{
    const QString failing = path(u"core-fails"_s);
    QFile(failing).open(QIODevice::WriteOnly);
    const QString core = path(u"flaky-core"_s);
    {
        QFile script(core);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nif [ -e '%1' ]; then exit 3; fi\nexec '%2' \"$@\"\n")
                         .arg(failing, QStringLiteral(VANTOREL_BIN_DIR "/QlxCore"))
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    startApp([&](AppRuntimeOptions& options) {
        options.discoverApiHost = false;
        options.coreExecutablePath = core;
        CoreLimits limits;
        limits.connectionWait = 200ms;
        options.coreLimits = limits;
        CoreLifecycleLimits lifecycle;
        lifecycle.recoveryAttempts = 0;
        options.lifecycleLimits = lifecycle;
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ASSERT_EQ(m_app->container()->coreStatusProvider.value(), CoreStatus::disconnected);
    QSignalSpy passes(&m_app->services()->profileAutoUpdater(), &ProfileAutoUpdater::passFinished);

    // Due at once, from a server that is not there.
    m_app->services()->profileOperations().putProfile(newProfile(u"Due"_s, u"http://127.0.0.1:1/sub"_s));
    ASSERT_TRUE(QFile::remove(failing));
    EXPECT_TRUE(endsWithin(m_app->coreLifecycle()->restartCore(), 20000));
    ASSERT_EQ(m_app->container()->coreStatusProvider.value(), CoreStatus::connected);
    VT_WAIT_FOR_MS(passes.count() == 1, 10000);
    EXPECT_EQ(passes.at(0).at(0).value<QList<UpdatingMessage>>().size(), 1);
}

} // namespace
