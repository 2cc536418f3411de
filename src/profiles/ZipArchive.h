#pragma once

#include "common/PluginLoader.h"
#include "profiles/ZipArchivePlugin.h"

#include <QString>

namespace vantorel {

// The zip plug-in, or why backups cannot be written or read.
using ZipArchiveLoad = PluginLoad<ZipArchivePlugin>;

QString zipArchivePluginFile();
// Loads the plug-in from the file once per process (later calls, from any
// thread, answer the same); a failure is one warning.
ZipArchiveLoad loadZipArchive(const QString& file = zipArchivePluginFile());
// The loaded plug-in; FileError when it could not be loaded.
const ZipArchivePlugin& zipArchiveOf(const ZipArchiveLoad& load);

} // namespace vantorel
