/*
 * Runs one application lifetime in a single test: start-up, saving a profile, starting a session,
 * changing settings and exiting. The order matters, as each stage works on what the previous one
 * left in the same running app. The await helpers turn a coroutine into a blocking call by
 * spinning the event loop, so timers and core replies still run while the test waits. Results are
 * checked on disk as well as in the providers: the session configuration is decoded through the
 * app's own secure store, and the preferences are read back by a second reader.
 */
#include "../AppHostFixture.h"
#include "PageHarness.h"
#include "app/AppRuntime.h"
#include "app/ExitSequence.h"
#include "app/platform/PluginRegistry.h"
#include "app/platform/WindowExtPlugin.h"
#include "app/platform/WindowManagerPlugin.h"
#include "app/wiring/AppServices.h"
#include "common/AppPaths.h"
#include "common/Debouncer.h"
#include "common/MethodChannel.h"
#include "core/CoreConnection.h"
#include "core/DataCodec.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfileOperations.h"
#include "store/AppController.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <exception>
#include <memory>
#include <optional>

using namespace vantorel;

namespace {

// Waits for a task inside the event loop; a throw fails the test instead of hanging.
template <class T> QCoro::Task<> collect(QCoro::Task<T> task, std::optional<T>* out, std::exception_ptr* error, bool* done)
{
    // The flag is set after the try block, so success and failure both end the wait; the caller
    // tells them apart by the stored exception.
    try {
        *out = co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// Separate from collect because a task without a value leaves nothing to assign to an optional.
QCoro::Task<> collectVoid(QCoro::Task<> task, std::exception_ptr* error, bool* done)
{
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// On a timeout the EXPECT only records the failure; the empty result then throws, so the caller
// never goes on with a made-up value.
template <class T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000)
{
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    // A QCoro task starts running when called, so one that never suspends has already set the flag
    // before the wait begins.
    collect(std::move(task), &out, &error, &done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, timeoutMs)) << "task did not finish";
    if (error)
        std::rethrow_exception(error);
    if (!out)
        throw std::runtime_error("task gave no value");
    return std::move(*out);
}

// With no value to miss, a timeout here records a failure and returns normally; only an exception
// from the task is rethrown.
void awaitVoid(QCoro::Task<> task, int timeoutMs = 20000)
{
    std::exception_ptr error;
    bool done = false;
    collectVoid(std::move(task), &error, &done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, timeoutMs)) << "task did not finish";
    if (error)
        std::rethrow_exception(error);
}

// A small configuration of our own: one proxy, one group, a final rule.
QByteArray generatedProfile()
{
    // The session check later expects relay-1 as the first proxy, and no mixed-port is set here,
    // so the port found there has to come from the app.
    return QByteArrayLiteral("proxies:\n"
                             "  - {name: relay-1, type: socks5, server: 127.0.0.1, port: 1080}\n"
                             "proxy-groups:\n"
                             "  - {name: Out, type: select, proxies: [relay-1, DIRECT]}\n"
                             "rules:\n"
                             "  - DOMAIN-SUFFIX,example.test,Out\n"
                             "  - MATCH,DIRECT\n");
}

class EndToEndTest : public test::AppHostFixture {
protected:
    // Not owned: the start-up lambda keeps this pointer and hands the store itself to the app.
    SecureStore* m_store = nullptr;
};

// The whole run, once per process (the app controller binds once): start-up
// with the stand-in core, a profile, a session, a settings burst, exit.
TEST_F(EndToEndTest, StartApplySessionSaveAndExit)
{
    // Both are process-wide and one-way; ctest runs each test in its own process.
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran an exit or a start-up; run this test alone";
    startApp([this](AppRuntimeOptions& options) {
        useStandInCore(options);
        options.makeSecureStore = [this] {
            auto store = std::make_unique<MemorySecureStore>();
            m_store = store.get();
            return store;
        };
    });
    ASSERT_TRUE(m_app->isStartupDone()) << qPrintable(m_app->initError());
    ProviderContainer& c = *m_app->container();
    EXPECT_EQ(c.coreStatusProvider.value(), CoreStatus::connected);
    EXPECT_TRUE(AppController::instance().isInitialised());
    EXPECT_TRUE(c.initProvider.value());
    AppServices* services = m_app->services();
    ASSERT_NE(services, nullptr);
    EXPECT_NE(AppController::instance().coreActions(), nullptr);

    // A profile written through the profiles code: checked by the core, stored encrypted, selected.
    Profile profile = newProfile(QStringLiteral("Generated"));
    Profile saved = awaitTask(services->profileFiles().saveProfileContent(profile, generatedProfile()));
    services->profileOperations().addProfileAndSelect(saved);
    ASSERT_EQ(c.currentProfileIdProvider.value(), saved.id);
    EXPECT_TRUE(QFile::exists(services->profileFiles().profileFilePath(saved.id)));

    // Start a session: the configuration is written, encrypted, with the patch's port.
    const QString configPath = QDir(dataDir()).filePath(QStringLiteral("config.yaml"));
    // Removed first, so that finding the file afterwards proves this session start wrote it.
    QFile::remove(configPath);
    awaitVoid(AppController::instance().updateRunningStatus(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.isStartProvider.value(); }, 20000));
    ASSERT_TRUE(QFile::exists(configPath));
    QFile file(configPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Built on the store the app was given, so it decodes with the keys the app encoded with.
    DataCodec codec(m_store);
    const QByteArray plain = awaitTask(codec.decode(file.readAll()));
    const YAML::Node config = YAML::Load(plain.toStdString());
    // Fatal, because converting a missing node with as() would throw.
    ASSERT_TRUE(config["mixed-port"]);
    EXPECT_EQ(config["mixed-port"].as<qint64>(), c.effectiveMixedPortProvider.value());
    EXPECT_TRUE(config["proxies"].IsSequence());
    EXPECT_EQ(config["proxies"][0]["name"].as<std::string>(), "relay-1");

    // A burst of setting changes is written to the preferences once, with the last value.
    int commits = 0;
    // Installed only now, so saves from start-up and the profile stage are not counted.
    Preferences::instance().setBeforeCommitHook([&commits] { ++commits; });
    // Only the last round leaves both flags true: i = 0 and i = 2 give showTrayTitle alone, i = 1
    // and i = 3 give neither, i = 4 gives both.
    for (int i = 0; i < 5; ++i) {
        c.appSettingProvider.update([i](const AppSettingProps& s) {
            AppSettingProps next = s;
            next.showTrayTitle = (i % 2) == 0;
            next.silentLaunch = i == 4;
            return next;
        });
    }
    // The loop never returned to the event loop, so a delayed save cannot have run yet.
    EXPECT_EQ(commits, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return commits > 0; }, 5000));
    // No later save of the burst is still to come.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Debouncer::instance().isWaiting(FunctionTag::savePreferences); }, 5000));
    ASSERT_TRUE(test::runQueuedCalls());
    EXPECT_EQ(commits, 1);
    // The hook refers to a local counter and must not be left to count saves made during exit.
    Preferences::instance().setBeforeCommitHook({});
    {
        // A second instance on the same file shows what reached the disk, not what the shared
        // instance holds in memory. A missing entry parses to an empty object, and both flags then
        // read false.
        Preferences reread(QDir(dataDir()).filePath(QStringLiteral("preferences.json")));
        const QJsonObject stored
            = QJsonDocument::fromJson(reread.getString(QStringLiteral("config")).value_or(QString()).toUtf8()).object();
        const QJsonObject appSetting = stored.value(QStringLiteral("appSettingProps")).toObject();
        EXPECT_TRUE(appSetting.value(QStringLiteral("silentLaunch")).toBool());
        EXPECT_TRUE(appSetting.value(QStringLiteral("showTrayTitle")).toBool());
    }

    // Exit stops the core and removes its socket.
    ASSERT_TRUE(m_app->coreConnection()->isCoreConnected());
    awaitVoid(m_app->exitSequence().handleExit(), 15000);
    // Comparing the whole list also catches a second exit request, not just a wrong code.
    EXPECT_EQ(m_exitCodes, QList<int>({ 0 }));
    ASSERT_NE(m_app->coreConnection(), nullptr);
    EXPECT_FALSE(m_app->coreConnection()->isCoreConnected());
    EXPECT_FALSE(QFile::exists(m_app->coreConnection()->socketPath()));
}

} // namespace
