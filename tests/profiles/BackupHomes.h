#pragma once

// App homes for backup tests: each with its own folders, database file,
// preferences file, key store and profile-file key, and a backup service over
// a container attached to the database, as the running app has them.

#include "AwaitTask.h"

#include "common/AppPaths.h"
#include "core/DataCodec.h"
#include "profiles/BackupService.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantorel::test {

template <class T> T awaitFuture(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// A zip entry made by hand; mode 0 leaves the entry without a file type.
struct ZipEntry {
    QString name;
    QByteArray bytes;
    unsigned mode = 0100644;
};

void writeZip(const QString& path, const std::vector<ZipEntry>& entries);
// Names in archive order; bytes of one entry (none when absent).
QStringList zipNames(const QString& path);
std::optional<QByteArray> zipEntry(const QString& path, const QString& name);
// Modification time and the Unix mode of an entry.
std::pair<qint64, unsigned> zipEntryStat(const QString& path, const QString& name);

class BackupHome {
public:
    // The folder holds home, tmp and the preferences; key: 32 bytes made from the seed.
    BackupHome(const QString& folder, char keySeed);
    ~BackupHome();

    QString home() const { return paths.getHomeDirPath(); }
    QString homeFile(const QString& relative) const { return QDir(home()).filePath(relative); }

    // A profile row and its file, encoded with this home's key.
    Profile addProfile(qint64 id, const QString& label, const QByteArray& text);
    Script addScript(qint64 id, const QString& label, const QString& text);
    void addGlobalRule(const Rule& rule);
    void addProfileRule(qint64 profileId, const Rule& rule);
    void disableRule(qint64 profileId, qint64 ruleId);
    // Waits until the container's lists show the database.
    void settle();

    QList<Profile> profileRows();
    QList<Script> scriptRows();
    QList<Rule> ruleRows();
    QList<ProfileRuleLink> linkRows();
    // The profile file's plain text with this home's key; none when absent or unreadable.
    std::optional<QByteArray> profileText(qint64 id);

    QByteArray key;
    AppPaths paths;
    MemorySecureStore secure;
    DataCodec codec;
    QString prefsPath;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<StoredConfigLoader> loader;
    std::unique_ptr<db::AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<BackupService> service;
};

} // namespace vantorel::test
