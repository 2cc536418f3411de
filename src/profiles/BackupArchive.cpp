/*
 * Builds a backup zip in two stages. The coroutine makes a private folder, has SQLite copy the
 * live database into it and hands the rest to a worker. There the configuration goes to a scratch
 * file, the profiles are decoded and deflated in parallel, and the entries are registered with one
 * zip writer. That writer is given paths, not bytes, so the source files must stay in place until
 * its close() returns; only then are the scratch files removed.
 */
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

// Being noreturn matters to ZipWriter::report, whose switch cases end in this call without a
// break: none of them can fall into the next one.
[[noreturn]] void fail(const QString& text)
{
    throw FileError(text.toStdString());
}

// One zip being written; discarded unless closed.
class ZipWriter {
public:
    ZipWriter(const ZipArchivePlugin& zip, const QString& path, const BackupTexts& texts)
        : m_path(path)
        , m_texts(texts)
    {
        std::string reason;
        // Paths cross into the library in the file system's own encoding, while entry names are
        // passed as UTF-8. A null result means failure, with the cause in reason.
        m_zip = zip.create(QFile::encodeName(path).toStdString(), reason);
        if (!m_zip)
            fail(texts.file.cannotCreate.arg(path, QString::fromStdString(reason)));
    }

    // The file's bytes are read when the archive is closed.
    void addFile(const QString& entry, const QString& source, qint64 mtime, mode_t mode)
    {
        report(
            entry, source, m_zip->addFile(entry.toStdString(), QFile::encodeName(source).toStdString(), mtime, mode));
    }

    // Bytes the library deflated beforehand, copied in unchanged at close.
    void addDeflated(const QString& entry, const QString& source, qint64 size, quint32 crc, qint64 mtime, mode_t mode)
    {
        report(entry, source,
            m_zip->addDeflated(
                entry.toStdString(), QFile::encodeName(source).toStdString(), std::uint64_t(size), crc, mtime, mode));
    }

    void close()
    {
        // An empty reason means success. The sources are read at this point, so a file that has
        // vanished since it was added can first show up here.
        const std::string reason = m_zip->close();
        if (!reason.empty())
            fail(m_texts.file.cannotWrite.arg(m_path, QString::fromStdString(reason)));
    }

private:
    // Turns the outcome of an add into an exception. A read failure names the source file on disk,
    // the other two name the entry inside the zip.
    void report(const QString& entry, const QString& source, const ZipWriting::Added& added)
    {
        const QString reason = QString::fromStdString(added.reason);
        switch (added.failure) {
        case ZipWriting::Added::Failure::none:
            return;
        case ZipWriting::Added::Failure::read:
            fail(m_texts.file.cannotRead.arg(source, reason));
        case ZipWriting::Added::Failure::add:
            fail(m_texts.cannotAddEntry.arg(entry, reason));
        case ZipWriting::Added::Failure::describe:
            fail(m_texts.cannotDescribeEntry.arg(entry, reason));
        }
    }

    QString m_path;
    // Held by reference, so the texts must outlive the writer.
    const BackupTexts& m_texts;
    std::unique_ptr<ZipWriting> m_zip;
};

// A regular file, not a link (nothing outside the folder is pulled in).
std::optional<struct stat> regularFile(const QString& path)
{
    struct stat info { };
    // lstat describes a link itself rather than its target, so a link fails S_ISREG even when it
    // points to a regular file. A missing path also gives none, which callers take as "leave it
    // out".
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return info;
}

QByteArray readAll(const QString& path, const FileTexts& texts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(texts.cannotRead.arg(path, file.errorString()));
    return file.readAll();
}

void writeAll(const QString& path, QByteArrayView bytes, const FileTexts& texts)
{
    QFile file(path);
    // The flush pushes Qt's buffer out while errors can still be reported; the destructor would
    // close the file without telling anyone that the disk was full.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size()
        || !file.flush())
        fail(texts.cannotWrite.arg(path, file.errorString()));
}

// A file only the user can read, made where nothing lies yet.
QString createPrivateFile(const QString& folder, const QString& name, const FileTexts& texts)
{
    // The name may contain folders, as "profiles/7.yaml.deflated" would, so the parent of the
    // joined path is made and not just the folder.
    const QString path = QDir(folder).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly makes the open fail if the path exists, so the owner-only permissions belong to a
    // file created here and never to one that was already there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        fail(texts.cannotCreate.arg(path, file.errorString()));
    return path;
}

// A profile entry made ready on a thread of its own: its plain text deflated
// into the scratch folder.
struct DeflatedProfile {
    QString entry;
    QString source;
    QString deflated;
    // Status of the original profile, not of the scratch file; its time and mode end up in the
    // zip.
    struct stat info;
    // Length of the plain text, not of the deflated file: 1000 bytes that deflate to 300 are
    // stored here as 1000.
    qint64 size = 0;
    quint32 crc = 0;
    // Set only if this profile failed; it is rethrown on the calling thread.
    std::exception_ptr failure;
};

// The plain text, so that any machine can read the entry; one that does not
// open with this machine's key goes in as it is.
void deflateProfile(
    const ZipArchivePlugin& library, DeflatedProfile& profile, const QByteArray& key, const FileTexts& texts)
{
    QByteArray bytes = readAll(profile.source, texts);
    try {
        // When decoding throws, the assignment does not happen, so bytes still holds what was read
        // from disk and is deflated in that form.
        bytes = DataCodec::decodeWithKey(bytes, key);
    } catch (const DataCodecError&) {
    }
    // The file is created before the library gets its path, so the plain text goes to a path
    // already limited to the user.
    createPrivateFile(QFileInfo(profile.deflated).absolutePath(), QFileInfo(profile.deflated).fileName(), texts);
    const std::string reason = library.deflate(
        bytes.constData(), bytes.size(), QFile::encodeName(profile.deflated).toStdString(), profile.crc);
    if (!reason.empty())
        fail(texts.cannotWrite.arg(profile.deflated, QString::fromStdString(reason)));
    profile.size = bytes.size();
}

