// The panel's node list with a subscription of 5,000 nodes: the time until
// the page is first shown; and, with 1,000 nodes shown, the user-interface
// thread's cost of one delay result arriving, with the rows it redraws.
#include "common/Json.h"

#include "components/ComponentsModule.h"
#include "components/Theme.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/home/PanelNodeListModel.h"
#include "store/ProviderContainer.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Needs at least one node, since the first becomes the current choice. Every third node from
// node-0 on is Vmess, so of five nodes, 0 and 3 are Vmess and the others Shadowsocks. GLOBAL lists
// only the main group, not its nodes.
QList<Group> makeGroups(int nodes)
{
    Group main;
    main.name = u"Nodes"_s;
    for (int n = 0; n < nodes; ++n)
        main.all.append(Proxy { u"node-"_s + QString::number(n), n % 3 ? u"Shadowsocks"_s : u"Vmess"_s, {} });
    main.now = main.all.first().name;
    Group global;
    global.name = u"GLOBAL"_s;
    global.all = { Proxy { main.name, u"Selector"_s, {} } };
    return { main, global };
}

struct NodeListFixture {
    // Declared first so that it outlives the engine, whose installed services hold a raw pointer
    // to it.
    std::unique_ptr<ProviderContainer> container
        = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    explicit NodeListFixture(int nodes)
    {
        registerComponentsModule(engine, new Theme(&engine));
        container->coreStatusProvider.set(CoreStatus::disconnected);
        // The groups are set before the page exists, so its first frame already has the full list
        // to deal with.
        container->groupsProvider.set(makeGroups(nodes));
        PanelPageServices services;
        services.container = container.get();
        installPanelPageServices(engine, std::move(services));
        window.resize(480, 800);
    }
    ~NodeListFixture() { page.reset(); }

    // Made, shown and drawn once.
    bool show()
    {
        QQmlComponent component(&engine, QUrl(u"qrc:/qt/qml/Vantorel/Pages/Panel/home/PanelNodeListPage.qml"_s));
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!page)
            return false;
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(480, 800));
        bool drawn = false;
        // Connected before the window is shown, so the first frame cannot be missed. The lambda
        // refers to a local variable, so the connection is cut before returning, also after a
        // timeout.
        QMetaObject::Connection frame = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
        window.show();
        const bool ok = QTest::qWaitFor([&] { return drawn; }, 30000);
        QObject::disconnect(frame);
        return ok;
    }
    PanelNodeListModel* model() const { return page->property("model").value<PanelNodeListModel*>(); }
};

void BM_NodeListFirstShown(benchmark::State& state)
{
    const int nodes = int(state.range(0));
    for (auto _ : state) {
        // Building the groups and the engine is not timed. The measure runs from loading the
        // page's component to its first swapped frame.
        state.PauseTiming();
        auto fixture = std::make_unique<NodeListFixture>(nodes);
        state.ResumeTiming();
        if (!fixture->show()) {
            state.SkipWithError("the node list did not show");
            return;
        }
        // Tearing down the page, window and engine is kept out of the time too.
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
}
// Wall time is used because the wait for a frame costs this thread little CPU, which would make
// the page look faster than it appears.
BENCHMARK(BM_NodeListFirstShown)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One delay result for a node further down the list, then the frame it causes.
void BM_DelayResultOnTheUiThread(benchmark::State& state)
{
    NodeListFixture fixture(1000);
    if (!fixture.show()) {
        state.SkipWithError("the node list did not show");
        return;
    }
    qint64 rowsChanged = 0;
    // Connected after the first showing, so filling the list is not counted. Both ends of the
    // range are included: rows 3 to 5 count as 3.
    QObject::connect(fixture.model(), &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& top, const QModelIndex& bottom) { rowsChanged += bottom.row() - top.row() + 1; });
    const QString url = fixture.container->appSettingProvider.value().testUrl;
    qint64 results = 0;
    for (auto _ : state) {
        // Result 2345 goes to node 345 with a delay of 103. Delays run from 101 to 500, and the
        // step back to 101 after 400 rounds is a change as well.
        const int node = int(results % 1000);
        // Each round through the list gives every node another delay, so no result repeats the stored one.
        const qint64 delay = 101 + (results / 1000) % 400;
        fixture.container->delayDataSourceProvider.putDelay(Delay { u"node-"_s + QString::number(node), url, delay });
        // Runs the updates and redraws queued by the new delay, so they count towards this result.
        QCoreApplication::processEvents();
        ++results;
    }
    // A value of 1 means that each result changed one row on average; the check avoids dividing by
    // zero.
    state.counters["rowsPerResult"] = results ? double(rowsChanged) / double(results) : 0;
}
BENCHMARK(BM_DelayResultOnTheUiThread)->Unit(benchmark::kMicrosecond);

} // namespace
