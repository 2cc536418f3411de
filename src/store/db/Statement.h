#pragma once

#include "store/db/SqlValue.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct sqlite3_stmt;

namespace vantorel::db {

class Connection;

// A prepared statement borrowed from its connection's cache; handing it back
// (destruction) resets it. Use it only on the database's worker thread.
class Statement final {
public:
    Statement(Connection& connection, sqlite3_stmt* statement, QSet<QString> writes, bool owned);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // Parameters count from 1, as in SQLite.
    Statement& bind(int index, const SqlValue& value);
    Statement& bindAll(const QList<SqlValue>& values);

    // Steps once: true when a row is available, false when done.
    bool step();
    // Steps to the end, ignoring rows.
    void run();
    // Makes the statement ready to run again; the bindings are kept until rebound.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    // Typed reads of the current row; a value of another storage class, or
    // NULL where a value is required, fails the query.
    qint64 integer(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    QString text(int column) const;
    std::optional<QString> optionalText(int column) const;
    SqlValue value(int column) const;

private:
    [[noreturn]] void failColumn(int column, const char* expected) const;

    Connection* m_connection;
    sqlite3_stmt* m_statement;
    QSet<QString> m_writes;
    bool m_owned;
    bool m_stepped = false;
};

} // namespace vantorel::db
