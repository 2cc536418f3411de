/*
 * Runs one script in a fresh SpiderMonkey context and turns what it returns into an outcome and a
 * text. evaluate starts the engine once per process, builds context and global object, evaluates
 * the program and writes the returned object as JSON; on trouble it throws Failure, which
 * runScript turns into a failed outcome. A Watchdog thread shares a RunState with the context: it
 * sets the flag and requests an interrupt, and interruptCallback, on the script's own thread,
 * reads the flag and ends the script.
 */
#include "SpiderMonkeyRun.h"

#include "core/ScriptEngineProgram.h"

#include <QString>

#include <js/Array.h>
#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/JSON.h>
#include <js/SourceText.h>
#include <js/Stack.h>
#include <jsapi.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vantorel {

namespace {

// A run that failed, with the text of its ScriptError.
class Failure final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void initEngineOnce()
{
    // The result is kept beside the flag, so after a failed start each later call throws as well
    // instead of using an engine that is not there.
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = JS_Init();
        // Before the engine's own static objects go; every context is gone by then.
        if (ok)
            std::atexit([] { JS_ShutDown(); });
    });
    if (!ok)
        throw Failure("JavaScript engine failed to start");
}

// Each context's run: whether its watchdog fired.
struct RunState {
    std::atomic<bool> timedOut = false;
};

bool interruptCallback(JSContext* cx)
{
    auto* state = static_cast<RunState*>(JS_GetContextPrivate(cx));
    // Returning false ends the script with an uncatchable termination.
    return !(state && state->timedOut.load());
}

