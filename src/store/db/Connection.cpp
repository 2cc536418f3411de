/*
 * Wraps one SQLite connection: opening it, caching compiled statements, nesting transactions and
 * tracking which tables were written. While a statement is compiled, m_capture points to a set
 * that the authorizer callback fills with table names. recordWrites puts such names into m_pending
 * inside a transaction and into m_committed outside one. The outermost commit moves the pending
 * names over, its rollback drops them, and takeCommittedWrites hands out the result. Every begin
 * needs one matching commit or rollback, because m_depth also names the savepoints.
 */
#include "store/db/Connection.h"

#include "store/db/DatabaseError.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace vantorel::db {

namespace {

QString sqliteMessage(sqlite3* db, int rc)
{
    // The handle's message is the more detailed one, but it belongs to the latest error only. If
    // that is not rc, or there is no handle, the general text for the code is used.
    if (db && sqlite3_errcode(db) == rc)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

} // namespace

Connection::Connection(const QString& path, Mode mode) : m_mode(mode)
{
    // NOMUTEX turns off SQLite's own locking of the connection, so it must not be used by two
    // threads at the same time.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (mode == Mode::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        const QString folder = QFileInfo(path).absolutePath();
        // SQLite creates a missing file but not its folders.
        if (!QDir().mkpath(folder))
            throw DatabaseError(QStringLiteral("cannot create the folder of the database: %1").arg(folder));
    } else {
        flags |= SQLITE_OPEN_READONLY;
    }
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle. It holds the message, so it is read first
        // and closed after.
        const QString message = sqliteMessage(m_db, rc);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DatabaseError(QStringLiteral("cannot open the database %1: %2").arg(path, message), rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // SQLite keeps this pointer for the callback, so the object must stay at its address while the
    // connection is open.
    sqlite3_set_authorizer(m_db, &Connection::authorize, this);
    try {
        if (mode == Mode::ReadOnly)
            configureReadOnly();
        // Opening is lazy in SQLite; reading the header here turns a file that
        // is not a database into an opening error.
        userVersion();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle has to be closed
        // here.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

Connection::~Connection()
{
    // Statements go before the connection; sqlite3_close_v2 would otherwise keep it alive until
    // the last of them is finalised.
    for (const Cached& cached : std::as_const(m_cache))
        sqlite3_finalize(cached.statement);
    if (m_db)
        sqlite3_close_v2(m_db);
}

void Connection::configureReadOnly()
{
    // The file comes from outside: its schema may carry triggers, views or
    // functions meant to run when it is read, so nothing of it is trusted.
    const std::pair<int, int> settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (const auto& [option, value] : settings) {
        // SQLite reports the value in force here. If it leaves the -1 or reports another value,
        // opening fails even though the call returned SQLITE_OK.
        int applied = -1;
        const int rc = sqlite3_db_config(m_db, option, value, &applied);
        if (rc != SQLITE_OK || applied != value)
            fail(rc == SQLITE_OK ? SQLITE_ERROR : rc, "configuring a read-only database");
    }
    executeScript(QStringLiteral("PRAGMA trusted_schema = OFF; PRAGMA query_only = ON;"));
}

// SQLite calls this while it compiles a statement. It refuses nothing and only notes the tables of
// "main" that the statement inserts into, updates or deletes from; temporary tables such as
// bound_keys are left out.
int Connection::authorize(void* self, int action, const char* a, const char*, const char* database, const char*)
{
    auto* connection = static_cast<Connection*>(self);
    if (!connection->m_capture || !a || !database || qstrcmp(database, "main") != 0)
        return SQLITE_OK;
    if (action != SQLITE_INSERT && action != SQLITE_UPDATE && action != SQLITE_DELETE)
        return SQLITE_OK;
    const QString table = QString::fromUtf8(a);
    // Creating a table or index shows up as writes to SQLite's own sqlite_ tables, which are no
    // data of the application.
    if (table.startsWith(QLatin1String("sqlite_")))
        return SQLITE_OK;
    connection->m_capture->insert(table);
    if (action == SQLITE_DELETE) {
        for (const QString& other : connection->m_deleteAlsoTouches.value(table))
            connection->m_capture->insert(other);
    }
    return SQLITE_OK;
}

Statement Connection::prepare(const QString& sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end() && !it->inUse) {
        it->inUse = true;
        // A cached statement is not compiled again here, so the tables noted at its first
        // compilation are passed along.
        return Statement(*this, it->statement, it->writes, false);
    }
    QSet<QString> writes;
    m_capture = &writes;
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in the text is compiled and the rest is ignored; executeScript is
    // the one that takes several.
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                                      nullptr);
    // Cleared before anything can throw, because it points to a local set.
    m_capture = nullptr;
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(rc, utf8.constData());
    }
    // Blank text or a mere comment compiles without an error but gives no statement.
    if (!statement)
        throw DatabaseError(QStringLiteral("empty statement"));
    if (it != m_cache.end()) {
        // The cached one is busy (a statement run while another of the same text
        // is being read): this copy is used once and finalised.
        return Statement(*this, statement, std::move(writes), true);
    }
    it = m_cache.insert(sql, Cached {statement, writes, true});
    m_cacheKeys.insert(statement, sql);
    return Statement(*this, statement, std::move(writes), false);
}

