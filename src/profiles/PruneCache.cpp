/*
 * Finds files whose names match no known profile or script id and has them deleted. The ids are
 * read on the calling thread and copied to a worker that lists the folders; back on the calling
 * thread, the list is checked against fresh ids before any deletion starts. Profile and script ids
 * must be loaded by then, because an id that is absent marks its file as unused.
 */
#include "profiles/PruneCache.h"

#include "common/AppPaths.h"
#include "l10n/FileFailureTexts.h"
#include "profiles/ProfileError.h"
#include "store/ProviderContainer.h"
#include "store/state/AwaitValue.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <vector>

namespace vantorel {

namespace {

void collectOrphanFiles(const QString& folder, const QSet<qint64>& ids, QStringList& out, const FileTexts& texts)
{
    // A folder that does not exist holds no files and is skipped, whereas one that exists but
    // cannot be read raises an error instead of passing for empty.
    const QFileInfo info(folder);
    if (!info.exists())
        return;
    if (!info.isDir() || !info.isReadable())
        throw FileError(texts.cannotReadFolder.arg(folder).toStdString());
    // Hidden and system entries are included, so stray files that a plain listing leaves out are
    // found too.
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Links are entries of their own, never followed into folders.
        if (entry.isDir() && !entry.isSymLink())
            continue;
        bool ok = false;
        // completeBaseName() cuts only the last suffix: "12.yaml" gives 12, while "12.yaml.tmp"
        // gives "12.yaml", which is no number and makes the file an orphan.
        const qint64 id = entry.completeBaseName().toLongLong(&ok, 10);
        if (!ok || !ids.contains(id))
            out.append(entry.absoluteFilePath());
    }
}

QSet<qint64> profileIdsOf(const ProviderContainer& container)
{
    QSet<qint64> ids;
    for (const Profile& profile : container.profilesProvider.value())
        ids.insert(profile.id);
    return ids;
}

QSet<qint64> scriptIdsOf(const ProviderContainer& container)
{
    QSet<qint64> ids;
    for (const Script& script : container.scriptsProvider.value().value.value_or(QList<Script>()))
        ids.insert(script.id);
    return ids;
}

// The id a listed file is named by, when its name is one.
std::optional<qint64> idOf(const QString& path)
{
    bool ok = false;
    const qint64 id = QFileInfo(path).completeBaseName().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

PruneCache::PruneCache(
    ProviderContainer& container, const AppPaths& paths, DeleteFile deleteFile, std::function<bool()> profilesLoaded)
    : m_container(container)
    , m_paths(paths)
    , m_deleteFile(std::move(deleteFile))
    , m_profilesLoaded(std::move(profilesLoaded))
{
}

QStringList PruneCache::collectUnusedDataFiles(const QString& profilesDir, const QString& providersDir,
    const QString& scriptsDir, const QSet<qint64>& profileIds, const QSet<qint64>& scriptIds, const FileTexts& texts)
{
    QStringList out;
    // Files directly in the profiles folder and in the providers root are both matched against
    // profile ids; only the scripts folder uses script ids.
    collectOrphanFiles(profilesDir, profileIds, out, texts);
    collectOrphanFiles(providersDir, profileIds, out, texts);
    collectOrphanFiles(scriptsDir, scriptIds, out, texts);
    return out;
}

QCoro::Task<void> PruneCache::pruneUnusedFiles()
{
    // An empty list that was never loaded would make every file an orphan.
    if (m_profilesLoaded && !m_profilesLoaded())
        co_return;
    // A script list still loading is waited for: read as empty, every script file would go.
    if (m_container.scriptsProvider.value().isLoading())
        co_await awaitValue(m_container.scriptsProvider, [](const ScriptsValue& scripts) { return !scripts.isLoading(); });
    const QSet<qint64> profileIds = profileIdsOf(m_container);
    const QSet<qint64> scriptIds = scriptIdsOf(m_container);
    const QString profilesDir = m_paths.getProfilesDirPath();
    const QString providersDir = m_paths.getProvidersDirPath();
    const QString scriptsDir = m_paths.scriptsDirPath();
    // Fetched before the worker starts, so that it carries its own copy of the texts and need not
    // look them up.
    const FileTexts texts = l10n::currentFileTexts();
    // Captures copies only, and the listing function is static, so the worker touches neither this
    // object nor the container.
    auto listing = QtConcurrent::run(
        [=] { return collectUnusedDataFiles(profilesDir, providersDir, scriptsDir, profileIds, scriptIds, texts); });
    const QStringList listed = co_await listing;
    if (afterListing)
        afterListing();

    // What was added while the worker ran is no orphan: check the ids again.
    const QSet<qint64> profilesNow = profileIdsOf(m_container);
    const QSet<qint64> scriptsNow = scriptIdsOf(m_container);
    QStringList orphans;
    for (const QString& path : listed) {
        const auto id = idOf(path);
        // Profile and script ids are separate sets, so the file's folder decides which one
        // applies: a 7 in the scripts folder is kept only by script 7.
        const bool isScript = QFileInfo(path).absolutePath() == QFileInfo(scriptsDir).absoluteFilePath();
        // A profile 7 stored while the worker ran has its file in the list but its id in the fresh
        // set, so the file is kept. A name that is no number has no id and stays an orphan.
        if (id && (isScript ? scriptsNow.contains(*id) : profilesNow.contains(*id)))
            continue;
        orphans.append(path);
    }
    if (orphans.isEmpty() || !m_deleteFile)
        co_return;
    // All deletions are started before the first is awaited, so they can overlap.
    std::vector<QCoro::Task<QString>> running;
    for (const QString& path : orphans)
        running.push_back(m_deleteFile(path));
    QString failure;
    // An empty answer means success. A failure answer does not end the loop: the remaining
    // deletions are still awaited, and the first failure text is thrown at the end.
    for (auto& task : running) {
        const QString answer = co_await task;
        if (failure.isEmpty() && !answer.isEmpty())
            failure = answer;
    }
    if (!failure.isEmpty())
        throw ProfileError(failure);
}

} // namespace vantorel
