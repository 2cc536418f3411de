// The proxies page with a profile of 5,000 proxies in 100 groups: the time
// until the page is first shown, the cost of one scrolled frame of the list
// layout, and the time until every result of a 1,000-proxy delay test has
// arrived from the stand-in core, which answers at once (it knows none of the
// tested names and fails each at once), so that the app's own overhead is
// what is measured.
#include "common/Json.h"

#include "AwaitTask.h"
#include "LoopWatch.h"
#include "common/DebugLogFile.h"
#include "components/ComponentsModule.h"
#include "components/Theme.h"
#include "core/CoreConnection.h"
#include "core/CoreService.h"
#include "core/DataCodec.h"
#include "pages/main/proxies/ProxiesViewModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// 100 groups of 50 make the 5,000 proxies. The group names in makeGroups() and unfoldAll() both
// run from 0 to kGroups - 1 and have to stay alike, since unfolding goes by name.
constexpr int kGroups = 100;
constexpr int kPerGroup = 50;

// 100 select groups of 50 proxies each, every proxy in exactly one group.
QList<Group> makeGroups()
{
    QList<Group> groups;
    for (int g = 0; g < kGroups; ++g) {
        Group group;
        group.name = u"Group "_s + QString::number(g);
        for (int p = 0; p < kPerGroup; ++p) {
            // Numbers run on from group to group, so no name occurs twice: place 3 of group 2 is 2
            // * 50 + 3, "node-103".
            const int n = g * kPerGroup + p;
            // Every third number is a Vmess proxy (0, 3, 6), the others are Shadowsocks, so the
            // cards show both types.
            group.all.append(Proxy {u"node-"_s + QString::number(n), n % 3 ? u"Shadowsocks"_s : u"Vmess"_s, {}});
        }
        // The selected proxy is the eighth of its group, "node-7" in group 0, so kPerGroup must
        // stay above 7.
        group.now = group.all.at(7).name;
        groups.append(group);
    }
    return groups;
}

// The constructor only prepares the state and the services; the page itself is made in show(). A
// benchmark can therefore choose the layout and the unfolded groups in between, and the first
// frame already has them. The container is declared first, so it outlives the controller, the
// engine and the page.
struct PageFixture {
    std::unique_ptr<ProviderContainer> container
        = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
    AppController controller;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    PageFixture()
    {
        controller.attach(nullptr, *container);
        registerComponentsModule(engine, new Theme(&engine));
        Profile profile;
        profile.id = 1;
        // The one profile is also the current one, and its id is the one unfoldAll() updates.
        container->profilesProvider.set({profile});
        container->currentProfileIdProvider.set(1);
        container->groupsProvider.set(makeGroups());
        ProxiesPageServices services;
        services.controller = &controller;
        installProxiesPageServices(engine, services);
        window.resize(720, 720);
    }
    ~PageFixture()
    {
        // The page goes first, while the window that shows it and the engine that made it still
        // exist; the members follow in reverse order of declaration.
        page.reset();
    }

    void setStyle(ProxiesType type)
    {
        // The state comes in as a const reference, so a changed copy is returned; the other style
        // settings keep their values.
        container->proxiesStyleSettingProvider.updateState([type](const ProxiesStyleProps& p) {
            ProxiesStyleProps next = p;
            next.type = type;
            return next;
        });
    }

    void unfoldAll()
    {
        container->updateProfile(1, [](const Profile& p) {
            Profile next = p;
            for (int g = 0; g < kGroups; ++g)
                next.unfoldSet.insert(u"Group "_s + QString::number(g));
            return next;
        });
    }

    // Builds the page and renders its first complete frame.
    void show()
    {
        QQmlComponent component(&engine, QUrl(u"qrc:/qt/qml/Vantorel/Pages/Main/ProxiesPage.qml"_s));
        // A component that failed to load creates a null object, and the cast gives null for a
        // root that is not an item, so both cases end in the check below.
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!page)
            qFatal("%s", qPrintable(component.errorString()));
        // This sets the visual parent only; the page is still owned by the unique_ptr.
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(720, 720));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not exposed");
        // grabWindow() renders the scene and reads the image back before it returns, so a caller
        // that times show() has the whole first frame in its figure.
        window.grabWindow();
    }

    // Searches depth first through the visual children, which need not be QObject children, and
    // returns the first item of that name, or null when there is none. Without a start item it
    // begins at the window's content item.
    QQuickItem* find(const QString& name, QQuickItem* from = nullptr) const
    {
        if (!from)
            from = window.contentItem();
        if (from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(name, child))
                return found;
        return nullptr;
    }
};

void BM_ShowPage(benchmark::State& state)
{
    // Argument 1 selects the list layout, 0 leaves the style setting as the fixture made it.
    const bool list = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<PageFixture>();
        // Done before show() and with the timer paused, so that the first frame is already the
        // unfolded list and the changes cost nothing in the result.
        if (list) {
            fixture->setStyle(ProxiesType::list);
            fixture->unfoldAll();
        }
        state.ResumeTiming();
        fixture->show();
        state.PauseTiming();
        // The teardown of 5,000 proxies' worth of page and state is kept out of the timing too.
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetLabel(list ? "list layout, all unfolded" : "tab layout");
}
BENCHMARK(BM_ShowPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame after the list moved by 40 points, through all 5,000 cards and back.
void BM_ListScrollFrame(benchmark::State& state)
{
    PageFixture fixture;
    fixture.setStyle(ProxiesType::list);
    fixture.unfoldAll();
    fixture.show();
    QQuickItem* list = fixture.find(u"proxiesList"_s);
    if (!list)
        qFatal("no list");
    // The largest contentY: what the content's height exceeds the visible height by.
    const double end = list->property("contentHeight").toDouble() - list->height();
    double y = 0;
    double step = 40;
    for (auto _ : state) {
        y += step;
        // Past either end the direction turns and the overshoot is taken back with one step more.
        // With an end of 100, y goes 40, 80, then 120, which becomes 120 - 80 = 40; at the top,
        // -40 becomes 40.
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        list->setProperty("contentY", y);
        // Draws synchronously, so each iteration pays for exactly one new position, including
        // reading the image back.
        fixture.window.grabWindow();
    }
    // For comparison with the distance moved: 2,000 iterations of 40 points are 80,000 points in
    // all.
    state.counters["extent"] = end;
}
BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);


