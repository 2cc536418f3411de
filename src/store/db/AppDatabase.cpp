/*
 * Ties the database file to its schema and its data-access objects, and restores whole sets of
 * rows. The constructor only gathers the options; AppSchema::open is handed over as the hook that
 * creates or checks the tables when the connection opens. The data-access objects and
 * restoreDatabase all go through the same Database.
 */
#include "store/db/AppDatabase.h"

#include "common/AppPaths.h"
#include "store/db/AppSchema.h"

#include <QDir>

namespace vantorel::db {

AppDatabase::AppDatabase(const QString& filePath, Connection::Mode mode)
{
    Database::Options options;
    options.path = filePath;
    options.mode = mode;
    options.onOpen = &AppSchema::open;
    options.deleteAlsoTouches = AppSchema::deleteAlsoTouches();
    m_database = std::make_unique<Database>(std::move(options));
}

AppDatabase::AppDatabase(const AppPaths& paths) : AppDatabase(paths.databaseFilePath()) {}

// m_database is declared first and so destroyed last, after the data-access objects that were
// built on it.
AppDatabase::~AppDatabase() = default;

QString AppDatabase::databaseFilePath(const QString& homeDir)
{
    return QDir(homeDir).filePath(QStringLiteral("database.sqlite"));
}

std::unique_ptr<AppDatabase> AppDatabase::openBackup(const QString& filePath)
{
    // With a read-only connection AppSchema::open creates nothing, so a backup must already have
    // the expected version.
    return std::make_unique<AppDatabase>(filePath, Connection::Mode::ReadOnly);
}

ProfilesDao& AppDatabase::profilesDao()
{
    // Checked and created without a lock, so calls must not come from several threads at once. The
    // same holds for the other two getters.
    if (!m_profiles)
        m_profiles = std::make_unique<ProfilesDao>(*m_database);
    return *m_profiles;
}

RulesDao& AppDatabase::rulesDao()
{
    if (!m_rules)
        m_rules = std::make_unique<RulesDao>(*m_database);
    return *m_rules;
}

ScriptsDao& AppDatabase::scriptsDao()
{
    if (!m_scripts)
        m_scripts = std::make_unique<ScriptsDao>(*m_database);
    return *m_scripts;
}

QFuture<void> AppDatabase::restoreDatabase(QList<Profile> profiles, QList<Script> scripts, QList<Rule> rules,
                                           QList<ProfileRuleLink> links, bool override)
{
    // Returning here posts no query, so a restore with nothing to do does not open the connection
    // either.
    if (profiles.isEmpty() && scripts.isEmpty() && rules.isEmpty() && links.isEmpty())
        return QtFuture::makeReadyFuture();
    // The lists are moved into the task because it runs after this call has returned.
    return m_database->run([profiles = std::move(profiles), scripts = std::move(scripts), rules = std::move(rules),
                            links = std::move(links), override](Connection& connection) {
        connection.transaction([&] {
            if (override) {
                ProfilesDao::writeAll(connection, profiles, true);
                ProfilesDao::deleteAllExcept(connection, profiles);
                ScriptsDao::writeAll(connection, scripts);
                ScriptsDao::deleteAllExcept(connection, scripts);
                RulesDao::writeRules(connection, rules);
                // Links follow the profiles and rules, whose ids they reference. Scripts have no
                // such tie, since script_id is declared without REFERENCES.
                RulesDao::writeLinks(connection, links);
                RulesDao::deleteRulesExcept(connection, rules);
                RulesDao::deleteLinksExcept(connection, links);
            } else {
                ProfilesDao::writeAll(connection, profiles, false);
                ScriptsDao::writeAll(connection, scripts);
                RulesDao::writeRules(connection, rules);
                RulesDao::writeLinks(connection, links);
            }
        });
    });
}

} // namespace vantorel::db
