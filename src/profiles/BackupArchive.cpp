#include "profiles/BackupArchive.h"

#include "common/AppPaths.h"
#include "common/BackgroundTask.h"
#include "common/Formatting.h"
#include "core/DataCodec.h"
#include "core/DataCodecError.h"
#include "store/db/AppDatabase.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

namespace vantorel {

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw FileError(text.toStdString());
}

// One zip being written; discarded unless closed.
class ZipWriter {
public:
    explicit ZipWriter(const QString& path)
        : m_path(path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!m_zip) {
            zip_error_t reason;
            zip_error_init_with_code(&reason, error);
            const QString text = QString::fromUtf8(zip_error_strerror(&reason));
            zip_error_fini(&reason);
            fail(QStringLiteral("Cannot create the archive ") + path + QStringLiteral(": ") + text);
        }
    }
    ~ZipWriter()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // The file's bytes are read when the archive is closed.
    void addFile(const QString& entry, const QString& source, qint64 mtime, mode_t mode)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* data = zip_source_file_create(QFile::encodeName(source).constData(), 0, -1, &error);
        if (!data) {
            const QString text = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            fail(QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + text);
        }
        const zip_int64_t index = zip_file_add(m_zip, entry.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            fail(QStringLiteral("Cannot add ") + entry + QStringLiteral(": ") + lastError());
        }
        const zip_uint32_t attributes = zip_uint32_t(S_IFREG | (mode & 07777)) << 16;
        if (zip_file_set_mtime(m_zip, zip_uint64_t(index), time_t(mtime), 0) < 0
            || zip_file_set_external_attributes(m_zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) < 0)
            fail(QStringLiteral("Cannot describe ") + entry + QStringLiteral(": ") + lastError());
        // The zip's own time counts in steps of two seconds; the extended
        // timestamp keeps the whole seconds for readers that know it.
        const auto seconds = quint32(mtime);
        const zip_uint8_t stamp[5] = { 1, zip_uint8_t(seconds), zip_uint8_t(seconds >> 8), zip_uint8_t(seconds >> 16),
            zip_uint8_t(seconds >> 24) };
        if (zip_file_extra_field_set(m_zip, zip_uint64_t(index), 0x5455, ZIP_EXTRA_FIELD_NEW, stamp, sizeof stamp,
                ZIP_FL_LOCAL | ZIP_FL_CENTRAL)
            < 0)
            fail(QStringLiteral("Cannot describe ") + entry + QStringLiteral(": ") + lastError());
    }

    void close()
    {
        if (zip_close(m_zip) < 0)
            fail(QStringLiteral("Cannot write the archive ") + m_path + QStringLiteral(": ") + lastError());
        m_zip = nullptr;
    }

private:
    QString lastError() const { return QString::fromUtf8(zip_strerror(m_zip)); }

    QString m_path;
    zip_t* m_zip = nullptr;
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

} // namespace

QString backupFileName(const QDateTime& now)
{
    return QStringLiteral("Vantorel_backup_") + formatDateStamp(now) + QStringLiteral(".zip");
}

void writeBackupArchive(const BackupContents& contents, const QString& databaseCopy, const QString& archivePath,
    const QString& scratchFolder)
{
    const QDir home(contents.homeDir);
    const std::optional<struct stat> database = regularFile(databaseCopy);
    if (!database)
        fail(QStringLiteral("Cannot read the database copy ") + databaseCopy);
    const QString configPath = createPrivateFile(scratchFolder, QStringLiteral("config.json"));
    writeAll(configPath, json::dumpUtf8(contents.config));

    ZipWriter zip(archivePath);
    zip.addFile(QStringLiteral("database.sqlite"), databaseCopy, QDateTime::currentSecsSinceEpoch(), 0644);
    zip.addFile(QStringLiteral("config.json"), configPath, QDateTime::currentSecsSinceEpoch(), 0644);

    for (const qint64 id : contents.profileIds) {
        const QString name = QStringLiteral("%1.yaml").arg(id);
        const QString source = home.filePath(QStringLiteral("profiles/") + name);
        const std::optional<struct stat> info = regularFile(source);
        if (!info)
            continue;
        // The plain text, so that any machine can read the entry; one that
        // does not open with this machine's key goes in as it is.
        QByteArray bytes = readAll(source);
        try {
            bytes = DataCodec::decodeWithKey(bytes, contents.key);
        } catch (const DataCodecError&) {
        }
        const QString plain = createPrivateFile(scratchFolder, QStringLiteral("profiles/") + name);
        writeAll(plain, bytes);
        bytes.clear();
        zip.addFile(QStringLiteral("profiles/") + name, plain, info->st_mtime, info->st_mode);
    }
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
    QFuture<void> writing = runInBackground([contents = std::move(contents), copy, archivePath, scratch] {
        writeBackupArchive(contents, copy, archivePath, scratch);
    });
    co_await writing;
    QFile::remove(copy);
    QDir(scratch).removeRecursively();
    co_return BackupArchive { std::move(archive), archivePath };
}

} // namespace vantorel
