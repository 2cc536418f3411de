// The user-interface thread's share of the connections, logs and requests
// pages (the CPU column is the time of this thread, the user-interface
// thread; workers and the stand-in core are not in it):
// - one refresh of 5,000 live connections of the stand-in core, with the
//   list shown and scrolled to its middle;
// - one keystroke in the logs search over 1,000 lines like the developer
//   page's test lines, until the next frame is drawn;
// - one requests refresh after 300 ms of request events at 200 a second.
#include "common/Json.h"

#include "AwaitTask.h"
#include "common/DebugLogFile.h"
#include "common/Throttler.h"
#include "components/ComponentsModule.h"
#include "components/Theme.h"
#include "core/CoreConnection.h"
#include "core/CoreService.h"
#include "pages/main/monitors/ConnectionsViewModel.h"
#include "pages/main/monitors/LogsViewModel.h"
#include "pages/main/monitors/RequestsViewModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// A page of the module in an offscreen window, with the state behind it.
struct PageFixture {
    // Members are destroyed in reverse order, so the window and the engine go before the
    // throttler, the controller and this container, which the page's services lead to.
    std::unique_ptr<ProviderContainer> container
        = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
    AppController controller;
    Throttler throttler;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    PageFixture()
    {
        controller.attach(nullptr, *container);
        registerComponentsModule(engine, new Theme(&engine));
        window.resize(720, 720);
    }
    ~PageFixture()
    {
        // The page is deleted while its window and engine still exist.
        page.reset();
    }
    // The pointers are borrowed from this fixture, so the result must not be used after it. A
    // benchmark can add to the returned value before passing it to show, as the connections
    // benchmark does with getConnections.
    MonitorPageServices services()
    {
        MonitorPageServices s;
        s.controller = &controller;
        s.throttler = &throttler;
        return s;
    }
    // Services are installed before the component is created, so they are in place when the page's
    // bindings first run. A page that fails to load ends the process with the QML errors.
    void show(const QString& file, const MonitorPageServices& s)
    {
        installMonitorPageServices(engine, s);
        QQmlComponent component(&engine, QUrl(u"qrc:/qt/qml/Vantorel/Pages/Main/"_s + file));
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!page)
            qFatal("%s", qPrintable(component.errorString()));
        // This sets only the visual parent; the unique_ptr remains the owner of the page.
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(720, 720));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not exposed");
        // Grabbing renders a frame at once, so the cost of the first drawing falls before any
        // measured loop.
        window.grabWindow();
    }
    template <class T> T* model() const { return page->property("model").value<T*>(); }
    // Searches depth first through visual children only and returns the first match, or null when
    // no item has the name.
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
    // The event loop keeps running during the wait, so timers and queued results can make the
    // condition true. After 20 seconds the process ends, naming what was awaited.
    void waitUntil(const std::function<bool()>& done, const char* what)
    {
        if (!QTest::qWaitFor(done, 20000))
            qFatal("timed out: %s", what);
    }
};

// The stand-in core holding the connections.
struct CoreFixture {
    // The order of these members matters: the connection is given a raw pointer to the log, and
    // the service is built on the connection. Reverse destruction removes each user before what it
    // uses, and the directory last.
    QTemporaryDir home;
    std::unique_ptr<DebugLogFile> log;
    std::unique_ptr<CoreConnection> connection;
    std::unique_ptr<CoreService> service;

