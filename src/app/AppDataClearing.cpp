/*
 * Wipes the app's stored data in a fixed order: activity is stopped first, then preferences,
 * database, profile files and stored secrets go, and the exit step comes last. Each hook or store
 * may be empty, and its step is then skipped. Results of the single deletions are not looked at,
 * so one that merely reports failure does not stop the rest, whereas an exception ends the run
 * before the later steps.
 */
#include "app/AppDataClearing.h"

#include "common/AppLog.h"
#include "store/Preferences.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vantorel {

namespace {

void clearPreferences(Preferences* preferences)
{
    if (!preferences)
        return;
    for (const QString& key : preferences->keys())
        preferences->remove(key);
}

} // namespace

QStringList profilesFolderEntries(const QString& profilesDir)
{
    const QFileInfo root(profilesDir);
    // A linked root yields nothing, so the files in the folder it points to are never listed for
    // deletion.
    if (!root.isDir() || root.isSymLink())
        return {};
    QStringList files;
    QStringList folders;
    QDirIterator it(profilesDir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // A link to a folder counts as a file: the link itself is listed, and the iterator does
        // not descend into it.
        if (info.isDir() && !info.isSymLink())
            folders.append(path);
        else
            files.append(path);
    }
    // Deeper folders have longer paths: they go before the folders holding them.
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // The root goes last, once emptied: with /p/a/b and /p/a inside, the order is /p/a/b, /p/a,
    // /p.
    folders.append(QDir::cleanPath(profilesDir));
    return files + folders;
}

// Taken by value, so the hooks live in the coroutine across its suspensions.
QCoro::Task<> clearAllAppData(AppDataClearing steps)
{
    if (steps.stopSession) {
        QCoro::Task<> stopping = steps.stopSession();
        co_await stopping;
    }
    if (steps.stopSaving) {
        QCoro::Task<> stopping = steps.stopSaving();
        co_await stopping;
    }
    clearPreferences(steps.preferences);
    logAppMessage(QStringLiteral("clear preferences"));
    if (steps.closeDatabase) {
        QCoro::Task<> closing = steps.closeDatabase();
        co_await closing;
    }
    // Comes after the close, as some platforms refuse to remove an open file.
    QFile::remove(db::AppDatabase::databaseFilePath(steps.homeDir));
    if (steps.deleteFile) {
        for (const QString& path : profilesFolderEntries(QDir(steps.homeDir).filePath(QStringLiteral("profiles")))) {
            QCoro::Task<QString> deleting = steps.deleteFile(path);
            co_await deleting;
        }
    }
    // Kept in the secure store, they would outlive the data they belong to.
    if (steps.secureStore) {
        for (const QString& key : { securekeys::authToken(), securekeys::davPassword() }) {
            QCoro::Task<bool> removing = steps.secureStore->remove(key);
            co_await removing;
        }
    }
    // A second pass drops whatever was written to the preferences while the steps above ran.
    clearPreferences(steps.preferences);
    if (steps.exit) {
        QCoro::Task<> exiting = steps.exit();
        co_await exiting;
    }
}

} // namespace vantorel
