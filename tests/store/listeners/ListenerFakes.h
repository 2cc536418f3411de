/*
 * Stands in for the core, the feed and the shell around the store listeners, and records what they
 * are asked to do. The fixture builds a real container, controller and selectors on a temporary
 * home, so a test changes a provider and then reads the fakes' records. Gates hold a fake's call
 * open, which lets a test make further changes while it runs. Debounce windows follow a manual
 * clock and pass only when the test moves it.
 */
#pragma once

#include "ManualClock.h"
#include "TempHome.h"

#include "common/AppLog.h"
#include "common/Debouncer.h"
#include "store/AppController.h"
#include "store/CoreActions.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/listeners/CoreFeedActions.h"
#include "store/listeners/ListenerOptions.h"
#include "store/listeners/ListenerSelectors.h"
#include "store/listeners/ShellActions.h"
#include "store/state/AwaitValue.h"
#include "store/view/ViewSelectors.h"

#include <QCoreApplication>
#include <QList>

#include <memory>
#include <stdexcept>

namespace vantorel::test {

// Work that waits until the test opens its gate.
class Gate final {
public:
    // An open gate lets the call through at once. A closed one waits for a pass and uses it up; a
    // pass released before the call arrives is kept for it.
    QCoro::Task<> pass()
    {
        if (!m_closed)
            co_return;
        co_await awaitValue(m_open, [](int n) { return n > 0; });
        m_open.set(m_open.value() - 1);
    }
    void close() { m_closed = true; }
    // Lets one waiting call through.
    void release() { m_open.set(m_open.value() + 1); }
    // New calls no longer look at the passes at all. The large number is for the calls that are
    // already waiting.
    void openForGood()
    {
        m_closed = false;
        m_open.set(1000);
    }

private:
    bool m_closed = false;
    StateProvider<int> m_open { QStringLiteral("gate"), 0 };
};

class FakeCore final : public CoreActions {
public:
    QCoro::Task<QString> applyProfile(bool force, bool silent) override
    {
        // Recorded before the gate, so a test sees a call as soon as it starts and not when it
        // ends.
        applies.append({ force, silent });
        ++inFlight;
        // Keeps the highest number of applies that ran at the same time; it stays at 1 as long as
        // none overlap.
        maxInFlight = std::max(maxInFlight, inFlight);
        co_await gate.pass();
        --inFlight;
        co_return QString();
    }
    QCoro::Task<void> updateRunningStatus(bool running, bool) override
    {
        runningCalls.append(running);
        co_return;
    }
    QCoro::Task<void> updateGroups() override
    {
        ++groupReloads;
        co_return;
    }

    struct Apply {
        bool force;
        bool silent;
    };
    QList<Apply> applies;
    QList<bool> runningCalls;
    int groupReloads = 0;
    int inFlight = 0;
    int maxInFlight = 0;
    Gate gate;
};

class FakeFeed final : public CoreFeedActions {
public:
    // Keeps a reader and not a value, so each push records the parameters as they are at that
    // moment.
    explicit FakeFeed(const Selector<UpdateParams>& params)
        : m_params(params.reader())
    {
    }
    QCoro::Task<> runConfigUpdate() override
    {
        pushes.append(m_params());
        co_return;
    }
    QCoro::Task<> startLog() override
    {
        logCalls.append(true);
        co_return;
    }
    QCoro::Task<> stopLog() override
    {
        logCalls.append(false);
        co_return;
    }

    QList<UpdateParams> pushes;
    QList<bool> logCalls;

private:
    std::function<const UpdateParams&()> m_params;
};

class FakeShell final : public ShellActions {
public:
    bool hasDesktopWindow() const override { return desktop; }
    // True restores the servers, false adds the app's own. The call is recorded before it waits at
    // the gate.
    QCoro::Task<> setSystemDns(bool restore) override
    {
        dnsCalls.append(restore);
        co_await dnsGate.pass();
    }
    void runPublicIpCheck() override { ++ipChecks; }
    QCoro::Task<> updateTray() override
    {
        ++trayUpdates;
        co_await trayGate.pass();
        // Looked at after the gate, so the failure comes from a rebuild that had already begun.
        if (failTray)
            throw std::runtime_error("tray gone");
    }
    void updateTrayTitle(bool show, const Traffic& traffic) override { titles.append({ show, traffic }); }
    QCoro::Task<> toggleWindowVisibility() override
    {
        ++windowToggles;
        co_return;
    }
    Brightness platformBrightness() const override { return brightness; }

