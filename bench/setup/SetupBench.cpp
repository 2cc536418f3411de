// Applying a large profile: the settings patch, the YAML text, encryption and
// the write, against yaml-cpp loading and emitting the same file as the floor;
// and the longest stretch the event loop is blocked while it all runs.

#include "core/DataCodec.h"
#include "core/RealConfig.h"
#include "core/SetupPipeline.h"
#include "core/YamlWriter.h"

#include "LoopWatch.h"
#include "SampleConfig.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroFuture>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <yaml-cpp/yaml.h>

#include <fstream>

using namespace vantorel;

namespace {

// The shape of a large subscription: 5,000 proxies, 300 groups, 10,000 rules.
const Json& profile()
{
    // Built on the first call and then shared. The initialisation of a static local is
    // thread-safe, which matters because applyOffThread() calls this from a worker thread.
    static const Json value = test::sampleConfig(5000, 300, 10000);
    return value;
}

MakeRealProfileState settings()
{
    MakeRealProfileState state;
    state.profilesPath = QStringLiteral("/tmp/profiles");
    state.profileId = 1;
    // Fifty added rules with the ids 0 to 49, so the patch has rules to merge into the profile's
    // own.
    for (int i = 0; i < 50; ++i)
        state.addedRules.append(Rule { i, QStringLiteral("DOMAIN,added%1.test,MATCH").arg(i), std::nullopt });
    return state;
}

const QByteArray& key()
{
    static const QByteArray value(32, '\x5a');
    return value;
}

// The kernel's high-water mark for the whole process. It does not fall between benchmarks, so a
// figure also contains the peaks of those that ran earlier.
long peakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // "VmHWM:" is six characters long. For "VmHWM:   2048 kB", stol skips the blanks after it
        // and stops before the unit, giving 2048. Without such a line or file the result is 0.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void BM_PatchYamlEncryptWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.yaml"));
    const MakeRealProfileState patch = settings();
    size_t bytes = 0;
    for (auto _ : state) {
        Json config = patchConfigWithSettings(profile(), patch);
        const std::string yaml = YamlWriter::write(config);
        // The view does not copy the text, so yaml has to live until the call returns.
        const QByteArray encoded = DataCodec::encodeWithKey(QByteArrayView(yaml.data(), qsizetype(yaml.size())), key());
        writeFileAtomically(path, encoded);
        // The size of the plain text, before encryption.
        bytes = yaml.size();
    }
    state.counters["yaml_bytes"] = double(bytes);
    state.counters["peak_rss_kb"] = double(peakRssKb());
}
BENCHMARK(BM_PatchYamlEncryptWrite)->Unit(benchmark::kMillisecond);

void BM_PatchOnly(benchmark::State& state)
{
    const MakeRealProfileState patch = settings();
    for (auto _ : state)
        benchmark::DoNotOptimize(patchConfigWithSettings(profile(), patch));
}
BENCHMARK(BM_PatchOnly)->Unit(benchmark::kMillisecond);

// The floor: yaml-cpp reading the same text and emitting it again.
void BM_YamlCppLoadEmitFloor(benchmark::State& state)
{
    // Patched and written once, outside the loop, so only loading and emitting are timed.
    const std::string yaml = YamlWriter::write(patchConfigWithSettings(profile(), settings()));
    for (auto _ : state) {
        const YAML::Node node = YAML::Load(yaml);
        YAML::Emitter out;
        out << node;
        benchmark::DoNotOptimize(out.c_str());
    }
    state.counters["peak_rss_kb"] = double(peakRssKb());
}
BENCHMARK(BM_YamlCppLoadEmitFloor)->Unit(benchmark::kMillisecond);

// The apply's heavy stages as the pipeline runs them, the event loop watched.
QCoro::Task<> applyOffThread(QString path)
{
    const MakeRealProfileState patch = settings();
    // The settings are captured by value, so the worker does not depend on this coroutine's frame.
    QFuture<Json> patched = QtConcurrent::run([patch] { return patchConfigWithSettings(profile(), patch); });
    // Waits on a void view of the future, which leaves the result in place; takeResult() can then
    // move the large configuration out instead of copying it.
    co_await QFuture<void>(patched);
    const QString yaml = co_await encodeToYaml(patched.takeResult());
    // The conversion to UTF-8 is inside the lambda, so it also runs on the worker.
    QFuture<QByteArray> encoded
        = QtConcurrent::run([text = yaml] { return DataCodec::encodeWithKey(text.toUtf8(), key()); });
    co_await QFuture<void>(encoded);
    // Runs on the thread that resumed the coroutine, the one with the event loop, so the write
    // counts towards the measured block.
    writeFileAtomically(path, encoded.takeResult());
}

void BM_ApplyLongestEventLoopBlock(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.yaml"));
    bench::LoopWatch watch;
    for (auto _ : state) {
        const bench::WatchedStretch stretch(watch);
        QEventLoop loop;
        bool done = false;
        // The coroutine reaches its captures through this closure, so it needs a name and must
        // live until the task is done.
        auto run = [&]() -> QCoro::Task<> {
            co_await applyOffThread(path);
            done = true;
            loop.quit();
        };
        auto task = run();
        // The task starts running at the call. Had it already finished, quit() would have come
        // before exec() and had no effect, and the loop would never end.
        if (!done)
            loop.exec();
    }
    // One watch covers all five iterations.
    watch.report(state);
}
BENCHMARK(BM_ApplyLongestEventLoopBlock)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
