// The dashboard with every offered card shown: the user-interface thread's
// time for one session tick (a speed sample, the totals and the run time)
// until the next frame is drawn. Target: under 2 ms per tick
// in the CPU column (the time of this thread; waiting for the frame is not counted).
#include "components/ComponentsModule.h"
#include "pages/main/DashboardCatalogue.h"
#include "pages/main/MainPageServices.h"
#include "pages/main/NetworkDetector.h"
#include "pages/settings/NetworkSettingsModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

struct DashboardFixture {
    std::unique_ptr<ProviderContainer> container
        = std::make_unique<ProviderContainer>(makeStartupAppState(14, Brightness::light), Config {}, std::nullopt);
    AppController controller;
    QNetworkAccessManager network;
    // Its check has ended: the card shows the address, not the loading star.
    NetworkDetector detector { *container, network };
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    qint64 tick = 0;

    DashboardFixture()
    {
        controller.attach(nullptr, *container);
        container->viewSizeProvider.set(ViewSize { 720, 720 });
        QList<DashboardWidget> all;
        for (const DashboardCardKind& kind : dashboardCardKinds()) {
            if (kind.offeredOnMac)
                all.append(kind.widget);
        }
        container->appSettingProvider.updateState(
            [&all](const AppSettingProps& props) { return props.withDashboardWidgets(all); });
        Profile profile;
        profile.id = 1;
        container->profilesProvider.set({ profile });
        container->localIpProvider.set(u"192.168.1.20"_s);
        container->coreStatusProvider.set(CoreStatus::connected);

        registerComponentsModule(engine);
        MainPageServices services;
        services.controller = &controller;
        services.networkDetector = &detector;
        detector.state.set(NetworkDetectionState { false, IpInfo { u"203.0.113.7"_s, u"NL"_s } });
        installMainPageServices(engine, services);
        installSettingsPageController(engine, &controller);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vantorel.Pages.Main\nDashboardPage { width: 720; height: 720 }\n",
            QUrl(u"qrc:/bench/Dashboard.qml"_s));
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!page)
            qFatal("%s", qPrintable(component.errorString()));
        page->setParentItem(window.contentItem());
        window.resize(720, 720);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not exposed");
        // A running session with a full speed history.
        for (int i = 0; i < 30; ++i)
            sessionTick();
        nextFrame();
    }

    // What one tick of the session writes.
    void sessionTick()
    {
        ++tick;
        CappedList<Traffic> samples = container->trafficsProvider.value().shareItems();
        samples.add(Traffic { Number(qint64(1000 + (tick * 7919) % 300000)), Number(qint64(5000 + (tick * 104729) % 3000000)) });
        container->trafficsProvider.set(std::move(samples));
        container->totalTrafficProvider.set(Traffic { Number(tick * 150000), Number(tick * 1500000) });
        container->runTimeProvider.set(tick * 1000);
    }

    // Runs the event loop until the window has drawn a frame.
    void nextFrame()
    {
        QEventLoop loop;
        QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        window.update();
        loop.exec();
    }
};

void BM_DashboardSessionTick(benchmark::State& state)
{
    DashboardFixture fixture;
    for (auto _ : state) {
        fixture.sessionTick();
        fixture.nextFrame();
    }
    state.counters["target_ms"] = 2;
}
BENCHMARK(BM_DashboardSessionTick)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
