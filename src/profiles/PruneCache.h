#pragma once

// Removes the files of profiles and scripts that no longer exist: listed in
// a worker, deleted by the core.

#include "common/FileTexts.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantorel {

class AppPaths;
class ProviderContainer;

class PruneCache final {
public:
    using DeleteFile = std::function<QCoro::Task<QString>(QString path)>;

    // profilesLoaded tells whether the profile list has been read from the
    // database; without it nothing is pruned.
    PruneCache(ProviderContainer& container, const AppPaths& paths, DeleteFile deleteFile,
        std::function<bool()> profilesLoaded);
    PruneCache(const PruneCache&) = delete;
    PruneCache& operator=(const PruneCache&) = delete;

    // Files named by no known id, from the profiles folder, the providers root
    // and the scripts folder. Folders are never listed. FileError, said with
    // the texts, when a folder cannot be read; runs on a worker.
    static QStringList collectUnusedDataFiles(const QString& profilesDir, const QString& providersDir,
        const QString& scriptsDir, const QSet<qint64>& profileIds, const QSet<qint64>& scriptIds,
        const FileTexts& texts);

    // The whole operation; throws the core's text (ProfileError) when a
    // deletion failed. Nothing happens while the profile list is not loaded;
    // a script list still loading is waited for.
    QCoro::Task<void> pruneUnusedFiles();

    // Runs on this thread when the worker's list is back, before the ids are
    // read again (a seam for tests).
    std::function<void()> afterListing;

private:
    ProviderContainer& m_container;
    const AppPaths& m_paths;
    DeleteFile m_deleteFile;
    std::function<bool()> m_profilesLoaded;
};

} // namespace vantorel