void Connection::release(sqlite3_stmt* statement)
{
    auto key = m_cacheKeys.constFind(statement);
    // One-time copies are never entered in m_cacheKeys, so they end here and the cached statement
    // of the same text stays in use.
    if (key == m_cacheKeys.constEnd())
        return;
    auto it = m_cache.find(*key);
    if (it != m_cache.end())
        it->inUse = false;
}

void Connection::execute(const QString& sql, const QList<SqlValue>& parameters)
{
    Statement statement = prepare(sql);
    statement.bindAll(parameters);
    statement.run();
}

void Connection::executeScript(const QString& sql)
{
    QSet<QString> writes;
    m_capture = &writes;
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    m_capture = nullptr;
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseError(message, rc);
    }
    // Reached only when the whole script has succeeded; a failing one records no tables.
    recordWrites(writes);
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::changes() const
{
    return sqlite3_changes(m_db);
}

int Connection::userVersion()
{
    Statement statement = prepare(QStringLiteral("PRAGMA user_version"));
    if (!statement.step())
        return 0;
    return int(statement.integer(0));
}

// Puts the keys into a temporary table, so a query can refer to any number of them without one
// parameter each. Each call replaces the previous keys, so only one set is available at a time.
void Connection::bindKeys(const QList<SqlValue>& keys)
{
    if (!m_keyTableReady) {
        execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"bound_keys\" (\"v\" NOT NULL)"));
        m_keyTableReady = true;
    }
    execute(QStringLiteral("DELETE FROM temp.\"bound_keys\""));
    Statement insert = prepare(QStringLiteral("INSERT INTO temp.\"bound_keys\" (\"v\") VALUES (?)"));
    for (const SqlValue& key : keys) {
        insert.bind(1, key);
        insert.run();
        // SQLite refuses new values for a statement that has run until it is reset.
        insert.reset();
    }
}

void Connection::recordWrites(const QSet<QString>& tables)
{
    if (m_depth > 0)
        m_pending.unite(tables);
    else
        m_committed.unite(tables);
}

QSet<QString> Connection::takeCommittedWrites()
{
    // Emptied as it is read, so each committed change is handed out once.
    return std::exchange(m_committed, {});
}

// IMMEDIATE takes the write lock at once, so a conflict with another writer shows here and not
// halfway through. Two nested calls run BEGIN IMMEDIATE and then SAVEPOINT "nested_1", leaving a
// depth of 2.
void Connection::begin()
{
    if (m_depth == 0)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT \"nested_%1\"").arg(m_depth));
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth == 1) {
        execute(QStringLiteral("COMMIT"));
        // Changed only after COMMIT has succeeded. If that throws, the depth is still 1 and the
        // pending tables are kept for rollback to clear.
        m_depth = 0;
        m_committed.unite(std::exchange(m_pending, {}));
    } else {
        // At depth 2 this releases "nested_1", the name begin gave it at depth 1. Its tables stay
        // pending until the outermost commit.
        execute(QStringLiteral("RELEASE \"nested_%1\"").arg(m_depth - 1));
        --m_depth;
    }
}

void Connection::rollback()
{
    // Rolling back must not throw over the error that caused it.
    if (m_depth == 1) {
        m_depth = 0;
        m_pending.clear();
        // After some errors, such as a full disk, SQLite may already have rolled back by itself,
        // and then no transaction is left to end.
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if (m_depth > 1) {
        // Lowered first so that the number matches the savepoint: depth 2 gives "nested_1".
        // ROLLBACK TO undoes the changes but keeps the savepoint, so RELEASE has to remove it.
        --m_depth;
        const QByteArray name = "\"nested_" + QByteArray::number(m_depth) + '"';
        const QByteArray sql = "ROLLBACK TO " + name + "; RELEASE " + name;
        sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
}

// Must run before another call on the connection replaces the error, or only the general text for
// rc is left.
void Connection::fail(int rc, const char* context)
{
    QString message = sqliteMessage(m_db, rc);
    if (context && *context)
        message += QStringLiteral(" (in: %1)").arg(QString::fromUtf8(context));
    throw DatabaseError(message, rc);
}

} // namespace vantorel::db