// Wakes up after the limit and interrupts the context, unless the run ended.
class Watchdog final {
public:
    Watchdog(JSContext* cx, RunState& state, std::chrono::milliseconds limit)
        : m_thread([this, cx, &state, limit] {
            // wait_for answers the predicate: true means the destructor has set m_done and nothing
            // is to be interrupted, false means the limit passed first.
            std::unique_lock lock(m_mutex);
            if (m_cv.wait_for(lock, limit, [this] { return m_done; }))
                return;
            // The flag goes up before the request: in the other order the callback could still
            // read false and let the script run on.
            state.timedOut = true;
            JS_RequestInterruptCallback(cx);
        })
    {
    }
    ~Watchdog()
    {
        {
            // Set under the lock, so the change cannot slip in between the thread's test of m_done
            // and its going to sleep, where the notification would be lost.
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_one();
        // Waits for the thread, which uses the context and the RunState; both must outlive the
        // Watchdog.
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    // Declared last: members are built in this order, and the thread uses the other three as soon
    // as it starts.
    std::thread m_thread;
};

struct ContextDeleter {
    void operator()(JSContext* cx) const { JS_DestroyContext(cx); }
};

std::string pendingErrorText(JSContext* cx)
{
    JS::ExceptionStack stack(cx);
    // Takes the exception off the context, so a second call would find none.
    if (!JS::StealPendingExceptionStack(cx, &stack))
        return "script failed without an error";
    JS::ErrorReportBuilder report(cx);
    // WithSideEffects lets the report call the thrown value's own toString, which is script code
    // and may throw in turn; that new exception is cleared.
    if (!report.init(cx, stack, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(cx);
        return "script failed with an unreadable error";
    }
    std::string text = report.toStringResult() ? report.toStringResult().c_str() : "";
    if (JSErrorReport* details = report.report(); details && details->lineno > 0)
        text += " (line " + std::to_string(details->lineno) + ")";
    return text;
}

bool appendUtf16(const char16_t* buf, uint32_t len, void* data)
{
    // The JSON text may come in several pieces, so each is appended.
    static_cast<std::u16string*>(data)->append(buf, len);
    return true;
}

// Names a result that cannot be a configuration, or answers null for an object that is neither
// array nor function. "value" is what remains after the tests.
const char* kindOf(JSContext* cx, JS::HandleValue value)
{
    if (value.isString())
        return "text";
    if (value.isBoolean())
        return "boolean";
    if (value.isObject()) {
        JS::RootedObject object(cx, &value.toObject());
        bool isArray = false;
        if (JS::IsArrayObject(cx, object, &isArray) && isArray)
            return "array";
        if (JS_ObjectIsFunction(object))
            return "function";
        return nullptr;
    }
    if (value.isBigInt())
        return "bigint";
    if (value.isSymbol())
        return "symbol";
    return "value";
}

// Throws Failure.
ScriptOutcome evaluate(const std::string& script, const std::string& configJson, std::chrono::milliseconds timeLimit)
{
    initEngineOnce();
    std::unique_ptr<JSContext, ContextDeleter> context(JS_NewContext(scriptengine::kHeapLimitBytes));
    if (!context)
        throw Failure("JavaScript engine: no context");
    JSContext* cx = context.get();
    // Set before any code runs, so that deep recursion ends in a script error instead of
    // overrunning the thread's stack.
    JS_SetNativeStackQuota(cx, scriptengine::kNativeStackQuota);
    // Needed once per context, before its first global object is made.
    if (!JS::InitSelfHostedCode(cx))
        throw Failure("JavaScript engine: self-hosted code failed");

    RunState state;
    JS_SetContextPrivate(cx, &state);
    JS_AddInterruptCallback(cx, interruptCallback);

    std::string program = scriptengine::programText(script, configJson);
    std::u16string resultJson;
    {
        JS::RealmOptions options;
        JS::RootedObject global(cx,
            JS_NewGlobalObject(cx, [] {
                static const JSClass globalClass = { "global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps };
                return &globalClass;
            }(),
                nullptr, JS::FireOnNewGlobalHook, options));
        if (!global)
            throw Failure("JavaScript engine: no global object");
        JSAutoRealm realm(cx, global);
        if (!JS::InitRealmStandardClasses(cx))
            throw Failure("JavaScript engine: standard classes failed");

        JS::CompileOptions compile(cx);
        compile.setFileAndLine("script", 1);
        JS::SourceText<mozilla::Utf8Unit> source;
        // Borrowed: the source only points into program, which therefore has to outlive the
        // evaluation.
        if (!source.init(cx, program.data(), program.size(), JS::SourceOwnership::Borrowed))
            throw Failure(pendingErrorText(cx));

        // The time limit is asked first because a script ended by the callback leaves no exception
        // pending; only when one is pending is there an error text to fetch.
        const auto failure = [&]() {
            if (state.timedOut)
                return Failure("script stopped: it ran longer than " + std::to_string(timeLimit.count()) + " ms");
            if (!JS_IsExceptionPending(cx))
                return Failure("script stopped: out of memory or terminated");
            return Failure(pendingErrorText(cx));
        };
        JS::RootedValue result(cx);
        // The watchdog covers the JSON text too: toJSON and getters are script code.
        Watchdog watchdog(cx, state, timeLimit);
        if (!JS::Evaluate(cx, compile, source, &result))
            throw failure();
        // The configuration stays as it is, so no text goes with the outcome.
        if (result.isNullOrUndefined() || result.isNumber())
            return { scriptengine::kKept, {} };
        if (const char* kind = kindOf(cx, result))
            throw Failure(std::string("TypeError: main returned a ") + kind + ", expected a configuration object");
        JS::RootedValue space(cx, JS::UndefinedValue());
        if (!JS_Stringify(cx, &result, nullptr, space, appendUtf16, &resultJson))
            throw failure();
    }
    return { scriptengine::kReplaced,
        QString::fromUtf16(resultJson.data(), qsizetype(resultJson.size())).toStdString() };
}

} // namespace

ScriptOutcome runScript(const std::string& script, const std::string& configJson, std::chrono::milliseconds timeLimit)
{
    // Each failure answers its text.
    try {
        return evaluate(script, configJson, timeLimit);
    } catch (const std::exception& error) {
        return { scriptengine::kFailed, error.what() };
    }
}

} // namespace vantorel
