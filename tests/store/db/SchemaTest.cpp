/*
 * Checks the database file itself: which tables the first query creates, which versions open,
 * which inserts are refused and where the app keeps the file. The tests open it through the
 * schema's own hook, and opening happens with the first piece of work, so that is also where its
 * errors appear. The structure is then read back with the sqlite3 command-line tool, after the
 * connection has been closed. That tool has to be installed for these checks to pass.
 */
#include "DbTestSupport.h"
#include "TempHome.h"

#include "common/AppPaths.h"
#include "store/db/AppDatabase.h"
#include "store/db/AppSchema.h"
#include "store/db/ProfilesCompanion.h"
#include "store/db/Database.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace vantorel::db;
using vantorel::db::test::await;

namespace {

class SchemaTest : public vantorel::test::TempHome {
protected:
    QString file() const { return path(QStringLiteral("database.sqlite")); }

    // Only sets up the object. The hook runs with the first work given to it, so a test that
    // expects opening to fail must look at that call and not at this one. Calling it again after a
    // reset opens the same file on a new connection.
    std::unique_ptr<Database> open()
    {
        Database::Options options;
        options.path = file();
        options.onOpen = &AppSchema::open;
        // Deleting a profile or a rule has to wake the readers of the link table too, although no
        // link row is changed by it.
        options.deleteAlsoTouches = AppSchema::deleteAlsoTouches();
        return std::make_unique<Database>(options);
    }

    // Asks SQLite's own command-line tool, so the check does not go through our code.
    QStringList sqlite3(const QString& sql) const
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        // Problems come back as a one-line list, so the comparison in the test fails and prints
        // the reason.
        if (tool.isEmpty())
            return {QStringLiteral("sqlite3 not found")};
        QProcess process;
        process.start(tool, {QStringLiteral("-batch"), file(), sql});
        if (!process.waitForFinished(20000) || process.exitCode() != 0)
            return {QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError())};
        // One element per output line. Empty lines are dropped, so the final line break adds no
        // element, but a value that contains a line break would be split over several.
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(SchemaTest, FirstQueryCreatesTheTablesAsDefined)
{
    ASSERT_FALSE(QFile::exists(file()));
    auto db = open();
    // Work that does nothing is enough to make the connection open and the tables appear.
    await(db->run([](Connection&) {}));
    // Closes the connection before another process reads the file.
    db.reset();

    EXPECT_EQ(sqlite3(QStringLiteral("PRAGMA user_version")), QStringList {QStringLiteral("1")});
    // The rowid order is the order of creation. The automatic index belongs to the text primary
    // key of the link table; the integer keys of the other three tables are the rowid itself and
    // need no index of their own.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT type || ' ' || name FROM sqlite_schema ORDER BY rowid")),
              (QStringList {QStringLiteral("table profiles"), QStringLiteral("table scripts"),
                            QStringLiteral("table rules"), QStringLiteral("table profile_rule_mapping"),
                            QStringLiteral("index sqlite_autoindex_profile_rule_mapping_1"),
                            QStringLiteral("index idx_profile_scene_order")}));

    // name|type|notnull|pk, in column order.
    const auto columns = [&](const char* table) {
        return sqlite3(QStringLiteral("SELECT name || '|' || type || '|' || \"notnull\" || '|' || pk "
                                      "FROM pragma_table_info('%1') ORDER BY cid")
                           .arg(QLatin1String(table)));
    };
    EXPECT_EQ(columns("profiles"),
              (QStringList {QStringLiteral("id|INTEGER|1|1"), QStringLiteral("label|TEXT|1|0"),
                            QStringLiteral("current_group_name|TEXT|0|0"), QStringLiteral("url|TEXT|1|0"),
                            QStringLiteral("last_update_date|INTEGER|0|0"), QStringLiteral("overwrite_type|TEXT|1|0"),
                            QStringLiteral("script_id|INTEGER|0|0"),
                            QStringLiteral("auto_update_duration_millis|INTEGER|1|0"),
                            QStringLiteral("subscription_info|TEXT|0|0"), QStringLiteral("auto_update|INTEGER|1|0"),
                            QStringLiteral("selected_map|TEXT|1|0"), QStringLiteral("unfold_set|TEXT|1|0"),
                            QStringLiteral("order|INTEGER|0|0")}));
    EXPECT_EQ(columns("scripts"), (QStringList {QStringLiteral("id|INTEGER|1|1"), QStringLiteral("label|TEXT|1|0"),
                                                QStringLiteral("last_update_time|INTEGER|1|0")}));
    EXPECT_EQ(columns("rules"), (QStringList {QStringLiteral("id|INTEGER|1|1"), QStringLiteral("value|TEXT|1|0")}));
    // The profile and the scene may be NULL because a global link has neither; the rule id is
    // always required.
    EXPECT_EQ(columns("profile_rule_mapping"),
              (QStringList {QStringLiteral("id|TEXT|1|1"), QStringLiteral("profile_id|INTEGER|0|0"),
                            QStringLiteral("rule_id|INTEGER|1|0"), QStringLiteral("scene|TEXT|0|0"),
                            QStringLiteral("order|TEXT|0|0")}));

