/*
 * Locates and loads the zip plug-in; the load result carries either the plug-in or the failure
 * text, which zipArchiveOf() throws once the plug-in is needed.
 */
#include "profiles/ZipArchive.h"

#include "common/AppPaths.h"

namespace vantorel {

QString zipArchivePluginFile()
{
    return pluginFile(QStringLiteral("VantorelZipArchive"));
}

ZipArchiveLoad loadZipArchive(const QString& file)
{
    return loadPlugin<ZipArchivePlugin>(
        file, QStringLiteral("the zip archive library"), QStringLiteral("not the zip archive plug-in"));
}

const ZipArchivePlugin& zipArchiveOf(const ZipArchiveLoad& load)
{
    if (!load.plugin)
        throw FileError(load.failure.toStdString());
    return *load.plugin;
}

} // namespace vantorel
