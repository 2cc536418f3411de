#pragma once

// The override scripts' records and texts: the records live in the scripts
// list of the container (and the database behind it), each text in the file
// "<id>.js" of the scripts folder.

#include "model/profile/Script.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vantorel {

// The text of a new script.
inline const QString kDefaultScriptText = QStringLiteral("const main = (config) => {\n  return config;\n}");

// A script of that label exists in the list.
bool isScriptLabelUsed(const QList<Script>& scripts, const QString& label);
// A new time-ordered id, the label and now.
Script newScript(const QString& label);

QString scriptFilePath(const QString& scriptsDir, qint64 id);
// None when the file does not exist; FileError when it cannot be read.
QCoro::Task<std::optional<QString>> readScriptText(QString scriptsDir, Script script);
// Writes the file (folders created, atomically) and answers the script with
// lastUpdateTime now. FileError.
QCoro::Task<Script> saveScriptText(QString scriptsDir, Script script, QString text);
// Deletes the file when it exists. FileError when it stays.
QCoro::Task<> deleteScriptFile(QString scriptsDir, qint64 id);

} // namespace vantorel
