#include "core/OverrideScript.h"

#include "AwaitTask.h"
#include "QtWarnings.h"
#include "UnloadablePlugins.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

using namespace vantorel;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDefaultScript = QStringLiteral("const main = (config) => {\n  return config;\n}");

Json sampleConfig()
{
    return Json::parse(R"({"mixed-port":7890,"proxies":[{"name":"a","type":"ss"}],"rules":["MATCH,a"]})");
}

} // namespace

TEST(OverrideScriptTest, EngineLoadedFromBesideTheProgramElseEachRunFailsAfterOneWarning)
{
    const ScriptEngineLoad real = loadScriptEngine();
    ASSERT_TRUE(real.plugin) << real.error.toStdString();
    EXPECT_EQ(loadScriptEngine().plugin, real.plugin);

    const test::UnloadablePlugins unloadable;
    test::QtWarnings warnings;
    for (const QString& path : unloadable.files()) {
        SCOPED_TRACE(path.toStdString());
        warnings.lines.clear();
        const ScriptEngineLoad load = loadScriptEngine(path);
        EXPECT_FALSE(load.plugin);
        ASSERT_NE(load.error, QString());
        for (int run = 0; run < 2; ++run) {
            try {
                OverrideScript::run(loadScriptEngine(path), kDefaultScript, sampleConfig());
                ADD_FAILURE() << "no error";
            } catch (const ScriptError& error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), u"the JavaScript engine cannot be loaded: "_s + load.error);
            }
        }
        ASSERT_EQ(warnings.lines.size(), 1);
        EXPECT_TRUE(warnings.lines[0].contains(path));
        EXPECT_TRUE(warnings.lines[0].contains(load.error));
    }
    EXPECT_TRUE(warnings.lines[0].contains(u"not the JavaScript engine plug-in"_s));
}

TEST(OverrideScriptTest, ProgramTextWrapsTheScriptAsGiven)
{
    EXPECT_EQ(OverrideScript::programText(QStringLiteral("S"), "{}"), "      S\n      main({})\n    ");
}

TEST(OverrideScriptTest, DefaultScriptKeepsTheConfigurationAndAddsEmptyProviders)
{
    Json expected = sampleConfig();
    expected["proxy-providers"] = Json::object();
    const Json result = OverrideScript::run(kDefaultScript, sampleConfig());
    EXPECT_EQ(result, expected);
    EXPECT_EQ(result.begin().key(), "mixed-port");
}

TEST(OverrideScriptTest, ExistingProvidersAreNotReplaced)
{
    Json config = sampleConfig();
    config["proxy-providers"] = Json::parse(R"({"p":{"type":"http"}})");
    EXPECT_EQ(OverrideScript::run(kDefaultScript, config)["proxy-providers"], config["proxy-providers"]);
}

TEST(OverrideScriptTest, ResultsThatKeepTheConfiguration)
{
    for (const char* returned : { "null", "undefined", "42", "1.5" }) {
        SCOPED_TRACE(returned);
        const QString script = u"function main(c) { c.x = 1; return "_s + QLatin1String(returned) + u"; }"_s;
        Json expected = sampleConfig();
        expected["proxy-providers"] = Json::object();
        EXPECT_EQ(OverrideScript::run(script, sampleConfig()), expected);
    }
}

TEST(OverrideScriptTest, ResultsThatFailWithATypeError)
{
    for (const char* returned : { "\"x\"", "true", "[1, 2]", "() => 1", "Symbol('s')", "10n" }) {
        SCOPED_TRACE(returned);
        const QString script = u"const main = (c) => "_s + QLatin1String(returned) + u";"_s;
        try {
            OverrideScript::run(script, sampleConfig());
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(u"TypeError")) << error.what();
        }
    }
}

