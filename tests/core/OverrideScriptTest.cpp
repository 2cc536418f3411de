/*
 * Feeds scripts and configurations to OverrideScript and pins both ways a run can end: a Json
 * configuration, or a ScriptError whose text names the cause. One test puts small shell programs
 * in the engine's place to produce failures a real script cannot cause on demand; the others use
 * the real engine. Synchronous tests call OverrideScript::run, while those that need the event
 * loop or the shared thread pool go through runOverrideScript and wait for its task. Every failure
 * check follows one pattern: reaching the line after the run is itself a test failure.
 */
#include "core/OverrideScript.h"
#include "core/ScriptEngineProgram.h"

#include "AwaitTask.h"
#include "QtWarnings.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

using namespace vantorel;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Returns its argument untouched, so any difference between input and output comes from the code
// around the script.
const QString kDefaultScript = QStringLiteral("const main = (config) => {\n  return config;\n}");

Json sampleConfig()
{
    return Json::parse(R"({"mixed-port":7890,"proxies":[{"name":"a","type":"ss"}],"rules":["MATCH,a"]})");
}

} // namespace

// The engine's program as the app finds it, and what the app makes of a
// program that misbehaves in each way a crashed or stuck engine would.
TEST(OverrideScriptTest, EngineProgramThatFailsEndsTheRunWithWhy)
{
    EXPECT_TRUE(QFileInfo(scriptEngineProgramFile()).isExecutable()) << scriptEngineProgramFile().toStdString();

    QTemporaryDir dir;
    // Writes a shell program into the temporary directory and returns its path. The cat reads
    // standard input to its end before the body runs, so a program ends for the reason in its body
    // and not with input still unread. QFile flushes and closes as the lambda returns, before the
    // program is started.
    const auto program = [&dir](const char* name, const QByteArray& body) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\ncat >/dev/null\n" + body + '\n') > 0);
        // Without the execute bit the program could not start, and its case would fail the way the
        // missing one does.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    };
    // The first byte a program prints gives the kind of answer: r is followed by the result's
    // JSON, f by an error text, and x is neither. In the stuck case exec replaces the shell with
    // sleep, so the process that is stopped is the one sleeping.
    const struct {
        QString program;
        // The start of the expected message. For the huge program the limit is 64 * 1024 * 1024 =
        // 67108864 bytes, which its 70000000 zero bytes exceed.
        const char* says;
    } cases[] = {
        { dir.filePath(u"missing"_s), "the JavaScript engine cannot be started" },
        { program("stuck", "exec sleep 60"), "script stopped: it ran longer than 100 ms" },
        { program("crashes", "kill -SEGV $$"), "script stopped: the JavaScript engine ended with signal 11" },
        { program("silent", "exit 3"), "script stopped: the JavaScript engine exited with code 3 and no answer" },
        { program("unknown", "printf x"), "script stopped: the JavaScript engine gave an answer of an unknown kind" },
        { program("huge", "printf r; head -c 70000000 /dev/zero"), "script stopped: its result is larger than 64 MiB" },
        { program("array", "printf 'r[1]'"), "TypeError: main's result is not a configuration object" },
        { program("fails", "printf 'fError: boom'"), "Error: boom" },
    };
    // One timer spans the whole table. Only the stuck program needs the limit and the grace, so
    // the 3000 ms on top must cover the other seven cases.
    QElapsedTimer timer;
    timer.start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        try {
            // The script and configuration are only input to be drained here; the answer is fixed
            // by the program.
            OverrideScript::run(c.program, kDefaultScript, sampleConfig(), 100ms);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            // Searching backwards from position 0 can match only at position 0, so this tests for
            // a prefix and leaves the rest of the message free.
            EXPECT_EQ(std::string(error.what()).rfind(c.says, 0), 0u) << error.what();
        }
    }
    // The stuck one ended at its limit and the grace.
    EXPECT_LT(timer.elapsed(), 100 + OverrideScript::kStopGrace.count() + 3000);

    // The program prints nothing but k, so both the kept configuration and its empty
    // proxy-providers must come from the calling side, not from the engine.
    Json kept = sampleConfig();
    kept["proxy-providers"] = Json::object();
    EXPECT_EQ(OverrideScript::run(program("keeps", "printf k"), kDefaultScript, sampleConfig()), kept);
}

TEST(OverrideScriptTest, ProgramTextWrapsTheScriptAsGiven)
{
    // The line break after the script matters: a script ending in a line comment would otherwise
    // swallow the call to main.
    EXPECT_EQ(scriptengine::programText("S", "{}"), "      S\n      main({})\n    ");
}

TEST(OverrideScriptTest, DefaultScriptKeepsTheConfigurationAndAddsEmptyProviders)
{
    Json expected = sampleConfig();
    expected["proxy-providers"] = Json::object();
    const Json result = OverrideScript::run(kDefaultScript, sampleConfig());
    EXPECT_EQ(result, expected);
    // The added key must not end up ahead of the profile's own keys.
    EXPECT_EQ(result.begin().key(), "mixed-port");
}

TEST(OverrideScriptTest, ExistingProvidersAreNotReplaced)
{
    // An unconditional default would turn the provider p into an empty object.
    Json config = sampleConfig();
    config["proxy-providers"] = Json::parse(R"({"p":{"type":"http"}})");
    EXPECT_EQ(OverrideScript::run(kDefaultScript, config)["proxy-providers"], config["proxy-providers"]);
}

