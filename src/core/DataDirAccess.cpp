/*
 * Gives the current user an inheritable access entry on a data folder and its direct subfolders by
 * running chmod once per folder. It is best effort: failed commands are logged or passed over, not
 * reported to the caller.
 */
#include "core/DataDirAccess.h"

#include "common/CommandRunner.h"
#include "common/DebugLogFile.h"

#include <QCoroFuture>
#include <QDir>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace vantorel {

QString DataDirAccess::currentUserName()
{
    // The effective user counts, since file access is checked against it.
    const passwd* entry = ::getpwuid(::geteuid());
    if (!entry || !entry->pw_name)
        return {};
    return QString::fromLocal8Bit(entry->pw_name);
}

QCoro::Task<> DataDirAccess::grantDataDirAccess(QString folder, DebugLogFile* log)
{
    DebugLogFile& debugLog = log ? *log : DebugLogFile::instance();
    const QString user = currentUserName();
    if (user.isEmpty())
        co_return;

    QStringList paths { folder };
    const QDir dir(folder);
    // One level only, and without symbolic links, so the entry is not put on folders they point
    // to.
    const QStringList children
        = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString& child : children)
        paths.append(dir.filePath(child));

    const QString entry
        = u"user:"_s + user + u" allow list,search,add_file,add_subdirectory,delete,delete_child,file_inherit,directory_inherit"_s;
    for (const QString& path : std::as_const(paths)) {
        const QStringList arguments { u"+a"_s, entry, path };
        const CommandResult result = co_await CommandRunner::run(u"chmod"_s, arguments, kCommandTimeLimit);
        // Ends the whole run, so that a hanging chmod costs one time limit and not one per folder.
        if (!result.started || result.timedOut) {
            debugLog.logWarning(
                u"[system] chmod +a failed: "_s + (result.timedOut ? u"timed out"_s : result.error));
            co_return;
        }
        if (result.exitCode == 0 && !result.crashed)
            continue;
        const QString error = result.standardError.trimmed();
        // Passed over without a log line; the remaining folders are still tried.
        if (error.contains(u"Operation not permitted"_s))
            continue;
        debugLog.logWarning(u"[system] chmod +a on "_s + path + u" exited with "_s + QString::number(result.exitCode)
            + u": "_s + error);
    }
}

} // namespace vantorel
