// The profiles page with 100 profiles: the time until its first frame and the
// cost of one scrolled frame of the card grid. The preview of a profile whose
// configuration is as large as the large fixture (about 5 MiB of YAML): the
// time until the read-only editor is shown, and the longest the user-interface
// thread went without running its event loop meanwhile.
#include "common/Json.h"

#include "AwaitTask.h"
#include "LargeYaml.h"
#include "LoopWatch.h"
#include "components/CodeEditorView.h"
#include "components/ComponentsModule.h"
#include "components/OverlayStack.h"
#include "components/Theme.h"
#include "core/YamlWriter.h"
#include "pages/profiles/ProfileRoads.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QPointer>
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

constexpr int kProfiles = 100;
constexpr QSize kWindow { 900, 720 };

QList<Profile> makeProfiles()
{
    QList<Profile> profiles;
    const DateTime now = DateTime::now();
    for (int i = 0; i < kProfiles; ++i) {
        Profile profile;
        profile.id = 1000 + i;
        profile.label = u"Profile "_s + QString::number(i);
        profile.order = i;
        profile.lastUpdateDate = now;
        if (i % 2 == 0) {
            profile.url = u"https://sub.example.test/"_s + QString::number(i);
            SubscriptionInfo info;
            info.upload = 1'000'000'000LL * (i % 7);
            info.download = 3'000'000'000LL * (i % 5);
            info.total = 100'000'000'000LL;
            info.expire = 1'900'000'000;
            profile.subscriptionInfo = info;
        }
        profiles.append(profile);
    }
    return profiles;
}

// The configuration the large fixture's YAML describes, as the core gives it back.
Json largeConfig()
{
    const QString yaml = test::makeLargeYaml(5 * 1024 * 1024);
    const qsizetype proxies = yaml.count(u"  - name: "_s);
    Json config = Json::object();
    config["mixed-port"] = 7890;
    Json list = Json::array();
    for (qsizetype i = 0; i < proxies; ++i) {
        const int n = int(i);
        list.push_back(Json { { "name", "node-" + std::to_string(n) }, { "type", "ss" },
            { "server", "10.0." + std::to_string(n % 250) + "." + std::to_string(n % 200) },
            { "port", 1000 + n % 5000 }, { "cipher", "aes-128-gcm" }, { "udp", true } });
    }
    config["proxies"] = std::move(list);
    return config;
}

struct PageFixture {
    std::unique_ptr<ProviderContainer> container
        = std::make_unique<ProviderContainer>(AppState {}, Config {}, std::nullopt);
    AppController controller;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    OverlayStack* stack = nullptr;

    explicit PageFixture(std::function<QCoro::Task<Json>(qint64)> build = {})
    {
        controller.attach(nullptr, *container);
        registerComponentsModule(engine, new Theme(&engine));
        container->viewSizeProvider.set(ViewSize { double(kWindow.width()), double(kWindow.height()) });
        container->profilesProvider.set(makeProfiles());
        container->currentProfileIdProvider.set(1000);
        ProfilesPageServices services;
        services.controller = &controller;
        services.buildProfileConfig = std::move(build);
        services.encodeToYaml = [](Json config) { return encodeToYaml(std::move(config)); };
        installProfilesPageServices(engine, services);
        window.resize(kWindow);
        // As the app's engine: what is made asynchronously is made between the window's frames.
        engine.setIncubationController(window.incubationController());
    }
    ~PageFixture()
    {
        root.reset();
    }

    // Builds the page under an app-wide overlay layer and renders its first frame.
    void show()
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vantorel.Components\nimport Vantorel.Pages.Profiles\n"
                          "Item {\n"
                          "    Item { id: page; anchors.fill: parent\n"
                          "        ProfilesPage { objectName: \"profilesPage\"; anchors.fill: parent } }\n"
                          "    OverlayLayer { objectName: \"layer\"; anchors.fill: parent; appWide: true; backdrop: page }\n"
                          "}\n",
            QUrl(u"qrc:/bench/Profiles.qml"_s));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(kWindow));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not exposed");
        window.grabWindow();
        if (QQuickItem* layer = find(u"layer"_s))
            stack = layer->property("stack").value<OverlayStack*>();
    }

    CodeEditorView* findEditor(QQuickItem* from) const
    {
        if (auto* view = qobject_cast<CodeEditorView*>(from))
            return view;
        for (QQuickItem* child : from->childItems())
            if (CodeEditorView* found = findEditor(child))
                return found;
        return nullptr;
    }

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

