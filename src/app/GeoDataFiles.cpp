/*
 * Creates the home folder and fills in the geodata files it lacks. writeGeoDataFiles makes the
 * folder first, so that the optional access grant has something to act on, and waits for the grant
 * before copyMissing writes there. A standard exception from any of these steps ends as one log
 * line and a DataDirWriteException.
 */
#include "app/GeoDataFiles.h"

#include "common/AppPaths.h"
#include "common/DebugLogFile.h"
#include "core/DataDirWriteException.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace vantorel {

QStringList GeoDataFiles::fileNames()
{
    return {QStringLiteral("GEOIP.metadb"), QStringLiteral("GEOIP.dat"), QStringLiteral("GEOSITE.dat"),
        QStringLiteral("ASN.mmdb")};
}

void GeoDataFiles::copyMissing(const QString& homeDir, const QString& assetDir)
{
    // Files copied before a failure stay in place, so a repeated call goes on with those still
    // missing.
    for (const QString& name : fileNames()) {
        const QString target = QDir(homeDir).filePath(name);
        if (QFile::exists(target))
            continue;
        QFile asset(QDir(assetDir).filePath(name));
        if (!asset.open(QIODevice::ReadOnly))
            throw FileError("cannot read the asset " + asset.fileName().toStdString());
        const QByteArray bytes = asset.readAll();
        // Written whole and synced before the rename, so a crash never leaves half a file.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw FileError("cannot write " + target.toStdString() + ": " + file.errorString().toStdString());
    }
}

QCoro::Task<> GeoDataFiles::writeGeoDataFiles(QString homeDir, GrantAccess grant, QString assetDir, DebugLogFile* log)
{
    DebugLogFile& logFile = log ? *log : DebugLogFile::instance();
    QString cause;
    try {
        if (!QDir().mkpath(homeDir))
            throw FileError("cannot create the folder " + homeDir.toStdString());
        if (grant) {
            QCoro::Task<> granting = grant(homeDir);
            co_await granting;
        }
        copyMissing(homeDir, assetDir);
        co_return;
    } catch (const std::exception& error) {
        // Only the message is kept here. Success has already returned inside the try, so the lines
        // after this block run for failures alone.
        cause = QString::fromUtf8(error.what());
    }
    logFile.logError(QStringLiteral("[E-INIT-01] geo data write failed dir=") + homeDir, cause);
    throw DataDirWriteException(homeDir, cause);
}

} // namespace vantorel