// The stand-in core with a profile of one proxy; the page's group holds the
// proxies to test, which the stand-in answers at once with a failure.
struct CoreFixture {
    // Holds the log, the socket and the configuration. Declared first, so the folder is removed
    // only after the connection and the log are gone.
    QTemporaryDir home;
    // 64 hex digits, 32 bytes. The core gets it as hex text and the configuration is encoded with
    // the same bytes, so both uses must change together.
    QByteArray key = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    std::unique_ptr<DebugLogFile> log;
    std::unique_ptr<CoreConnection> connection;
    std::unique_ptr<CoreService> service;
    std::unique_ptr<ProviderContainer> container
        = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
    AppController controller;
    std::unique_ptr<ProxiesViewModel> model;
    QList<Proxy> proxies;

    explicit CoreFixture(int count)
    {
        controller.attach(nullptr, *container);
        const QByteArray yaml = "mixed-port: 7890\nproxies:\n"
                                "  - {name: only, type: ss, server: 127.0.0.1, port: 9, cipher: aes-128-gcm, password: x}\n"
                                "proxy-groups:\n  - {name: One, type: select, proxies: [only]}\nrules:\n  - MATCH,One\n";
        Group group;
        group.name = u"All"_s;
        // None of these names is in the YAML above, whose only proxy is "only"; that is why each
        // test fails.
        for (int i = 0; i < count; ++i)
            group.all.append(Proxy {u"p"_s + QString::number(i), u"Shadowsocks"_s, {}});
        proxies = group.all;

        log = std::make_unique<DebugLogFile>([this] { return home.filePath(u"debug.log"_s); });
        CoreConnection::Options options;
        options.socketPath = home.filePath(u"core.sock"_s);
        options.executablePath = QStringLiteral(VANTOREL_BIN_DIR "/QlxCore");
        // A plain pointer: the fixture keeps the log, and as it is declared before the connection
        // it is destroyed after it.
        options.debugLog = log.get();
        connection = std::make_unique<CoreConnection>(options);
        service = std::make_unique<CoreService>(*connection);
        // An empty result means success here and for setupConfig() below, whereas initClash() is
        // tested as true or false.
        if (!test::waitForTask(service->startCore()).isEmpty())
            qFatal("the stand-in core did not start");
        if (!test::waitForTask(service->initClash({home.path(), 13, QString::fromLatin1(key.toHex())})))
            qFatal("the stand-in core did not initialise");
        QFile file(home.filePath(u"config.yaml"_s));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("no configuration file");
        file.write(DataCodec::encodeWithKey(yaml, key));
        // Closing flushes the buffered bytes, so the file is complete before setupConfig() is
        // called.
        file.close();
        if (!test::waitForTask(service->setupConfig({})).isEmpty())
            qFatal("the stand-in core refused the configuration");
        container->groupsProvider.set({group});
        ProxiesPageServices services;
        services.controller = &controller;
        // Calls through this fixture's service, so the model must not outlive it.
        services.testDelay = [this](QString name, QString url) { return service->asyncTestDelay(name, url); };
        model = std::make_unique<ProxiesViewModel>();
        model->attach(services);
    }
    ~CoreFixture()
    {
        // The order matters: the model's delay test calls the service, and the service was built
        // on the connection. The connection is shut down last and waited for while it still
        // exists.
        model.reset();
        service.reset();
        test::waitForTask(connection->shutdownCoreConnection());
    }
};

void BM_DelayResultsOf1000Proxies(benchmark::State& state)
{
    CoreFixture fixture(int(state.range(0)));
    // Results are filed by test address and then by proxy name; this is the address the check
    // below looks under.
    const QString url = fixture.container->appSettingProvider.value().testUrl.trimmed();
    bench::LoopWatch watch;
    for (auto _ : state) {
        {
            // The inner braces end the watched stretch before the check, which is not part of the
            // measured work.
            const bench::WatchedStretch stretch(watch);
            test::waitForTask(fixture.model->delayTester()->delayTestProxies(fixture.proxies, std::nullopt));
        }
        state.PauseTiming();
        const auto* byName = fixture.container->delayDataSourceProvider.value().find(url);
        qsizetype failed = 0;
        // A result counts only if it is -1, a failed test. A missing address, a missing name or
        // another value leaves the count short, and the run aborts.
        for (const Proxy& proxy : std::as_const(fixture.proxies))
            if (const auto* value = byName ? byName->find(proxy.name) : nullptr; value && *value == -1)
                ++failed;
        if (failed != fixture.proxies.size())
            qFatal("not every result arrived");
        state.ResumeTiming();
    }
    watch.report(state);
    state.SetLabel("stand-in answers at once");
}
BENCHMARK(BM_DelayResultsOf1000Proxies)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