void BM_ShowProfilesPage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<PageFixture>();
        state.ResumeTiming();
        fixture->show();
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetLabel("100 profiles, 3 columns");
}
BENCHMARK(BM_ShowProfilesPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame after the grid moved by 40 points, down to its end and back.
void BM_ProfilesScrollFrame(benchmark::State& state)
{
    PageFixture fixture;
    fixture.show();
    QQuickItem* scroll = fixture.find(u"profilesScroll"_s);
    if (!scroll)
        qFatal("no grid");
    const double end = scroll->property("contentHeight").toDouble() - scroll->height();
    if (end <= 0)
        qFatal("the grid does not scroll");
    double y = 0;
    double step = 40;
    for (auto _ : state) {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        scroll->setProperty("contentY", y);
        fixture.window.grabWindow();
    }
    state.counters["extent"] = end;
}
BENCHMARK(BM_ProfilesScrollFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// "<phase>_block_ms" and "<phase>_work_ms" of one watch.
void reportPhase(benchmark::State& state, const char* phase, const bench::LoopWatch& watch)
{
    std::string block = phase;
    block += "_block_ms";
    std::string work = phase;
    work += "_work_ms";
    state.counters[block] = watch.longestBlockMs();
    state.counters[work] = watch.longestWorkMs();
}

// From the Preview entry to the shown editor; the user-interface thread's
// longest stretch without its event loop, sampled by a 1 ms timer, for the
// first open (the page's types are compiled then), the later ones, and the
// close until the editor and its document are gone.
void BM_PreviewLargeProfile(benchmark::State& state)
{
    static const Json config = largeConfig();
    bench::LoopWatch firstOpen;
    bench::LoopWatch laterOpen;
    bench::LoopWatch closing;
    qsizetype yamlBytes = 0;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        // The configuration as the pipeline hands it over; copied outside the timing.
        auto fresh = std::make_shared<Json>(config);
        auto fixture = std::make_unique<PageFixture>(
            [fresh](qint64) -> QCoro::Task<Json> { co_return std::move(*fresh); });
        fixture->show();
        const int before = fixture->stack->count();
        state.ResumeTiming();
        QPointer<CodeEditorView> view;
        {
            const bench::WatchedStretch stretch(first ? firstOpen : laterOpen);
            QCoro::Task<> showing = showProfilePreview(*profilesPageServices(fixture->engine), 1000, fixture->stack);
            if (!bench::waitUntil([&] { return fixture->stack->count() > before; }, 60000)) {
                state.SkipWithError("the preview was not shown");
                break;
            }
            // Until the whole text is in the editor: a large text is read in
            // the background and installed afterwards.
            view = fixture->findEditor(fixture->stack->top()->content());
            if (!view || !bench::waitUntil([&] { return !view->loading(); }, 60000)) {
                state.SkipWithError("the preview's text did not load");
                break;
            }
            fixture->window.grabWindow();
        }
        state.PauseTiming();
        first = false;
        if (OverlayRoute* top = fixture->stack->top()) {
            if (QQuickItem* editor = top->content())
                yamlBytes = editor->property("content").toString().toUtf8().size();
            const bench::WatchedStretch stretch(closing);
            top->close();
            if (!bench::waitUntil([&] { return !view; }, 60000)) {
                state.SkipWithError("the closed preview stayed");
                break;
            }
        }
        fixture.reset();
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = std::max(firstOpen.longestBlockMs(), laterOpen.longestBlockMs());
    state.counters["longest_work_ms"] = std::max(firstOpen.longestWorkMs(), laterOpen.longestWorkMs());
    state.counters["ui_thread_cpu_ms"] = std::max(firstOpen.uiThreadCpuMs(), laterOpen.uiThreadCpuMs());
    reportPhase(state, "first_open", firstOpen);
    reportPhase(state, "later_open", laterOpen);
    reportPhase(state, "close", closing);
    state.counters["yaml_kb"] = double(yamlBytes / 1024);
}
BENCHMARK(BM_PreviewLargeProfile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
