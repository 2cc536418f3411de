/*
 * Creates script records and reads, writes and deletes each script's text file, whose name comes
 * from the record's id alone, so a changed label leaves the file where it is.
 */
#include "core/ScriptFiles.h"

#include "common/AppPaths.h"
#include "common/SnowflakeGenerator.h"

#include <QFile>

namespace vantorel {

bool isScriptLabelUsed(const QList<Script>& scripts, const QString& label)
{
    return std::any_of(scripts.cbegin(), scripts.cend(), [&](const Script& s) { return s.label == label; });
}

Script newScript(const QString& label)
{
    return Script { nextSnowflakeId(), label, DateTime::now() };
}

QString scriptFilePath(const QString& scriptsDir, qint64 id)
{
    return scriptsDir % u'/' % QString::number(id) % u".js";
}

QCoro::Task<std::optional<QString>> readScriptText(QString scriptsDir, Script script)
{
    QFile file(scriptFilePath(scriptsDir, script.id));
    if (!file.exists())
        co_return std::nullopt;
    // A file that exists but cannot be opened is an error, so the caller does not mistake it for a
    // missing one.
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QString(u"cannot read " % file.fileName() % u": " % file.errorString()).toStdString());
    co_return QString::fromUtf8(file.readAll());
}

QCoro::Task<Script> saveScriptText(QString scriptsDir, Script script, QString text)
{
    writeTextFile(scriptFilePath(scriptsDir, script.id), text);
    // Set after the write, so that a write that throws yields no script with a new time.
    script.lastUpdateTime = DateTime::now();
    co_return script;
}

QCoro::Task<> deleteScriptFile(QString scriptsDir, qint64 id)
{
    QFile file(scriptFilePath(scriptsDir, id));
    if (file.exists() && !file.remove())
        throw FileError(QString(u"cannot delete " % file.fileName() % u": " % file.errorString()).toStdString());
    co_return;
}

} // namespace vantorel
