/*
 * Derives the app's file locations from a home folder, a temporary folder and an optional
 * downloads folder, and shares one instance built from the platform's locations on first use. Most
 * getters only join strings and leave the disk alone; the logs getter also creates its folder, and
 * the text writer creates its target's parent. Both report failure by throwing FileError.
 */
#include "common/AppPaths.h"

#include "common/AppVersion.h"
#include "common/Identifiers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringBuilder>

#include <mutex>

namespace vantorel {

namespace {
std::mutex g_instanceMutex;
std::unique_ptr<AppPaths> g_instance;

AppPaths fromPlatform()
{
    // The generic location is the application-support folder on macOS and the XDG
    // data folder on Linux; neither depends on how the binary happens to be named.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With an empty base the home folder would resolve against the working directory, so the usual
    // XDG default under the user's home takes its place.
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    const QString home = QDir(base).filePath(productName());
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return AppPaths(home, QDir::tempPath(), downloads.isEmpty() ? std::nullopt : std::optional<QString>(downloads));
}
} // namespace

AppPaths::AppPaths(QString home, QString temporary, std::optional<QString> downloads)
    : m_home(std::move(home))
    , m_temporary(std::move(temporary))
    , m_downloads(std::move(downloads))
{
}

// The lock covers only the lookup and first creation. A caller must not keep the reference across
// resetInstance, which destroys the object behind it.
AppPaths& AppPaths::instance()
{
    const std::lock_guard lock(g_instanceMutex);
    if (!g_instance)
        g_instance = std::make_unique<AppPaths>(fromPlatform());
    return *g_instance;
}

// Passing null drops the current instance, and the next instance() call builds a new one from the
// platform.
void AppPaths::resetInstance(std::unique_ptr<AppPaths> paths)
{
    const std::lock_guard lock(g_instanceMutex);
    g_instance = std::move(paths);
}

QString AppPaths::join(const QString& parent, const QString& name)
{
    return QDir(parent).filePath(name);
}

QString AppPaths::getLogsDirPath() const
{
    const QString path = join(m_home, QStringLiteral("logs"));
    // mkpath also succeeds when the folder already exists, so repeated calls are fine.
    if (!QDir().mkpath(path))
        throw FileError("cannot create the folder " + path.toStdString());
    return path;
}

QString AppPaths::getConfigFilePath() const
{
    return join(m_home, QStringLiteral("config.yaml"));
}
QString AppPaths::getProfilesDirPath() const
{
    return join(m_home, QStringLiteral("profiles"));
}
QString AppPaths::profileFilePath(const QString& profileId) const
{
    return join(getProfilesDirPath(), profileId + u".yaml");
}
QString AppPaths::getProvidersDirPath() const
{
    return join(getProfilesDirPath(), QStringLiteral("providers"));
}
QString AppPaths::providerDirPath(const QString& providerFolderName) const
{
    return join(getProvidersDirPath(), providerFolderName);
}
QString AppPaths::scriptsDirPath() const
{
    return join(m_home, QStringLiteral("scripts"));
}
QString AppPaths::databaseFilePath() const
{
    return join(m_home, QStringLiteral("database.sqlite"));
}
QString AppPaths::getPreferencesFilePath() const
{
    return join(m_home, QStringLiteral("preferences.json"));
}
QString AppPaths::getBackupFilePath() const
{
    return join(m_home, QStringLiteral("backup.zip"));
}
QString AppPaths::getRestoreDirPath() const
{
    return join(m_home, QStringLiteral("restore"));
}
QString AppPaths::getTempFilePath() const
{
    // A new name on each call, so callers must keep the result to reach the same file again;
    // nothing is created here.
    return join(m_temporary, u"temp" % generateUniqueId());
}
QString AppPaths::identifierMarkFilePath() const
{
    return join(m_home, QStringLiteral("identifier.mark"));
}

QString sanitizeFileName(const QString& name)
{
    // The trailing plus folds a run of matches into one underscore: "a: b/c" becomes "a_b_c".
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\s]+)"));
    QString result = name;
    return result.replace(unsafe, QStringLiteral("_"));
}

QString writeTextFile(const QString& path, const QString& text)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileError("cannot create the folder " + folder.toStdString());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous content in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    const QByteArray bytes = text.toUtf8();
    // A short write skips the commit, and the destructor then discards the partial file.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    return path;
}

} // namespace vantorel
