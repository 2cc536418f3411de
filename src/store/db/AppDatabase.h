#pragma once

#include "model/profile/Profile.h"
#include "model/profile/ProfileRuleLink.h"
#include "model/profile/Rule.h"
#include "model/profile/Script.h"
#include "store/db/Database.h"
#include "store/db/ProfilesDao.h"
#include "store/db/RulesDao.h"
#include "store/db/ScriptsDao.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <memory>

namespace vantorel {
class AppPaths;
}

namespace vantorel::db {

// The app database: "database.sqlite" in the home folder, or a backup's copy
// opened read-only. The connection opens with the first query, on a worker
// thread of its own; the data-access groups are made on first use.
class AppDatabase final {
public:
    explicit AppDatabase(const QString& filePath, Connection::Mode mode = Connection::Mode::ReadWrite);
    // The app's own database, at the home folder's "database.sqlite".
    explicit AppDatabase(const AppPaths& paths);
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // home folder joined with "database.sqlite".
    static QString databaseFilePath(const QString& homeDir);
    // A database found in a backup: outside input, only ever read; opening it
    // never runs anything stored in it and never changes the file.
    static std::unique_ptr<AppDatabase> openBackup(const QString& filePath);

    Database& database() { return *m_database; }
    const QString& filePath() const { return m_database->path(); }

    ProfilesDao& profilesDao();
    RulesDao& rulesDao();
    ScriptsDao& scriptsDao();

    // Writes a backup's or an older version's rows in one transaction: merged
    // into the tables, or with override replacing their content. Nothing is
    // touched when all four lists are empty; a failing row leaves the database
    // as it was and fails the future.
    QFuture<void> restoreDatabase(QList<Profile> profiles, QList<Script> scripts, QList<Rule> rules,
                                  QList<ProfileRuleLink> links, bool override = false);

    // Closes the connection after the queries posted so far.
    QFuture<void> close() { return m_database->close(); }

private:
    std::unique_ptr<Database> m_database;
    std::unique_ptr<ProfilesDao> m_profiles;
    std::unique_ptr<RulesDao> m_rules;
    std::unique_ptr<ScriptsDao> m_scripts;
};

} // namespace vantorel::db
