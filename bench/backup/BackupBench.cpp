// Backup and restore of 100 profiles the size of a large subscription
// (about 1.7 MB of YAML each): the time of each, the longest stretch the
// event loop is blocked while it runs, the user-interface thread's CPU time,
// and how far the resident memory grows above where it stood before (it must
// not follow the archive's size: entries are written and read one by one).
#include "AwaitTask.h"
#include "LargeYaml.h"
#include "LoopWatch.h"

#include "common/AppPaths.h"
#include "core/DataCodec.h"
#include "profiles/BackupService.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// The size of the large profile fixture.
constexpr qsizetype kProfileBytes = 1'685'526;

template <class T> T awaitFuture(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 60000))
        qFatal("a database call did not finish");
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = field;
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return 0;
}

// Resets the peak so each measured run reports its own.
void resetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// An app home as the running app has it: folders, database, preferences, key
// store, profile-file key and a backup service over a container attached to
// the database. Everything lives below the given folder.
struct BenchHome {
    QByteArray key;
    AppPaths paths;
    MemorySecureStore secure;
    DataCodec codec;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<StoredConfigLoader> loader;
    std::unique_ptr<db::AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<BackupService> service;

    BenchHome(const QString& folder, char keySeed)
        : key(DataCodec::kKeySize, keySeed)
        , paths(QDir(folder).filePath(u"home"_s), QDir(folder).filePath(u"tmp"_s), std::nullopt)
        , codec(&secure, [] { return QString(); })
    {
        QDir().mkpath(paths.getHomeDirPath());
        QDir().mkpath(paths.getTemporaryDirPath());
        codec.setKey(key);
        prefs = std::make_unique<Preferences>(QDir(folder).filePath(u"prefs.json"_s));
        prefs->setInt(u"version"_s, StoredConfigLoader::kCurrentDataVersion);
        loader = std::make_unique<StoredConfigLoader>(*prefs, secure, paths.getHomeDirPath());
        database = std::make_unique<db::AppDatabase>(paths);
        container = std::make_unique<ProviderContainer>(
            makeStartupAppState(14, Brightness::light), Config {}, std::nullopt);
        container->attachDatabase(*database);
        service = std::make_unique<BackupService>(*container, *database, *loader, codec, paths);
    }
    ~BenchHome()
    {
        service.reset();
        container.reset();
        awaitFuture(database->close());
    }

    void addProfiles(int count)
    {
        const QByteArray text = test::makeLargeYaml(kProfileBytes).toUtf8();
        for (int i = 1; i <= count; ++i) {
            Profile profile;
            profile.id = i;
            profile.label = u"profile-"_s + QString::number(i);
            profile.url = u"https://example.test/sub/"_s + QString::number(i);
            awaitFuture(database->profilesDao().upsertProfile(profile));
            const QString file = paths.profileFilePath(QString::number(i));
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly))
                qFatal("cannot write a profile file");
            out.write(DataCodec::encodeWithKey(text, key));
        }
        if (!QTest::qWaitFor([&] { return container->profilesProvider.value().size() == count; }, 60000))
            qFatal("the profiles list did not load");
    }
};

// Awaits the task on the event loop while the watch samples it.
template <class T> T watched(bench::LoopWatch& watch, QCoro::Task<T> task)
{
    const bench::WatchedStretch stretch(watch);
    return test::waitForTask(std::move(task));
}

void report(benchmark::State& state, const bench::LoopWatch& watch, long rssBeforeKb, long peakGrowthKb, qint64 archiveBytes)
{
    watch.report(state);
    state.counters["rss_before_kb"] = double(rssBeforeKb);
    state.counters["rss_growth_kb"] = double(peakGrowthKb);
    state.counters["archive_kb"] = double(archiveBytes / 1024);
}

void BM_Backup(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    BenchHome home(folder.path(), 'a');
    home.addProfiles(count);
    bench::LoopWatch watch;
    long before = 0;
    long growth = 0;
    qint64 archiveBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakRss();
        before = statusKb("VmRSS:");
        state.ResumeTiming();
        BackupArchive archive = watched(watch, home.service->buildBackupArchive());
        state.PauseTiming();
        growth = std::max(growth, statusKb("VmHWM:") - before);
        archiveBytes = QFileInfo(archive.path).size();
        if (archiveBytes == 0)
            state.SkipWithError("the archive is empty");
        // The archive's folder goes with its last copy.
        archive = {};
        state.ResumeTiming();
    }
    report(state, watch, before, growth, archiveBytes);
    state.SetLabel(QString::number(count).toStdString() + " large profiles");
}
BENCHMARK(BM_Backup)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Restore(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    qint64 archiveBytes = 0;
    QString archiveCopy = folder.filePath(u"archive.zip"_s);
    {
        BenchHome source(folder.filePath(u"source"_s), 'a');
        source.addProfiles(count);
        BackupArchive archive = test::waitForTask(source.service->buildBackupArchive());
        if (!QFile::copy(archive.path, archiveCopy))
            qFatal("cannot keep the archive");
        archiveBytes = QFileInfo(archiveCopy).size();
    }
    QDir(folder.filePath(u"source"_s)).removeRecursively();
    // Another machine's key, as a restore elsewhere has.
    BenchHome target(folder.filePath(u"target"_s), 'b');
    bench::LoopWatch watch;
    long before = 0;
    long growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target.paths.getBackupFilePath());
        if (!QFile::copy(archiveCopy, target.paths.getBackupFilePath()))
            qFatal("cannot place the archive");
        resetPeakRss();
        before = statusKb("VmRSS:");
        state.ResumeTiming();
        try {
            const RestoreOutcome outcome = watched(watch, target.service->restoreFromBackup(RestoreOption::all));
            if (!outcome.unreadableProfiles.isEmpty())
                state.SkipWithError("profiles did not restore");
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        state.PauseTiming();
        growth = std::max(growth, statusKb("VmHWM:") - before);
        state.ResumeTiming();
    }
    // The restored file opens with this machine's key and holds the whole text.
    QFile last(target.paths.profileFilePath(QString::number(count)));
    if (!last.open(QIODevice::ReadOnly)
        || DataCodec::decodeWithKey(last.readAll(), target.key).size() != test::makeLargeYaml(kProfileBytes).toUtf8().size())
        state.SkipWithError("the last profile was not restored whole");
    report(state, watch, before, growth, archiveBytes);
    state.SetLabel(QString::number(count).toStdString() + " large profiles");
}
BENCHMARK(BM_Restore)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
