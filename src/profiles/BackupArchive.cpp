#include "profiles/BackupArchive.h"

#include "common/AppPaths.h"
#include "common/BackgroundTask.h"
#include "common/Formatting.h"
#include "core/DataCodec.h"
#include "core/DataCodecError.h"
#include "profiles/ZipArchive.h"
#include "store/db/AppDatabase.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <exception>
#include <vector>

#include <sys/stat.h>

namespace vantorel {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw FileError(text.toStdString());
}

// One zip being written; discarded unless closed.
class ZipWriter {
public:
    ZipWriter(const ZipArchivePlugin& zip, const QString& path)
        : m_path(path)
    {
        std::string reason;
        m_zip = zip.create(QFile::encodeName(path).toStdString(), reason);
        if (!m_zip)
            fail(QStringLiteral("Cannot create the archive ") + path + QStringLiteral(": ")
                + QString::fromStdString(reason));
    }

    // The file's bytes are read when the archive is closed.
    void addFile(const QString& entry, const QString& source, qint64 mtime, mode_t mode)
    {
        report(entry, source, m_zip->addFile(entry.toStdString(), QFile::encodeName(source).toStdString(), mtime, mode));
    }

    // Bytes the library deflated beforehand, copied in unchanged at close.
    void addDeflated(const QString& entry, const QString& source, qint64 size, quint32 crc, qint64 mtime, mode_t mode)
    {
        report(entry, source,
            m_zip->addDeflated(entry.toStdString(), QFile::encodeName(source).toStdString(), std::uint64_t(size), crc,
                mtime, mode));
    }

    void close()
    {
        const std::string reason = m_zip->close();
        if (!reason.empty())
            fail(QStringLiteral("Cannot write the archive ") + m_path + QStringLiteral(": ")
                + QString::fromStdString(reason));
    }

private:
    static void report(const QString& entry, const QString& source, const ZipWriting::Added& added)
    {
        const QString reason = QString::fromStdString(added.reason);
        switch (added.failure) {
        case ZipWriting::Added::Failure::none:
            return;
        case ZipWriting::Added::Failure::read:
            fail(QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + reason);
        case ZipWriting::Added::Failure::add:
            fail(QStringLiteral("Cannot add ") + entry + QStringLiteral(": ") + reason);
        case ZipWriting::Added::Failure::describe:
            fail(QStringLiteral("Cannot describe ") + entry + QStringLiteral(": ") + reason);
        }
    }

    QString m_path;
    std::unique_ptr<ZipWriting> m_zip;
};

// A regular file, not a link (nothing outside the folder is pulled in).
std::optional<struct stat> regularFile(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return info;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
    return file.readAll();
}

void writeAll(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size()
        || !file.flush())
        fail(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString());
}

// A file only the user can read, made where nothing lies yet.
QString createPrivateFile(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        fail(QStringLiteral("Cannot create ") + path + QStringLiteral(": ") + file.errorString());
    return path;
}

// A profile entry made ready on a thread of its own: its plain text deflated
// into the scratch folder.
struct DeflatedProfile {
    QString entry;
    QString source;
    QString deflated;
    struct stat info;
    qint64 size = 0;
    quint32 crc = 0;
    std::exception_ptr failure;
};

// The plain text, so that any machine can read the entry; one that does not
// open with this machine's key goes in as it is.
void deflateProfile(const ZipArchivePlugin& library, DeflatedProfile& profile, const QByteArray& key)
{
    QByteArray bytes = readAll(profile.source);
    try {
        bytes = DataCodec::decodeWithKey(bytes, key);
    } catch (const DataCodecError&) {
    }
    createPrivateFile(QFileInfo(profile.deflated).absolutePath(), QFileInfo(profile.deflated).fileName());
    const std::string reason
        = library.deflate(bytes.constData(), bytes.size(), QFile::encodeName(profile.deflated).toStdString(), profile.crc);
    if (!reason.empty())
        fail(QStringLiteral("Cannot write ") + profile.deflated + QStringLiteral(": ") + QString::fromStdString(reason));
    profile.size = bytes.size();
}