// Decoding and deflating are most of a backup's work: several profiles at once,
// a few in memory at a time. The first failure in list order is the one thrown.
void deflateProfiles(const ZipArchivePlugin& library, std::vector<DeflatedProfile>& profiles, const QByteArray& key,
    const FileTexts& texts)
{
    QThreadPool pool;
    // With 16 cores the limit is 4, with 2 it is 2. The cap bounds memory, since each running
    // profile holds its whole text.
    pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 4));
    // Each call changes only its own element, so no lock is needed; the vector must not grow or
    // shrink while the map runs.
    QtConcurrent::blockingMap(&pool, profiles, [&library, &key, &texts](DeflatedProfile& profile) {
        try {
            deflateProfile(library, profile, key, texts);
        } catch (...) {
            // Caught per profile, so one failure does not stop the others and the error reported
            // does not depend on which thread finished first.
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
    const QString& scratchFolder, const BackupTexts& texts, const ZipArchiveLoad& zipLibrary)
{
    const ZipArchivePlugin& library = zipArchiveOf(zipLibrary);
    const QDir home(contents.homeDir);
    const std::optional<struct stat> database = regularFile(databaseCopy);
    if (!database)
        fail(texts.cannotReadDatabaseCopy.arg(databaseCopy));
    const QString configPath = createPrivateFile(scratchFolder, QStringLiteral("config.json"), texts.file);
    writeAll(configPath, json::dumpUtf8(contents.config), texts.file);

    ZipWriter zip(library, archivePath, texts);
    zip.addFile(QStringLiteral("database.sqlite"), databaseCopy, QDateTime::currentSecsSinceEpoch(), 0644);
    zip.addFile(QStringLiteral("config.json"), configPath, QDateTime::currentSecsSinceEpoch(), 0644);

    std::vector<DeflatedProfile> profiles;
    // Id 7 becomes entry "profiles/7.yaml", read from the same relative path under the home folder
    // and deflated to "profiles/7.yaml.deflated" in the scratch folder. An id without a regular
    // file is passed over.
    for (const qint64 id : contents.profileIds) {
        const QString name = QStringLiteral("profiles/%1.yaml").arg(id);
        const QString source = home.filePath(name);
        if (const std::optional<struct stat> info = regularFile(source))
            profiles.push_back(
                { name, source, QDir(scratchFolder).filePath(name + QStringLiteral(".deflated")), *info });
    }
    deflateProfiles(library, profiles, contents.key, texts.file);
    // Back on a single thread, the entries are added in list order, whatever order the deflating
    // finished in.
    for (const DeflatedProfile& profile : profiles)
        zip.addDeflated(
            profile.entry, profile.deflated, profile.size, profile.crc, profile.info.st_mtime, profile.info.st_mode);
    for (const qint64 id : contents.scriptIds) {
        const QString name = QStringLiteral("%1.js").arg(id);
        const QString source = home.filePath(QStringLiteral("scripts/") + name);
        if (const std::optional<struct stat> info = regularFile(source))
            zip.addFile(QStringLiteral("scripts/") + name, source, info->st_mtime, info->st_mode);
    }
    // Must come last: the writer discards the archive if it is destroyed before this, which is
    // also what happens when a step above throws.
    zip.close();
}

QCoro::Task<BackupArchive> buildBackupArchive(BackupContents contents, db::AppDatabase& database, QString tempParent)
{
    const BackupTexts texts = BackupTexts::current();
    auto archive = std::make_shared<PrivateTempFile>(
        tempParent.isEmpty() ? QDir::tempPath() : tempParent, texts.file, QStringLiteral("backup.zip"));
    const QString folder = archive->folderPath();
    // VACUUM INTO accepts an existing target only if it is empty. Making the empty file first
    // gives the copy its owner-only permissions.
    const QString copy = createPrivateFile(folder, QStringLiteral("database.sqlite"), texts.file);
    // VACUUM INTO reads one snapshot, so writes going on meanwhile never tear the copy.
    QFuture<void> copying = database.database().run(
        [copy](db::Connection& connection) { connection.execute(QStringLiteral("VACUUM INTO ?1"), { copy }); });
    co_await copying;

    const QString archivePath = archive->path();
    // Kept apart from the archive and the database copy, so the whole subfolder can be deleted
    // while the finished zip stays.
    const QString scratch = QDir(folder).filePath(QStringLiteral("plain"));
    // The scratch files go in the worker too, however it ends: removing a
    // hundred large files takes longer than a frame.
    QFuture<void> writing = runInBackground([contents = std::move(contents), copy, archivePath, scratch, texts] {
        const auto removeScratch = [&] {
            QFile::remove(copy);
            QDir(scratch).removeRecursively();
        };
        try {
            writeBackupArchive(contents, copy, archivePath, scratch, texts);
        } catch (...) {
            removeScratch();
            throw;
        }
        removeScratch();
    });
    // The worker holds only paths; the archive pointer in this coroutine keeps the folder alive
    // until the writing has ended. A failure in the worker is rethrown here.
    co_await writing;
    co_return BackupArchive { std::move(archive), archivePath };
}

} // namespace vantorel
