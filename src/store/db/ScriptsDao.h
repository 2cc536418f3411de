#pragma once

#include "model/profile/Script.h"
#include "store/db/Database.h"
#include "store/db/Query.h"

#include <QFuture>
#include <QList>

namespace vantorel::db {

// Queries of "scripts": the metadata of the override scripts.
class ScriptsDao final {
public:
    explicit ScriptsDao(Database& database) : m_database(&database) {}

    // In the table's storage order, which is ascending id.
    Query<QList<Script>> selectAllScripts() const;
    QFuture<qint64> upsertScript(const Script& script) const;
    QFuture<int> deleteScriptRow(qint64 id) const;
    QFuture<int> deleteAllScripts() const;

    static QList<Script> readAll(Connection& connection);
    static void writeAll(Connection& connection, const QList<Script>& scripts);
    static void deleteAllExcept(Connection& connection, const QList<Script>& scripts);

private:
    Database* m_database;
};

} // namespace vantorel::db
