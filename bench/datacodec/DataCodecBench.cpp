// Encoding and decoding a configuration of the size of a large profile (5 MB).
#include "core/DataCodec.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

namespace {

// YAML-shaped text from a fixed recipe, so every run measures the same input.
QByteArray configuration(qsizetype size)
{
    QByteArray text = "mixed-port: 7890\nproxies:\n";
    for (int i = 0; text.size() < size; ++i)
        text += "  - {name: node-" + QByteArray::number(i) + ", type: ss, server: 10.0." + QByteArray::number(i % 250)
            + '.' + QByteArray::number(i % 200) + ", port: " + QByteArray::number(10000 + i % 50000)
            + ", cipher: aes-128-gcm, password: p" + QByteArray::number(i * 7919) + "}\n";
    // The loop stops at or past the size, so the last entry may be cut in the middle. The result
    // has exactly the requested length.
    text.truncate(size);
    return text;
}

const QByteArray kKey(32, '\x42');
constexpr qsizetype kSize = 5 * 1024 * 1024;

void BM_Encode(benchmark::State& state)
{
    const QByteArray plain = configuration(kSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantorel::DataCodec::encodeWithKey(plain, kKey));
    state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state)
{
    // Encoded once, outside the loop, so only decoding is timed.
    const QByteArray encoded = vantorel::DataCodec::encodeWithKey(configuration(kSize), kKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(vantorel::DataCodec::decodeWithKey(encoded, kKey));
    // Leaves kMinimumSize out of the byte count, so the rate is not based on the full encoded
    // length.
    state.SetBytesProcessed(state.iterations() * (encoded.size() - vantorel::DataCodec::kMinimumSize));
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

} // namespace

