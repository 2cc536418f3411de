/*
 * Builds plug-in paths from the program's folder and loads plug-ins through a process-wide table.
 * loadPluginOnce returns a known outcome at once; otherwise it loads the file, checks the instance
 * with the caller's `problem` and stores the result. Failures are stored too, so a failed load is
 * not tried again.
 */
#include "common/PluginLoader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QHash>
#include <QPluginLoader>
#include <QThread>

#include <mutex>

namespace vantorel {

QString pluginFile(const QString& name)
{
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(VANTOREL_PLUGIN_FROM_PROGRAM).arg(name)));
}

QString pluginProgramFile(const QString& name)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(VANTOREL_PLUGIN_DIR_FROM_PROGRAM) + u'/' + name));
}

PluginWarning warnCannotLoad(const QString& what, const QString& file)
{
    return [what, file](const QString& error) {
        qWarning().noquote() << what + QStringLiteral(" cannot be loaded (") + file + QStringLiteral("): ") + error;
    };
}

PluginLoad<QObject> loadPluginOnce(
    const QString& file, const char* iid, const PluginProblem& problem, const PluginWarning& warn)
{
    static std::mutex mutex;
    static QHash<QString, PluginLoad<QObject>> loads;
    // The same file asked for under another interface is an entry of its own, with its own check
    // and warning.
    const QString key = QLatin1String(iid) + u'\n' + file;
    // Held while loading: a second caller waits for the first one's answer.
    const std::lock_guard lock(mutex);
    if (const auto known = loads.constFind(key); known != loads.cend())
        return *known;
    PluginLoad<QObject> load;
    // Destroying the loader at the end of this call does not unload the library, so the stored
    // instance stays usable.
    QPluginLoader loader(file);
    load.plugin = loader.instance();
    // `problem` and `warn` run with the mutex held, so neither may call loadPluginOnce: std::mutex
    // is not recursive.
    load.error = load.plugin ? problem(load.plugin) : loader.errorString();
    if (!load.error.isEmpty()) {
        load.plugin = nullptr;
        warn(load.error);
    } else if (const QCoreApplication* app = QCoreApplication::instance();
               app && load.plugin->thread() != app->thread()) {
        // Made on a worker thread that may end; the instance outlives it.
        load.plugin->moveToThread(app->thread());
    }
    loads.insert(key, load);
    return load;
}

} // namespace vantorel
