// The code editor on a 5 MB YAML configuration: the time until the page is
// first shown with its text, and the time of one typed character, also with
// the find panel open on a pattern that matches on every proxy, and with
// folds closed.
#include "LargeYaml.h"
#include "components/ComponentsModule.h"
#include "components/Theme.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

struct EditorFixture {
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;

    void open(const QString& text)
    {
        registerComponentsModule(engine, new Theme(&engine));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Vantorel.Components\n"
                          "CodeEditorPage { width: 720; height: 560; languages: [\"yaml\"] }",
            QUrl(u"qrc:/bench/Editor.qml"_s));
        page.reset(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
        page->setProperty("content", text);
        component.completeCreate();
        page->setParentItem(window.contentItem());
        window.resize(720, 560);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the window was not exposed");
        window.grabWindow(); // the first complete frame
    }
};

const QString& yaml5MB()
{
    static const QString text = test::makeLargeYaml(5 * 1024 * 1024);
    return text;
}

void BM_OpenFirstDisplay(benchmark::State& state)
{
    const QString& text = yaml5MB();
    for (auto _ : state) {
        auto fixture = std::make_unique<EditorFixture>();
        fixture->open(text);
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetLabel("5 MB YAML");
}
BENCHMARK(BM_OpenFirstDisplay)->Unit(benchmark::kMillisecond)->Iterations(3);

// Until the whole text is read and can be edited.
void BM_OpenUntilWhole(benchmark::State& state)
{
    const QString& text = yaml5MB();
    for (auto _ : state) {
        auto fixture = std::make_unique<EditorFixture>();
        fixture->open(text);
        auto* editor = qvariant_cast<QQuickItem*>(fixture->page->property("editor"));
        if (!QTest::qWaitFor([editor] { return !editor->property("loading").toBool(); }, 30000))
            state.SkipWithError("the text was not read");
        fixture->window.grabWindow();
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetLabel("5 MB YAML");
}
BENCHMARK(BM_OpenUntilWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed near the top per iteration, each until its frame is drawn.
// The whole text read, as a user who starts typing some time after opening finds it.
QQuickItem* wholeText(EditorFixture& fixture)
{
    auto* editor = qvariant_cast<QQuickItem*>(fixture.page->property("editor"));
    if (!QTest::qWaitFor([editor] { return !editor->property("loading").toBool(); }, 30000))
        qFatal("the text was not read");
    return editor;
}

void typeAtTheTop(EditorFixture& fixture, benchmark::State& state)
{
    auto* editor = wholeText(fixture);
    editor->forceActiveFocus();
    editor->setProperty("cursorPosition", 100);
    for (auto _ : state) {
        QTest::keyClick(&fixture.window, Qt::Key_A);
        fixture.window.grabWindow();
    }
}

void BM_Keystroke(benchmark::State& state)
{
    EditorFixture fixture;
    fixture.open(yaml5MB());
    typeAtTheTop(fixture, state);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

// An edit that keeps the length: typing over a selected character, which
// may bring the text back to what was opened.
void BM_KeystrokeOverASelectedCharacter(benchmark::State& state)
{
    EditorFixture fixture;
    fixture.open(yaml5MB());
    auto* editor = wholeText(fixture);
    editor->forceActiveFocus();
    for (auto _ : state) {
        QMetaObject::invokeMethod(editor, "select", Q_ARG(int, 100), Q_ARG(int, 101));
        QTest::keyClick(&fixture.window, Qt::Key_B);
        fixture.window.grabWindow();
    }
}
BENCHMARK(BM_KeystrokeOverASelectedCharacter)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_KeystrokeWithFindOpen(benchmark::State& state)
{
    EditorFixture fixture;
    fixture.open(yaml5MB());
    QObject* model = qvariant_cast<QObject*>(fixture.page->property("model"));
    QMetaObject::invokeMethod(model, "openFind", Q_ARG(QString, QString()));
    model->setProperty("findText", u"type: ss"_s);
    typeAtTheTop(fixture, state);
    state.SetLabel(QString::number(model->property("matchCount").toInt()).toStdString() + " matches");
}
BENCHMARK(BM_KeystrokeWithFindOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Each proxy's entry folded: tens of thousands of folds below the line typed on.
void BM_KeystrokeWithEveryEntryFolded(benchmark::State& state)
{
    EditorFixture fixture;
    fixture.open(yaml5MB());
    auto* editor = wholeText(fixture);
    const int lines = editor->property("lineCount").toInt();
    int folds = 0;
    // Line 1 is "proxies:"; each entry takes six lines from line 2 on.
    for (int line = 2; line + 5 < lines; line += 6) {
        bool folded = false;
        QMetaObject::invokeMethod(editor, "fold", Q_RETURN_ARG(bool, folded), Q_ARG(int, line));
        folds += folded;
    }
    fixture.window.grabWindow();
    typeAtTheTop(fixture, state);
    state.SetLabel(QString::number(folds).toStdString() + " folds");
}
BENCHMARK(BM_KeystrokeWithEveryEntryFolded)->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole list folded under its key: nearly every line hidden.
void BM_KeystrokeWithTheListFolded(benchmark::State& state)
{
    EditorFixture fixture;
    fixture.open(yaml5MB());
    auto* editor = wholeText(fixture);
    bool folded = false;
    QMetaObject::invokeMethod(editor, "fold", Q_RETURN_ARG(bool, folded), Q_ARG(int, 1));
    if (!folded)
        state.SkipWithError("the list did not fold");
    fixture.window.grabWindow();
    // The caret on the first line, above the fold.
    editor->forceActiveFocus();
    editor->setProperty("cursorPosition", 5);
    for (auto _ : state) {
        QTest::keyClick(&fixture.window, Qt::Key_A);
        fixture.window.grabWindow();
    }
}
BENCHMARK(BM_KeystrokeWithTheListFolded)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