    // Foreign keys with cascading deletes, declared but not enforced.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT \"from\" || '>' || \"table\" || '.' || \"to\" || ' ' || on_delete "
                                     "FROM pragma_foreign_key_list('profile_rule_mapping') ORDER BY \"from\"")),
              (QStringList {QStringLiteral("profile_id>profiles.id CASCADE"),
                            QStringLiteral("rule_id>rules.id CASCADE")}));
    // The order of the columns matters: profile and scene narrow the rows down, and the key then
    // gives their sequence within the index.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT name FROM pragma_index_info('idx_profile_scene_order') ORDER BY seqno")),
              (QStringList {QStringLiteral("profile_id"), QStringLiteral("scene"), QStringLiteral("order")}));
    // SQLite keeps the statement as text, so this compares spelling and spaces as well. The column
    // name order needs its quotes, being a keyword.
    EXPECT_EQ(sqlite3(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'idx_profile_scene_order'")),
              QStringList {QStringLiteral(
                  "CREATE INDEX idx_profile_scene_order ON profile_rule_mapping (profile_id, scene, \"order\")")});
    const QStringList profilesSql = sqlite3(QStringLiteral("SELECT sql FROM sqlite_schema WHERE name = 'profiles'"));
    // One line of output also means that the stored statement contains no line break.
    ASSERT_EQ(profilesSql.size(), 1);
    // Booleans are stored as integers, and the check holds them to 0 or 1.
    EXPECT_TRUE(profilesSql[0].contains(QLatin1String("\"auto_update\" INTEGER NOT NULL CHECK (\"auto_update\" IN (0, 1))")))
        << profilesSql[0].toStdString();
    EXPECT_TRUE(profilesSql[0].endsWith(QLatin1String("PRIMARY KEY (\"id\"))"))) << profilesSql[0].toStdString();
}

TEST_F(SchemaTest, VersionOneOpensUnchangedAndOtherVersionsFail)
{
    auto db = open();
    await(db->run([](Connection& c) {
        c.execute(QStringLiteral("INSERT INTO rules (id, value) VALUES (1, 'MATCH,DIRECT')"));
    }));
    db.reset();
    db = open();
    // The row written before the file was closed is still there, so opening a file of version 1
    // does not build the tables anew.
    EXPECT_EQ(await(db->run([](Connection& c) {
                  Statement s = c.prepare(QStringLiteral("SELECT count(*) FROM rules"));
                  s.step();
                  return s.integer(0);
              })),
              1);
    db.reset();

    // Set by the outside tool while no connection is open, so the next opening meets a version
    // that it does not know.
    sqlite3(QStringLiteral("PRAGMA user_version = 2"));
    db = open();
    EXPECT_THROW(await(db->run([](Connection&) {})), DatabaseError);
}

TEST_F(SchemaTest, InsertCheckNamesTheOffendingColumnsAndWritesNothing)
{
    auto db = open();
    // Gives the error text, or an empty string if the insert went through. The values are copied
    // into the work, which therefore does not depend on this call's argument.
    const auto attempt = [&](ColumnValues values) {
        try {
            await(db->run([values](Connection& c) { AppSchema::profiles().upsert(c, values); }));
        } catch (const DatabaseError& error) {
            return error.message();
        }
        return QString();
    };
    ProfilesCompanion partial;
    partial.id = 1;
    partial.label = QStringLiteral("p");
    partial.url = QStringLiteral("u");
    // Names the missing columns in the order of the table. Those that may be NULL, such as
    // current_group_name and script_id, are left out of the message.
    EXPECT_EQ(attempt(partial.columns()),
              QStringLiteral("invalid insert into profiles: required columns missing: overwrite_type, "
                             "auto_update_duration_millis, auto_update, selected_map, unfold_set"));
    // All required columns are present here, so the two other complaints appear: a NULL for label,
    // and a name the table does not have. Column names cannot be bound like values, so an unknown
    // one must be refused before it becomes part of the SQL text.
    EXPECT_EQ(attempt({{QStringLiteral("id"), SqlValue(qint64 {1})}, {QStringLiteral("label"), SqlValue()},
                       {QStringLiteral("url"), SqlValue(QStringLiteral("u"))},
                       {QStringLiteral("overwrite_type"), SqlValue(QStringLiteral("standard"))},
                       {QStringLiteral("auto_update_duration_millis"), SqlValue(qint64 {0})},
                       {QStringLiteral("auto_update"), SqlValue(true)},
                       {QStringLiteral("selected_map"), SqlValue(QStringLiteral("{}"))},
                       {QStringLiteral("unfold_set"), SqlValue(QStringLiteral("[]"))},
                       {QStringLiteral("\"label\" = 1; --"), SqlValue(qint64 {1})}}),
              QStringLiteral("invalid insert into profiles: null given for NOT NULL columns: label; "
                             "unknown columns: \"label\" = 1; --"));
    // Both attempts were refused before a row was written.
    EXPECT_EQ(await(db->run([](Connection& c) {
                  Statement s = c.prepare(QStringLiteral("SELECT count(*) FROM profiles"));
                  s.step();
                  return s.integer(0);
              })),
              0);
}

TEST_F(SchemaTest, AppDatabaseLivesInTheHomeFolderAndOpensWithItsFirstQuery)
{
    const vantorel::AppPaths paths(path(QStringLiteral("home")), path(QStringLiteral("tmp")), std::nullopt);
    AppDatabase db(paths);
    // Building the object touches no file; the read below is what creates it.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("home/database.sqlite"))));
    EXPECT_TRUE(await(db.scriptsDao().selectAllScripts().get()).isEmpty());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("home/database.sqlite"))));
}

} // namespace
