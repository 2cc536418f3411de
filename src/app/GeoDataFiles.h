#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantorel {

class DebugLogFile;

// The core's four geodata files in the home folder, copied from the app's
// assets when missing. A file that exists is never rewritten.
class GeoDataFiles final {
public:
    // In the order they are written.
    static QStringList fileNames();
    // Where the shipped copies are: the resource folder "assets/data".
    static QString defaultAssetDir() { return QStringLiteral(":/assets/data"); }

    using GrantAccess = std::function<QCoro::Task<>(QString folder)>;

    // Throws DataDirWriteException (after an "[E-INIT-01]" line) when the home
    // folder or a file in it cannot be written. grant: the access-list grant of
    // the home folder (never fails); empty: none.
    static QCoro::Task<> writeGeoDataFiles(QString homeDir, GrantAccess grant, QString assetDir = defaultAssetDir(),
        DebugLogFile* log = nullptr);

private:
    static void copyMissing(const QString& homeDir, const QString& assetDir);
};

} // namespace vantorel