// Decoding and deflating are most of a backup's work: several profiles at once,
// a few in memory at a time. The first failure in list order is the one thrown.
void deflateProfiles(const ZipArchivePlugin& library, std::vector<DeflatedProfile>& profiles, const QByteArray& key)
{
    QThreadPool pool;
    pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
    QtConcurrent::blockingMap(&pool, profiles, [&library, &key](DeflatedProfile& profile) {
        try {
            deflateProfile(library, profile, key);
        } catch (...) {
            profile.failure = std::current_exception();
        }
    });
    for (const DeflatedProfile& profile : profiles)
        if (profile.failure)
            std::rethrow_exception(profile.failure);
}

} // namespace

QString backupFileName(const QDateTime& now)
{
    return QStringLiteral("Vantorel_backup_") + formatDateStamp(now) + QStringLiteral(".zip");
}

void writeBackupArchive(const BackupContents& contents, const QString& databaseCopy, const QString& archivePath,
    const QString& scratchFolder, const ZipArchiveLoad& zipLibrary)
{
    const ZipArchivePlugin& library = zipArchiveOf(zipLibrary);
    const QDir home(contents.homeDir);
    const std::optional<struct stat> database = regularFile(databaseCopy);
    if (!database)
        fail(QStringLiteral("Cannot read the database copy ") + databaseCopy);
    const QString configPath = createPrivateFile(scratchFolder, QStringLiteral("config.json"));
    writeAll(configPath, json::dumpUtf8(contents.config));

    ZipWriter zip(library, archivePath);
    zip.addFile(QStringLiteral("database.sqlite"), databaseCopy, QDateTime::currentSecsSinceEpoch(), 0644);
    zip.addFile(QStringLiteral("config.json"), configPath, QDateTime::currentSecsSinceEpoch(), 0644);

    std::vector<DeflatedProfile> profiles;
    for (const qint64 id : contents.profileIds) {
        const QString name = QStringLiteral("profiles/%1.yaml").arg(id);
        const QString source = home.filePath(name);
        if (const std::optional<struct stat> info = regularFile(source))
            profiles.push_back({ name, source, QDir(scratchFolder).filePath(name + QStringLiteral(".deflated")), *info });
    }
    deflateProfiles(library, profiles, contents.key);
    for (const DeflatedProfile& profile : profiles)
        zip.addDeflated(profile.entry, profile.deflated, profile.size, profile.crc, profile.info.st_mtime,
            profile.info.st_mode);
    for (const qint64 id : contents.scriptIds) {
        const QString name = QStringLiteral("%1.js").arg(id);
        const QString source = home.filePath(QStringLiteral("scripts/") + name);
        if (const std::optional<struct stat> info = regularFile(source))
            zip.addFile(QStringLiteral("scripts/") + name, source, info->st_mtime, info->st_mode);
    }
    zip.close();
}

QCoro::Task<BackupArchive> buildBackupArchive(BackupContents contents, db::AppDatabase& database, QString tempParent)
{
    auto archive = std::make_shared<PrivateTempFile>(
        tempParent.isEmpty() ? QDir::tempPath() : tempParent, QStringLiteral("backup.zip"));
    const QString folder = archive->folderPath();
    const QString copy = createPrivateFile(folder, QStringLiteral("database.sqlite"));
    // VACUUM INTO reads one snapshot, so writes going on meanwhile never tear the copy.
    QFuture<void> copying = database.database().run(
        [copy](db::Connection& connection) { connection.execute(QStringLiteral("VACUUM INTO ?1"), { copy }); });
    co_await copying;

    const QString archivePath = archive->path();
    const QString scratch = QDir(folder).filePath(QStringLiteral("plain"));
    // The scratch files go in the worker too, however it ends: removing a
    // hundred large files takes longer than a frame.
    QFuture<void> writing = runInBackground([contents = std::move(contents), copy, archivePath, scratch] {
        const auto removeScratch = [&] {
            QFile::remove(copy);
            QDir(scratch).removeRecursively();
        };
        try {
            writeBackupArchive(contents, copy, archivePath, scratch);
        } catch (...) {
            removeScratch();
            throw;
        }
        removeScratch();
    });
    co_await writing;
    co_return BackupArchive { std::move(archive), archivePath };
}

} // namespace vantorel
