/*
 * Reads and writes the "scripts" table in two ways. The static functions work directly on a
 * connection the caller already holds, while the members wrap the same kind of work in a Query or
 * hand it to the database's run() and return a future. Rows pass through the row conversions in
 * both directions.
 */
#include "store/db/ScriptsDao.h"

#include "store/db/AppSchema.h"
#include "store/db/RowConversions.h"

namespace vantorel::db {

QList<Script> ScriptsDao::readAll(Connection& connection)
{
    static const QString sql = QStringLiteral("SELECT %1 FROM \"scripts\"").arg(AppSchema::scripts().selectColumns());
    QList<Script> out;
    Statement statement = connection.prepare(sql);
    while (statement.step())
        out.append(scriptFromRow(readScriptRow(statement)));
    return out;
}

void ScriptsDao::writeAll(Connection& connection, const QList<Script>& scripts)
{
    for (const Script& script : scripts)
        AppSchema::scripts().upsert(connection, scriptToRow(script).columns());
}

// Keeps only the stored rows whose id is in the list; it inserts nothing, so listed scripts that
// are not stored stay missing.
void ScriptsDao::deleteAllExcept(Connection& connection, const QList<Script>& scripts)
{
    QList<SqlValue> ids;
    ids.reserve(scripts.size());
    for (const Script& script : scripts)
        ids.append(SqlValue(script.id));
    // The keys must be bound before the DELETE runs, because its subselect reads them.
    connection.bindKeys(ids);
    connection.execute(QStringLiteral("DELETE FROM \"scripts\" WHERE \"id\" NOT IN (") + Connection::boundKeysSelect()
                       + QLatin1Char(')'));
}

Query<QList<Script>> ScriptsDao::selectAllScripts() const
{
    return Query<QList<Script>>(m_database, {AppSchema::scriptsTable}, &ScriptsDao::readAll);
}

QFuture<qint64> ScriptsDao::upsertScript(const Script& script) const
{
    // The row is built before run() and owned by the lambda, so the caller's script need not
    // outlive this call.
    return m_database->run([row = scriptToRow(script)](Connection& connection) {
        return AppSchema::scripts().upsert(connection, row.columns());
    });
}

QFuture<int> ScriptsDao::deleteScriptRow(qint64 id) const
{
    return m_database->run([id](Connection& connection) {
        connection.execute(QStringLiteral("DELETE FROM \"scripts\" WHERE \"id\" = ?"), {id});
        return connection.changes();
    });
}

QFuture<int> ScriptsDao::deleteAllScripts() const
{
    return m_database->run([](Connection& connection) {
        connection.execute(QStringLiteral("DELETE FROM \"scripts\""));
        return connection.changes();
    });
}

} // namespace vantorel::db