    struct Title {
        bool show;
        Traffic traffic;
    };
    bool desktop = true;
    QList<bool> dnsCalls;
    Gate dnsGate;
    int ipChecks = 0;
    int trayUpdates = 0;
    bool failTray = false;
    Gate trayGate;
    QList<Title> titles;
    int windowToggles = 0;
    Brightness brightness = Brightness::dark;
};

// A container with a controller bound to it, the stored configuration in a
// temporary home, and the fakes of the layers above.
class ListenerFixture : public TempHome {
protected:
    void SetUp() override
    {
        // The temporary home must exist before the preferences and the loader are given paths in
        // it.
        TempHome::SetUp();
        prefs = std::make_unique<Preferences>(path(QStringLiteral("preferences.json")));
        loader = std::make_unique<StoredConfigLoader>(*prefs, secure, home());
        // The system brightness starts as light while the fake shell reports dark, so a test can
        // tell whether the shell's value was taken over.
        container = std::make_unique<ProviderContainer>(makeStartupAppState(14, Brightness::light), Config {}, std::nullopt);
        controller.attach(&root, *container);
        controller.setStoredConfig(loader.get());
        controller.registerCoreActions(&core);
        views = std::make_unique<ViewSelectors>(*container);
        selectors = std::make_unique<ListenerSelectors>(*container, *views);
        feed = std::make_unique<FakeFeed>(selectors->updateParamsProvider);
        // Counts writes of the preferences, which is how the tests see a save.
        prefs->setBeforeCommitHook([this] { ++saves; });
        // Short windows of different lengths. Their real duration does not matter because the
        // manual clock measures them.
        options.saveConfig = std::chrono::milliseconds(40);
        options.updateGroups = std::chrono::milliseconds(40);
        options.checkIp = std::chrono::milliseconds(20);
        options.updateConfig = std::chrono::milliseconds(40);
        options.debouncer = &debouncer;
    }
    void TearDown() override
    {
        // The log sink may write to the container's log list, so it is removed before the
        // container goes. The selectors and views refer to the container and go before it as well.
        setAppLogSink({});
        selectors.reset();
        views.reset();
        container.reset();
        TempHome::TearDown();
    }
    // The start-up's end: the shell's flag and the controller's.
    void finishStartup()
    {
        // The two flags are separate and different reactions look at different ones, so some tests
        // set just one of them.
        container->initProvider.set(true);
        controller.setInitialised();
    }
    // Reads what was really written. There must have been a save before, since a missing entry is
    // not checked for.
    Config storedConfig() const { return Config::fromJson(json::parse(*prefs->getString(QStringLiteral("config")))); }

    QObject root;
    MemorySecureStore secure;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<StoredConfigLoader> loader;
    std::unique_ptr<ProviderContainer> container;
    AppController controller;
    FakeCore core;
    FakeShell shell;
    std::unique_ptr<ViewSelectors> views;
    std::unique_ptr<ListenerSelectors> selectors;
    std::unique_ptr<FakeFeed> feed;
    // Runs what is due: every debounce window passes and the posted calls are
    // delivered, so what has not happened by then never will.
    void runEverythingDue()
    {
        // An hour is far beyond the longest window of 40 ms. The events are handled afterwards
        // because a window that ends may post further calls.
        clock.advance(std::chrono::hours(1));
        QCoreApplication::processEvents();
    }

    // The debounce windows pass when a test moves this clock.
    ManualClock clock;
    // Declared after the clock it refers to, so it is built later and destroyed earlier.
    Debouncer debouncer { clock };
    ListenerOptions options;
    int saves = 0;
};

} // namespace vantorel::test
