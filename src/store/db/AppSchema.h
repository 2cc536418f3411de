#pragma once

#include "store/db/TableDef.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace vantorel::db {

class Connection;

// The tables of the app database. The file is also the database part of a
// backup, so every table, column and type here is a stored format.
namespace AppSchema {

inline constexpr int version = 1;

inline const QString profilesTable = QStringLiteral("profiles");
inline const QString scriptsTable = QStringLiteral("scripts");
inline const QString rulesTable = QStringLiteral("rules");
inline const QString linksTable = QStringLiteral("profile_rule_mapping");

const TableDef& profiles();
const TableDef& scripts();
const TableDef& rules();
const TableDef& links();

// Run unchanged, right after the tables.
QString indexStatement();

// Deleting profiles or rules counts as a change of the links that name them.
QHash<QString, QStringList> deleteAlsoTouches();

// On a new file (user version 0) creates the tables and the index and stores
// the version; version 1 opens as it is; any other version fails. A read-only
// connection must already hold version 1.
void open(Connection& connection);

} // namespace AppSchema

} // namespace vantorel::db
