// The preferences of a signed-in home: the cached account answer carries the
// whole subscription (about 2.5 MB of codec text). Loading is on the way to
// the first frame, a save follows every change of a setting and every page
// showing the account reads the cached user data, so none of them may pay
// for that text. An older version's file, with the whole answer inline, is
// measured beside the current layout (the subscription under its own key,
// kept in a file of its own).
#include "store/Preferences.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kSubscriptionBytes = 2'500'000;

// The account answer as the sync caches it: a few short members and the two codec texts.
Json accountAnswer()
{
    QByteArray noise(kSubscriptionBytes * 3 / 4, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    return { { "status", 1 }, { "msg", "sync ok" }, { "uuid", "7d3c1e" }, { "email", "demo@example.com" },
        { "planName", "Pro" }, { "days", "30" }, { "expired", "2027-01-01 00:00:00" }, { "useTf", "1.2 GB" },
        { "transfer_enable", "100 GB" }, { "residue", "98.8 GB" }, { "tfPercentage", 98.8 },
        { "configsNodes", noise.left(2000).toBase64().toStdString() }, { "clash", noise.toBase64().toStdString() } };
}

// The other keys of such a home, at their usual sizes.
Json otherKeys()
{
    Json config = Json::object();
    for (int i = 0; i < 120; ++i)
        config["setting" + std::to_string(i)] = "a value of a common length";
    return { { "config", config.dump() }, { "version", 1 }, { "brand_fingerprint", std::string(64, 'f') },
        { "api:app_config", R"({"appName":"Demo","website":"https://example.test"})" } };
}

class SignedInHome {
public:
    SignedInHome()
    {
        Json answer = accountAnswer();
        Json older = otherKeys();
        older["api:user_info"] = answer.dump();
        writeFile(olderPath(), json::dumpUtf8(older, 2));

        Preferences current(currentPath());
        for (auto it = older.begin(); it != older.end(); ++it)
            current.setValue(json::toQString(it.key()), it.value());
        current.setValue(u"api:user_info:clash"_s, answer["clash"]);
        answer.erase("clash");
        current.setValue(u"api:user_info"_s, answer.dump());
    }
    static SignedInHome& shared()
    {
        static SignedInHome home;
        return home;
    }

    QString olderPath() const { return m_dir.filePath(u"older/preferences.json"_s); }
    QString currentPath() const { return m_dir.filePath(u"current/preferences.json"_s); }

private:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    QTemporaryDir m_dir;
};

double fileKiB(const QString& path)
{
    return double(QFileInfo(path).size()) / 1024.0;
}

void BM_PreferencesLoad(benchmark::State& state, bool olderLayout)
{
    const SignedInHome& home = SignedInHome::shared();
    const QString path = olderLayout ? home.olderPath() : home.currentPath();
    for (auto _ : state) {
        Preferences prefs(path);
        if (!prefs.isReadable() || !prefs.contains(u"api:user_info"_s)) {
            state.SkipWithError("the preferences did not load");
            return;
        }
        benchmark::DoNotOptimize(prefs);
    }
    state.counters["file_KiB"] = fileKiB(path);
}
BENCHMARK_CAPTURE(BM_PreferencesLoad, older_layout, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreferencesLoad, current, false)->Unit(benchmark::kMillisecond);

// A change of one setting, as the debounced configuration save makes it.
void BM_PreferencesSave(benchmark::State& state)
{
    Preferences prefs(SignedInHome::shared().currentPath());
    qint64 round = 0;
    for (auto _ : state) {
        if (!prefs.setInt(u"panel_alert_last_fetch_ms"_s, ++round)) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    state.counters["file_KiB"] = fileKiB(prefs.filePath());
}
BENCHMARK(BM_PreferencesSave)->Unit(benchmark::kMillisecond);

// What each page showing the account reads (the record parsed, as the account session does).
void BM_CachedUserDataRead(benchmark::State& state, bool olderLayout)
{
    const SignedInHome& home = SignedInHome::shared();
    const Preferences prefs(olderLayout ? home.olderPath() : home.currentPath());
    for (auto _ : state) {
        const std::optional<QString> text = prefs.getString(u"api:user_info"_s);
        if (!text) {
            state.SkipWithError("the cached user data is gone");
            return;
        }
        benchmark::DoNotOptimize(json::parse(*text));
    }
}
BENCHMARK_CAPTURE(BM_CachedUserDataRead, older_layout, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CachedUserDataRead, current, false)->Unit(benchmark::kMillisecond);

} // namespace