TEST(OverrideScriptTest, ResultsThatKeepTheConfiguration)
{
    // Null, undefined and numbers count as no result. Each script also sets c.x, and the expected
    // value has no x, so what is kept is the configuration as it was passed in, not the object the
    // script changed.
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
    // JSON has no form for a function, a symbol or a BigInt, so these must be refused by kind and
    // not silently dropped. The BigInt 10n fails although the plain number 42 is accepted.
    for (const char* returned : { "\"x\"", "true", "[1, 2]", "() => 1", "Symbol('s')", "10n" }) {
        SCOPED_TRACE(returned);
        // A const at the top level does not become a property of the global object, so main has to
        // be reached by its name.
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
    // The tagger's prefix hk and the proxy's name a give hk-a.
    EXPECT_EQ(result["names"], Json::parse(R"(["hk-a"])"));
    EXPECT_EQ(result["rules"], Json::parse(R"(["DOMAIN,example.com,DIRECT","MATCH,a"])"));
    // The optional chain gives undefined, and a member with that value is left out when the object
    // becomes JSON.
    EXPECT_FALSE(result.contains("missing"));
    EXPECT_EQ(result["mixed-port"], 7890);
}

TEST(OverrideScriptTest, TextsSurviveTheRoundTrip)
{
    // The quotes and the backslash need escaping on the way into the program text and back. The
    // emoji lies outside the basic plane, so it also covers surrogate pairs.
    Json config = sampleConfig();
    config["name"] = "🛬 Landing \"quoted\" \\ ünï";
    const Json result = OverrideScript::run(kDefaultScript, config);
    EXPECT_EQ(result["name"], config["name"]);
}

TEST(OverrideScriptTest, EngineErrorsCarryTheEngineText)
{
    // The failures come from different stages: the unfinished return fails while parsing, before
    // any code runs, and notMain parses well but leaves no main to call.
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
    // For an undeclared name typeof gives "undefined" instead of throwing, so one script can probe
    // every name.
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
    // The three runs share this timer: 3 * 200 ms is the least they take, and the rest of the 5000
    // ms is room for starting and stopping engines.
    QElapsedTimer timer;
    timer.start();
    // The second script would go on if the stop were an exception it could catch. The third
    // returns from main at once and loops in toJSON, so the limit has to cover turning the result
    // into text as well.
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
    // Fires well before the script's 300 ms are over, but only if waiting for the task keeps the
    // event loop turning.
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
    // Each script raises a counter on its global object. A shared engine would show 2 or more in
    // some run, and the echoed i shows that no result went to the wrong caller.
    QList<QFuture<Json>> runs;
    for (int i = 0; i < 4; ++i)
        runs.append(QtConcurrent::run([i] {
            return OverrideScript::run(
                u"globalThis.n = (globalThis.n ?? 0) + 1; const main = (c) => ({ i: %1, n: globalThis.n });"_s.arg(i),
                Json::object());
        }));
    for (int i = 0; i < 4; ++i) {
        // Waits for the run and rethrows its exception, if it had one.
        const Json result = runs[i].result();
        EXPECT_EQ(result["i"], i);
        EXPECT_EQ(result["n"], 1);
    }
}

namespace {

// The most the test process itself ever held resident.
long peakResidentMiB()
{
    rusage usage {};
    // Child processes are not part of RUSAGE_SELF, so memory held by an engine program does not
    // count. The value is a peak and never falls, so an excess in one case also fails the cases
    // after it.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

// Every start applies the current profile: a script that took the app down
// would take down every start.
TEST(OverrideScriptTest, ScriptsThatExhaustTheEngineFailTheirRunAndLeaveTheAppAlone)
{
    // macOS gives secondary threads 512 KiB of stack, less than the engine's
    // recursion quota; the app's scripts run on the shared pool.
    QThreadPool* pool = QThreadPool::globalInstance();
    // The pool is shared by the whole process, so its stack size is put back after the table.
    const uint stackSize = pool->stackSize();
    pool->setStackSize(512u * 1024u);
    // In deep the addition waits for the inner call, so every level needs its own frame. The
    // buffers stay reachable through keep, so garbage collection cannot free them.
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        { "function main(c) { return main(c); }", "too much recursion" },
        { "function deep(n) { return deep(n + 1) + 1; } function main(c) { return deep(0); }", "too much recursion" },
        { "function main(c) { new Uint8Array(3 * 1024 ** 3).fill(1); return c; }", "memory" },
        { "function main(c) { const keep = []; for (;;) keep.push(new ArrayBuffer(64 * 1024 ** 2)); }", "memory" },
        { "function main(c) { for (;;) {} }", "ran longer than 2000 ms" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            // The limit is long enough for recursion and memory to run out first; only the endless
            // loop is meant to reach it.
            test::waitForTask(runOverrideScript(QString::fromUtf8(c.script), sampleConfig(), 2000ms));
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
        // The 3 GiB array alone would break this bound if it were filled inside the test process.
        EXPECT_LT(peakResidentMiB(), 1024);
    }
    pool->setStackSize(stackSize);
    // And the next run works as ever.
    EXPECT_EQ(test::waitForTask(runOverrideScript(kDefaultScript, sampleConfig()))["mixed-port"], 7890);
}
