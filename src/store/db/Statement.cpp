/*
 * Drives one prepared SQLite statement from binding through stepping to reading columns.
 * Parameters are bound first, step() moves to a row, and the column reads apply to that row until
 * the next step or reset. SQLite errors from binding and stepping go to the connection's fail(),
 * while a typed read of the wrong storage class throws a DatabaseError.
 */
#include "store/db/Statement.h"

#include "store/db/Connection.h"
#include "store/db/DatabaseError.h"

#include <sqlite3.h>

namespace vantorel::db {

Statement::Statement(Connection& connection, sqlite3_stmt* statement, QSet<QString> writes, bool owned)
    : m_connection(&connection), m_statement(statement), m_writes(std::move(writes)), m_owned(owned)
{
}

Statement::Statement(Statement&& other) noexcept
    : m_connection(other.m_connection),
      m_statement(other.m_statement),
      m_writes(std::move(other.m_writes)),
      m_owned(other.m_owned),
      m_stepped(other.m_stepped)
{
    // The destructor skips a null handle, so only the new object finalizes or releases the
    // statement.
    other.m_statement = nullptr;
}

Statement::~Statement()
{
    if (!m_statement)
        return;
    // An owned statement is destroyed here. A borrowed one is reset and loses its bindings before
    // it goes back, so its next user meets neither a half-read result nor old parameters.
    if (m_owned) {
        sqlite3_finalize(m_statement);
    } else {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        m_connection->release(m_statement);
    }
}

Statement& Statement::bind(int index, const SqlValue& value)
{
    int rc = SQLITE_OK;
    const auto& v = value.value();
    if (std::holds_alternative<std::monostate>(v)) {
        rc = sqlite3_bind_null(m_statement, index);
    } else if (const auto* i = std::get_if<qint64>(&v)) {
        rc = sqlite3_bind_int64(m_statement, index, *i);
    } else if (const auto* d = std::get_if<double>(&v)) {
        rc = sqlite3_bind_double(m_statement, index, *d);
    } else {
        // The buffer dies at the end of this block, so SQLITE_TRANSIENT has SQLite copy it. A null
        // QString is bound as empty text, not as NULL.
        const QByteArray utf8 = std::get<QString>(v).toUtf8();
        rc = sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
    if (rc != SQLITE_OK)
        m_connection->fail(rc, "binding a parameter");
    return *this;
}

Statement& Statement::bindAll(const QList<SqlValue>& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        bind(int(i + 1), values[i]);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        // Writes are recorded once per run, after the first step succeeds, so a statement that
        // fails on that step records none. reset() clears the flag, and a rerun records them
        // again.
        if (!m_stepped && !m_writes.isEmpty())
            m_connection->recordWrites(m_writes);
        m_stepped = true;
        return rc == SQLITE_ROW;
    }
    m_connection->fail(rc, sqlite3_sql(m_statement));
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    m_stepped = false;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

void Statement::failColumn(int column, const char* expected) const
{
    throw DatabaseError(QStringLiteral("column \"%1\" does not hold %2").arg(columnName(column), QLatin1String(expected)),
                        SQLITE_MISMATCH);
}

qint64 Statement::integer(int column) const
{
    // Checked before reading because SQLite would convert silently: the text "12" would come back
    // as the integer 12.
    if (sqlite3_column_type(m_statement, column) != SQLITE_INTEGER)
        failColumn(column, "an integer");
    return sqlite3_column_int64(m_statement, column);
}

std::optional<qint64> Statement::optionalInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

QString Statement::text(int column) const
{
    if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        failColumn(column, "a text");
    // The text is fetched before its length, so the byte count belongs to the UTF-8 form. Passing
    // the length also keeps anything after an embedded NUL.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

std::optional<QString> Statement::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

SqlValue Statement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return SqlValue(qint64 {sqlite3_column_int64(m_statement, column)});
    case SQLITE_FLOAT:
        return SqlValue(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return SqlValue();
    default:
        // Blobs end up here too and are decoded as UTF-8.
        return SqlValue(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
                                          sqlite3_column_bytes(m_statement, column)));
    }
}

} // namespace vantorel::db