    explicit CoreFixture(int connections)
    {
        // The file is written and closed before startCore, so the whole line is on disk when the
        // core starts. For 5000 it reads "connections 5000".
        QFile behaviour(home.filePath(u"qlxcore-behaviour"_s));
        if (!behaviour.open(QIODevice::WriteOnly))
            qFatal("no behaviour file");
        behaviour.write("connections " + QByteArray::number(connections) + "\n");
        behaviour.close();
        log = std::make_unique<DebugLogFile>([this] { return home.filePath(u"debug.log"_s); });
        CoreConnection::Options options;
        options.socketPath = home.filePath(u"core.sock"_s);
        options.executablePath = QStringLiteral(VANTOREL_BIN_DIR "/QlxCore");
        options.debugLog = log.get();
        connection = std::make_unique<CoreConnection>(options);
        service = std::make_unique<CoreService>(*connection);
        // An empty result means success here; text is taken as a failure. The initialisation below
        // reports the other way round, with a true value for success.
        if (!test::waitForTask(service->startCore()).isEmpty())
            qFatal("the stand-in core did not start");
        const QString key = u"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"_s;
        if (!test::waitForTask(service->initClash({home.path(), 13, key})))
            qFatal("the stand-in core did not initialise");
    }
    ~CoreFixture()
    {
        // The service goes first because it works through the connection. The shutdown is then
        // awaited while the connection object and the socket's directory still exist.
        service.reset();
        test::waitForTask(connection->shutdownCoreConnection());
    }
};

