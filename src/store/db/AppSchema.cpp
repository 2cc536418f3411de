/*
 * Defines the four tables and one index of the database and prepares a newly opened connection.
 * Each table is described once as a TableDef, from which open generates the CREATE statements. The
 * user version stored in the file decides the path: a match returns at once, 0 on a writable
 * connection creates everything in one transaction, and the rest fails. deleteAlsoTouches adds
 * what the SQL text of a delete does not show, namely the links removed by the cascades.
 */
#include "store/db/AppSchema.h"

#include "store/db/Connection.h"
#include "store/db/DatabaseError.h"

namespace vantorel::db::AppSchema {

namespace {

// The optional constraint carries SQL for one column, such as a CHECK or a REFERENCES clause.
// Texts are converted as Latin-1, so names must stay within that range.
ColumnDef col(const char* name, const char* type, bool nullable, bool required, const char* constraint = "")
{
    return ColumnDef {QString::fromLatin1(name), QString::fromLatin1(type), nullable, required,
                      QString::fromLatin1(constraint)};
}

} // namespace

const TableDef& profiles()
{
    // Built on the first call and kept until the program ends, so the returned reference, and the
    // pointers open takes, stay valid.
    static const TableDef table(profilesTable,
                                {
                                    col("id", "INTEGER", false, false),
                                    col("label", "TEXT", false, true),
                                    col("current_group_name", "TEXT", true, false),
                                    col("url", "TEXT", false, true),
                                    col("last_update_date", "INTEGER", true, false),
                                    col("overwrite_type", "TEXT", false, true),
                                    col("script_id", "INTEGER", true, false),
                                    col("auto_update_duration_millis", "INTEGER", false, true),
                                    col("subscription_info", "TEXT", true, false),
                                    col("auto_update", "INTEGER", false, true, "CHECK (\"auto_update\" IN (0, 1))"),
                                    col("selected_map", "TEXT", false, true),
                                    col("unfold_set", "TEXT", false, true),
                                    col("order", "INTEGER", true, false),
                                });
    return table;
}

const TableDef& scripts()
{
    static const TableDef table(scriptsTable, {
                                                  col("id", "INTEGER", false, false),
                                                  col("label", "TEXT", false, true),
                                                  col("last_update_time", "INTEGER", false, true),
                                              });
    return table;
}

const TableDef& rules()
{
    static const TableDef table(rulesTable, {
                                                col("id", "INTEGER", false, false),
                                                col("value", "TEXT", false, true),
                                            });
    return table;
}

const TableDef& links()
{
    // A link may have no profile, and then no profile deletion removes it; a rule is required. The
    // cascades work only while the connection enforces foreign keys. "order" is TEXT here but
    // INTEGER in profiles, so with SQLite's default collation "10" sorts before "9".
    static const TableDef table(linksTable,
                                {
                                    col("id", "TEXT", false, true),
                                    col("profile_id", "INTEGER", true, false, "REFERENCES profiles (id) ON DELETE CASCADE"),
                                    col("rule_id", "INTEGER", false, true, "REFERENCES rules (id) ON DELETE CASCADE"),
                                    col("scene", "TEXT", true, false),
                                    col("order", "TEXT", true, false),
                                });
    return table;
}

QString indexStatement()
{
    // Serves lookups by profile, or by profile and scene, with the rows already in order. The
    // quotes are needed because ORDER is an SQL keyword, and the table name must match linksTable.
    return QStringLiteral("CREATE INDEX idx_profile_scene_order ON profile_rule_mapping (profile_id, scene, \"order\")");
}

QHash<QString, QStringList> deleteAlsoTouches()
{
    // A delete from rules is thus reported as a change of rules and of profile_rule_mapping.
    // Scripts have no entry because no table references them.
    return {{profilesTable, {linksTable}}, {rulesTable, {linksTable}}};
}

void open(Connection& connection)
{
    const int stored = connection.userVersion();
    if (stored == version)
        return;
    // A stored 2 fails as "unsupported database version 2 (expected 1)". A 0 fails only on a
    // read-only connection, where the tables cannot be created.
    if (stored != 0 || connection.mode() == Connection::Mode::ReadOnly)
        throw DatabaseError(QStringLiteral("unsupported database version %1 (expected %2)").arg(stored).arg(version),
            DatabaseError::kUnsupportedVersion, stored);
    // If any statement fails, the file keeps version 0 and none of the tables, so the next opening
    // can start afresh.
    connection.transaction([&] {
        for (const TableDef* table : {&profiles(), &scripts(), &rules(), &links()})
            connection.executeScript(table->createStatement());
        connection.executeScript(indexStatement() + QLatin1Char(';'));
        // SQLite treats the user version as part of the transaction, so it is committed together
        // with the tables it describes.
        connection.executeScript(QStringLiteral("PRAGMA user_version = %1;").arg(version));
    });
}

} // namespace vantorel::db::AppSchema
