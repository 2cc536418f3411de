#pragma once

#include "store/db/SqlValue.h"

#include <QList>
#include <QString>

#include <utility>

namespace vantorel::db {

class Connection;

// Present columns of a row to write, in column order.
using ColumnValues = QList<std::pair<QString, SqlValue>>;

struct ColumnDef final {
    QString name;
    QString type;             // INTEGER or TEXT
    bool nullable = false;
    bool requiredOnInsert = false;
    QString constraint;       // appended to the column definition, may be empty
};

// One table of the app database: its definition is the stored schema, and the
// statements that write whole rows are built from it (never from row data).
class TableDef final {
public:
    TableDef(QString name, QList<ColumnDef> columns);

    const QString& name() const { return m_name; }
    const QList<ColumnDef>& columns() const { return m_columns; }
    const ColumnDef* column(const QString& name) const;

    // CREATE TABLE IF NOT EXISTS, identifiers in double quotes, the primary key
    // "id" as a table constraint after the columns.
    QString createStatement() const;
    // "table" followed by every column, quoted and comma-separated.
    QString selectColumns(const QString& alias = {}) const;

    // Fails when a required column is missing, a NOT NULL column is given null
    // or a column is unknown; names every offending column.
    void checkInsert(const ColumnValues& values) const;

    // Insert with ON CONFLICT on "id": a conflicting row gets every present
    // column. Gives the connection's last inserted row id as SQLite keeps it
    // (unchanged when the upsert updated an existing row).
    qint64 upsert(Connection& connection, const ColumnValues& values) const;
    // The same write; gives the row id of the row written, inserted or updated.
    qint64 upsertReturningRowId(Connection& connection, const ColumnValues& values) const;

private:
    QString upsertStatement(const ColumnValues& values, bool returning) const;

    QString m_name;
    QList<ColumnDef> m_columns;
};

QString quoted(const QString& identifier);

} // namespace vantorel::db