void BM_ConnectionsRefresh(benchmark::State& state)
{
    const int count = int(state.range(0));
    // Declared before the page fixture and so destroyed after it: the page's getConnections holds
    // a raw pointer to this core's service.
    CoreFixture core(count);
    PageFixture fixture;
    MonitorPageServices s = fixture.services();
    CoreService* service = core.service.get();
    s.getConnections = [service] { return service->getConnections(); };
    fixture.show(u"ConnectionsPage.qml"_s, s);
    auto* model = fixture.model<ConnectionsViewModel>();
    QQuickItem* list = fixture.find(u"trackerList"_s);
    // A list up to a tenth short is accepted: for 5000 connections the wait ends at 4500 rows.
    fixture.waitUntil([&] { return model->rows()->rowCount() >= count - count / 10; }, "first list");
    // Only the measured refreshes ask from now on.
    model->setActive(false);
    // Switching the model off may leave a poll under way. Waiting for it keeps that poll from
    // overlapping the first measured refresh.
    fixture.waitUntil([&] { return !model->isPolling(); }, "poll end");
    // Half of the scrollable distance: a content height of 100,000 in a list 700 high gives
    // 49,650.
    const double middle = (list->property("contentHeight").toDouble() - list->height()) / 2;
    list->setProperty("contentY", middle);
    fixture.window.grabWindow();
    for (auto _ : state) {
        state.PauseTiming();
        // The stand-in moves its connections on once a second.
        QTest::qWait(1000);
        state.ResumeTiming();
        // The task is awaited to its end, then events still queued for this thread are handled
        // inside the measured time.
        test::waitForTask(model->refreshConnections());
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = model->rows()->rowCount();
    state.SetLabel("list scrolled to the middle");
}
// The count is fixed because every iteration also waits a second outside the timing, so ten
// already take over ten seconds.
BENCHMARK(BM_ConnectionsRefresh)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(10);

// "[j]" and 20 to 200 random characters, half of them CJK ideographs.
QString testLine(int j, QRandomGenerator& random)
{
    static const QString alphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"_s;
    QString line = u'[' + QString::number(j) + u']';
    // bounded(181) yields 0 to 180, hence 20 to 200 characters after the prefix.
    const int length = 20 + int(random.bounded(181));
    // The ideographs run from 0x4E00 to 0x9FA5, so each fits in one QChar and the length counts
    // characters as well as code units.
    for (int i = 0; i < length; ++i)
        line += random.bounded(2) ? alphabet.at(random.bounded(alphabet.size())) : QChar(char16_t(0x4E00 + random.bounded(20902)));
    return line;
}

void BM_LogsKeystroke(benchmark::State& state)
{
    PageFixture fixture;
    // A fixed seed gives the same lines in every run, which keeps results comparable.
    QRandomGenerator random(1000);
    // The cap equals the number of lines added, so none is dropped.
    CappedList<Log> logs(1000);
    for (int j = 0; j < 1000; ++j)
        logs.add(Log {LogLevel::info, testLine(j, random), u"2024-05-01 10:00:00"_s});
    // The log is filled before the page is made. The row count is then checked without waiting, so
    // the model must hold all lines once show returns.
    fixture.container->logsProvider.set(logs);
    fixture.show(u"LogsPage.qml"_s, fixture.services());
    auto* model = fixture.model<LogsViewModel>();
    if (model->entries()->rowCount() != 1000)
        qFatal("the log is not shown");
    // Typing and deleting again: each keystroke a new query.
    const QStringList queries = {u"a"_s, u"ab"_s, u"abc"_s, u"ab"_s, u"a"_s, u""_s, u"1"_s, u"12"_s, u"1"_s, u""_s};
    qsizetype next = 0;
    for (auto _ : state) {
        // The index wraps after ten queries, so 200 iterations make twenty rounds.
        model->setQuery(queries.at(next++ % queries.size()));
        // Draws the filtered list synchronously, so a keystroke's time includes its frame as well
        // as the search.
        fixture.window.grabWindow();
    }
    state.SetLabel("1,000 test lines, to the next frame");
}
BENCHMARK(BM_LogsKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200);

// The id is unique for each n, while hosts repeat after 997 and addresses after 256. Request 1000
// has the id r1000, the host number 3 and a last address part of 232.
TrackerInfo request(int n)
{
    TrackerInfo info;
    info.id = u"r"_s + QString::number(n);
    info.start = DateTime::now();
    info.upload = 100 * n;
    info.download = 1000 * n;
    info.metadata.network = u"tcp"_s;
    info.metadata.host = u"site-"_s + QString::number(n % 997) + u".example.com"_s;
    info.metadata.destinationIP = u"203.0.113."_s + QString::number(n % 256);
    info.metadata.destinationPort = u"443"_s;
    info.metadata.process = u"Safari"_s;
    info.chains = {u"🇯🇵 Tokyo 01"_s, u"Auto Select"_s};
    info.rule = u"DomainSuffix"_s;
    info.rulePayload = u"example.com"_s;
    return info;
}

void BM_RequestsRefresh(benchmark::State& state)
{
    // Events per refresh window: 200 a second over 300 ms makes 60.
    constexpr int kPerWindow = 200 * 300 / 1000;
    PageFixture fixture;
    fixture.show(u"RequestsPage.qml"_s, fixture.services());
    auto* model = fixture.model<RequestsViewModel>();
    int n = 0;
    // A full list first, so each refresh also drops the oldest.
    for (; n < 1000; ++n) {
        // Each request is set on the provider separately, as in the measured loop. The counter n
        // runs on into that loop, so no id comes twice.
        CappedList<TrackerInfo> next = fixture.container->requestsProvider.value().shareItems();
        next.add(request(n));
        fixture.container->requestsProvider.set(next);
    }
    // The page is already shown and follows the provider with a delay, so its rows have to be
    // awaited.
    fixture.waitUntil([&] { return model->rows()->rowCount() == 1000; }, "first list");
    for (auto _ : state) {
        state.PauseTiming();
        // Taken before the new events are added. A refresh that comes early, during the untimed
        // wait, then still counts as a change, and the wait below ends at once.
        const int shown = model->shownRevision();
        for (int i = 0; i < kPerWindow; ++i, ++n) {
            CappedList<TrackerInfo> next = fixture.container->requestsProvider.value().shareItems();
            next.add(request(n));
            fixture.container->requestsProvider.set(next);
        }
        // Most of the throttle's window passes outside the measure; the
        // refresh runs inside it (waiting costs this thread no CPU).
        QTest::qWait(280);
        state.ResumeTiming();
        fixture.waitUntil([&] { return model->shownRevision() != shown; }, "refresh");
        fixture.window.grabWindow();
    }
    state.SetLabel("60 new of 1,000, to the next frame");
}
// Twenty iterations add 1200 requests to the first 1000, so n ends at 2200.
BENCHMARK(BM_RequestsRefresh)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