TEST(OverrideScriptTest, ObjectResultReplacesTheConfigurationWithModernSyntax)
{
    const QString script = QStringLiteral(R"(
class Tagger { constructor(p) { this.p = p; } tag(x) { return `${this.p}-${x.name}`; } }
const main = (config) => {
  const t = new Tagger('hk');
  const names = config.proxies?.map((p) => t.tag(p)) ?? [];
  const { rules, ...rest } = config;
  return { ...rest, rules: ['DOMAIN,example.com,DIRECT', ...rules], names, missing: config.nope?.deep };
};)");
    const Json result = OverrideScript::run(script, sampleConfig());
    EXPECT_EQ(result["names"], Json::parse(R"(["hk-a"])"));
    EXPECT_EQ(result["rules"], Json::parse(R"(["DOMAIN,example.com,DIRECT","MATCH,a"])"));
    EXPECT_FALSE(result.contains("missing"));
    EXPECT_EQ(result["mixed-port"], 7890);
}

TEST(OverrideScriptTest, TextsSurviveTheRoundTrip)
{
    Json config = sampleConfig();
    config["name"] = "🛬 Landing \"quoted\" \\ ünï";
    const Json result = OverrideScript::run(kDefaultScript, config);
    EXPECT_EQ(result["name"], config["name"]);
}

TEST(OverrideScriptTest, EngineErrorsCarryTheEngineText)
{
    const struct {
        const char* script;
        const char* contains;
    } cases[] = {
        { "function main(c) { throw new Error('boom'); }", "Error: boom" },
        { "function main(c) { return c.a.b.c; }", "TypeError" },
        { "function main(c) { return (", "SyntaxError" },
        { "const notMain = 1;", "ReferenceError" },
        { "function main(c) { return main(c); }", "recursion" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            OverrideScript::run(QString::fromUtf8(c.script), sampleConfig());
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.contains), std::string::npos) << error.what();
        }
    }
}

TEST(OverrideScriptTest, ScriptsHaveNoHostAccess)
{
    const QString script = QStringLiteral(R"(
function main(c) {
  return { kinds: [typeof require, typeof process, typeof fetch, typeof XMLHttpRequest, typeof os, typeof read,
                   typeof load, typeof print, typeof Deno, typeof snarf] };
})");
    const Json result = OverrideScript::run(script, sampleConfig());
    for (const auto& kind : result["kinds"])
        EXPECT_EQ(kind, "undefined");
}

TEST(OverrideScriptTest, RunawayScriptIsStoppedAfterTheTimeLimit)
{
    QElapsedTimer timer;
    timer.start();
    for (const char* script : { "function main(c) { while (true) {} }",
             "function main(c) { for (;;) { try { while (true) {} } catch (e) {} } }",
             "function main(c) { return { toJSON() { for (;;) {} } }; }" }) {
        SCOPED_TRACE(script);
        try {
            OverrideScript::run(QString::fromUtf8(script), sampleConfig(), 200ms);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find("ran longer than 200 ms"), std::string::npos) << error.what();
        }
    }
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(OverrideScriptTest, AsyncRunKeepsTheEventLoopFreeAndReportsErrors)
{
    bool ticked = false;
    QTimer::singleShot(20, [&] { ticked = true; });
    EXPECT_THROW(test::waitForTask(runOverrideScript(QStringLiteral("function main(c) { for (;;) {} }"),
                     sampleConfig(), 300ms)),
        ScriptError);
    EXPECT_TRUE(ticked);
    const Json result = test::waitForTask(runOverrideScript(kDefaultScript, sampleConfig()));
    EXPECT_EQ(result["mixed-port"], 7890);
}

TEST(OverrideScriptTest, ParallelRunsEachHaveTheirOwnEngine)
{
    QList<QFuture<Json>> runs;
    for (int i = 0; i < 4; ++i)
        runs.append(QtConcurrent::run([i] {
            return OverrideScript::run(
                u"globalThis.n = (globalThis.n ?? 0) + 1; const main = (c) => ({ i: %1, n: globalThis.n });"_s.arg(i),
                Json::object());
        }));
    for (int i = 0; i < 4; ++i) {
        const Json result = runs[i].result();
        EXPECT_EQ(result["i"], i);
        EXPECT_EQ(result["n"], 1);
    }
}
