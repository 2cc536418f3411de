/*
 * Builds the SQL for a table from its column definitions and performs checked upserts with it. A
 * write first passes checkInsert(), then the statement text is assembled with one placeholder per
 * present column, and the values are bound in that same order. Column names come from the
 * definitions and values travel only as parameters. The two upserts differ in how they learn the
 * row id.
 */
#include "store/db/TableDef.h"

#include "store/db/Connection.h"
#include "store/db/DatabaseError.h"

#include <QStringList>

namespace vantorel::db {

QString quoted(const QString& identifier)
{
    QString inner = identifier;
    // A quote inside an identifier is doubled, as SQL requires: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

TableDef::TableDef(QString name, QList<ColumnDef> columns) : m_name(std::move(name)), m_columns(std::move(columns)) {}

// Returns null for an unknown name. The pointer refers into this table, or to the shared row id
// definition, so it must not outlive the table.
const ColumnDef* TableDef::column(const QString& name) const
{
    // Every table has SQLite's row id; it may be written but is not declared.
    static const ColumnDef rowid {QStringLiteral("rowid"), QStringLiteral("INTEGER"), true, false, {}};
    if (name == rowid.name)
        return &rowid;
    for (const ColumnDef& column : m_columns) {
        if (column.name == name)
            return &column;
    }
    return nullptr;
}

QString TableDef::createStatement() const
{
    QStringList parts;
    for (const ColumnDef& column : m_columns) {
        QString part = quoted(column.name) + QLatin1Char(' ') + column.type
                       + (column.nullable ? QLatin1String(" NULL") : QLatin1String(" NOT NULL"));
        if (!column.constraint.isEmpty())
            part += QLatin1Char(' ') + column.constraint;
        parts << part;
    }
    // Names "id" unconditionally, so a table defined here needs a column of that name.
    parts << QStringLiteral("PRIMARY KEY (\"id\")");
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);").arg(quoted(m_name), parts.join(QLatin1String(", ")));
}

QString TableDef::selectColumns(const QString& alias) const
{
    QStringList names;
    const QString prefix = alias.isEmpty() ? QString() : quoted(alias) + QLatin1Char('.');
    for (const ColumnDef& column : m_columns)
        names << prefix + quoted(column.name);
    return names.join(QLatin1String(", "));
}

// Collects all problems before throwing, so one error names every offending column. The row id
// passes as a known, nullable column although m_columns lacks it.
void TableDef::checkInsert(const ColumnValues& values) const
{
    QStringList missing;
    QStringList nulls;
    QStringList unknown;
    for (const auto& [name, value] : values) {
        const ColumnDef* def = column(name);
        if (!def)
            unknown << name;
        else if (!def->nullable && value.isNull())
            nulls << name;
    }
    for (const ColumnDef& def : m_columns) {
        if (!def.requiredOnInsert)
            continue;
        // Only presence counts here. A required column given as null is not missing; the loop
        // above reports it if the column is NOT NULL.
        const bool present = std::any_of(values.begin(), values.end(), [&](const auto& v) { return v.first == def.name; });
        if (!present)
            missing << def.name;
    }
    if (missing.isEmpty() && nulls.isEmpty() && unknown.isEmpty())
        return;
    QStringList problems;
    if (!missing.isEmpty())
        problems << QStringLiteral("required columns missing: %1").arg(missing.join(QLatin1String(", ")));
    if (!nulls.isEmpty())
        problems << QStringLiteral("null given for NOT NULL columns: %1").arg(nulls.join(QLatin1String(", ")));
    if (!unknown.isEmpty())
        problems << QStringLiteral("unknown columns: %1").arg(unknown.join(QLatin1String(", ")));
    throw DatabaseError(QStringLiteral("invalid insert into %1: %2").arg(m_name, problems.join(QLatin1String("; "))));
}

// For "scripts" with id and label present this gives INSERT INTO "scripts" ("id", "label") VALUES
// (?, ?) ON CONFLICT ("id") DO UPDATE SET "id" = "excluded"."id", "label" = "excluded"."label".
// Absent columns appear nowhere, so a conflicting row keeps its stored values for them.
QString TableDef::upsertStatement(const ColumnValues& values, bool returning) const
{
    QStringList names;
    QStringList marks;
    QStringList sets;
    for (const auto& entry : values) {
        // Only names of this table reach the SQL text (checkInsert ran first).
        const QString name = quoted(column(entry.first)->name);
        names << name;
        marks << QStringLiteral("?");
        sets << name + QStringLiteral(" = \"excluded\".") + name;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(m_name), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    if (!sets.isEmpty())
        sql += QStringLiteral(" ON CONFLICT (\"id\") DO UPDATE SET ") + sets.join(QLatin1String(", "));
    if (returning)
        sql += QStringLiteral(" RETURNING \"rowid\"");
    return sql;
}

qint64 TableDef::upsert(Connection& connection, const ColumnValues& values) const
{
    // Must come first: upsertStatement() dereferences the result of column() without a check, and
    // that is null for an unknown name.
    checkInsert(values);
    Statement statement = connection.prepare(upsertStatement(values, false));
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(int(i + 1), values[i].second);
    statement.run();
    return connection.lastInsertRowId();
}

qint64 TableDef::upsertReturningRowId(Connection& connection, const ColumnValues& values) const
{
    checkInsert(values);
    Statement statement = connection.prepare(upsertStatement(values, true));
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(int(i + 1), values[i].second);
    // RETURNING yields one row for an insert and for an update alike, so having no row is treated
    // as an error.
    if (!statement.step())
        throw DatabaseError(QStringLiteral("upsert into %1 gave no row").arg(m_name));
    // Read before run(), because stepping on ends the current row. run() then takes the statement
    // to its end.
    const qint64 rowId = statement.integer(0);
    statement.run();
    return rowId;
}

} // namespace vantorel::db
