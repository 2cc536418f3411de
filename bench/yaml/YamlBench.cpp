// The configuration's YAML text for 5,000 proxies and 300 groups: our writer
// against yaml-cpp's emitter on the same data. Ours should cost at most 1.5
// times as much; the ratio is reported as the counter "vs_yaml_cpp".
#include "core/YamlWriter.h"

#include "SampleConfig.h"

#include <benchmark/benchmark.h>
#include <yaml-cpp/yaml.h>

#include <chrono>

namespace {

using Json = nlohmann::ordered_json;

// Rebuilds the JSON tree as yaml-cpp nodes by recursion, so that both writers get the same keys,
// items and order. Signed and unsigned integers are read through their own 64-bit types, because a
// large unsigned value would not fit the signed one. Null and any other kind without a case of its
// own become a YAML null.
YAML::Node toNode(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        YAML::Node map(YAML::NodeType::Map);
        for (const auto& [key, item] : value.items())
            map[key] = toNode(item);
        return map;
    }
    case Json::value_t::array: {
        YAML::Node list(YAML::NodeType::Sequence);
        for (const auto& item : value)
            list.push_back(toNode(item));
        return list;
    }
    case Json::value_t::string:
        return YAML::Node(value.get<std::string>());
    case Json::value_t::boolean:
        return YAML::Node(value.get<bool>());
    case Json::value_t::number_integer:
        return YAML::Node(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return YAML::Node(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return YAML::Node(value.get<double>());
    default:
        return YAML::Node(YAML::NodeType::Null);
    }
}

const Json& sample()
{
    // Built on the first call and shared by both benchmarks, which call this before their timed
    // loops, so building the sample is not measured.
    static const Json config = vantorel::test::sampleConfig(5000, 300, 10000);
    return config;
}

// The mean wall time of one round in seconds. It divides by rounds, which must therefore be above
// zero.
double secondsOf(const std::function<void()>& work, int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

std::string emitWithYamlCpp(const YAML::Node& node)
{
    YAML::Emitter out;
    out.SetIndent(2);
    out.SetStringFormat(YAML::DoubleQuoted);
    out << node;
    return out.c_str();
}

void BM_OurWriter(benchmark::State& state)
{
    const Json& config = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(vantorel::YamlWriter::write(config));
    // From here on the timed loop is over, so the conversion and the comparison do not count in
    // the benchmark's own time. Both sides run three rounds through secondsOf; 30 ms for ours
    // against 20 ms for yaml-cpp would be reported as 1.5.
    const YAML::Node node = toNode(config);
    const double ours = secondsOf([&] { benchmark::DoNotOptimize(vantorel::YamlWriter::write(config)); }, 3);
    const double theirs = secondsOf([&] { benchmark::DoNotOptimize(emitWithYamlCpp(node)); }, 3);
    state.counters["vs_yaml_cpp"] = ours / theirs;
    state.counters["bytes"] = static_cast<double>(vantorel::YamlWriter::write(config).size());
}
BENCHMARK(BM_OurWriter)->Unit(benchmark::kMillisecond);

void BM_YamlCppEmitter(benchmark::State& state)
{
    const YAML::Node node = toNode(sample());
    for (auto _ : state)
        benchmark::DoNotOptimize(emitWithYamlCpp(node));
}
BENCHMARK(BM_YamlCppEmitter)->Unit(benchmark::kMillisecond);

} // namespace

