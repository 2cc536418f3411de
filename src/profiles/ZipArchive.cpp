#include "profiles/ZipArchive.h"

#include "common/AppPaths.h"

#include <QDebug>

namespace vantorel {

QString zipArchivePluginFile()
{
    return pluginFile(QStringLiteral("VantorelZipArchive"));
}

ZipArchiveLoad loadZipArchive(const QString& file)
{
    // qWarning, not the in-app log: backups load it on a worker thread.
    return loadPlugin<ZipArchivePlugin>(
        file, QStringLiteral("not the zip archive plug-in"), {}, [&file](const QString& error) {
            qWarning().noquote() << QStringLiteral("the zip archive library cannot be loaded (") + file
                    + QStringLiteral("): ") + error;
        });
}

const ZipArchivePlugin& zipArchiveOf(const ZipArchiveLoad& load)
{
    if (!load.plugin)
        throw FileError(
            QString(QStringLiteral("the zip archive library cannot be loaded: ") + load.error).toStdString());
    return *load.plugin;
}

} // namespace vantorel
