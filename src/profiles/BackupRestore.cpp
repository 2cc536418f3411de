/*
 * Reads a backup zip into a staging folder and returns the rows, the configuration and a list of
 * file moves, without writing to the home folder itself. The entries are unpacked first, under
 * limits on their number and total size. The configuration's version then decides between
 * migrating an older layout and reading the packed database. Last, profiles are encoded again with
 * this machine's key, while scripts are listed where they lie. RestoreError stands for an unusable
 * archive, FileError for trouble with local files.
 */
#include "profiles/BackupRestore.h"

#include "common/AppPaths.h"
#include "core/DataCodec.h"
#include "core/DataCodecError.h"
#include "profiles/LegacyMigration.h"
#include "profiles/ZipArchive.h"
#include "store/db/AppDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

namespace {

// Size of the buffer through which entries are copied, so memory use does not grow with the size
// of an entry.
constexpr qint64 kChunk = 64 * 1024;

// Removes whatever lies at the path (a link itself, not what it points to).
void removePath(const QString& path)
{
    // The link test comes before isDir() because isDir() follows links: a link to a folder would
    // otherwise have the contents of that folder deleted.
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

void makeFreshFolder(const QString& path, const BackupTexts& texts)
{
    removePath(path);
    // The removal reports nothing, so its success is checked here; whatever is still at the path
    // would otherwise mix with the new contents.
    if (QFileInfo::exists(path) || !QDir().mkpath(path))
        throw FileError(texts.file.cannotMakeFolder.arg(path).toStdString());
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class ZipReader {
public:
    ZipReader(const ZipArchivePlugin& library, const QString& path, const BackupTexts& texts)
        : m_texts(texts)
        , m_zip(library.open(QFile::encodeName(path).toStdString()))
    {
        if (!m_zip)
            throw RestoreError(texts.invalidBackupFile.toStdString());
    }

    void unpack(const QString& folder, const UnpackLimits& limits)
    {
        // A negative count is treated as a damaged archive. Entries that are skipped later still
        // count towards maxEntries.
        const std::int64_t count = m_zip->entryCount();
        if (count < 0)
            throw RestoreError(m_texts.invalidBackupFile.toStdString());
        if (count > limits.maxEntries)
            throw RestoreError(m_texts.backupTooLarge.toStdString());
        // The trailing slash matters to the prefix test below: without it, a sibling such as
        // "unpacked2" would pass as lying inside "unpacked".
        const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
        // Running total over all entries, so maxBytes limits the whole archive and not each file.
        qint64 written = 0;
        for (std::int64_t index = 0; index < count; ++index) {
            const std::optional<std::string> raw = m_zip->entryName(index);
            if (!raw)
                continue;
            const QString name = QString::fromStdString(*raw);
            if (name.endsWith(QLatin1Char('/')) || !m_zip->isPlainFile(index))
                continue;
            const std::optional<QString> relative = normalisedEntryName(name);
            if (!relative)
                continue;
            // A second check on the final path, after normalisedEntryName has already refused
            // names that climb out.
            const QString target = QDir::cleanPath(root + *relative);
            if (!target.startsWith(root))
                continue;
            written = extract(index, target, written, limits);
        }
    }

private:
    qint64 extract(std::int64_t index, const QString& target, qint64 written, const UnpackLimits& limits)
    {
        // A name that collides with a folder or file made by an earlier entry is skipped.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return written;
        // O_NOFOLLOW refuses a link as the last part of the path. O_TRUNC lets a repeated entry
        // name replace the earlier file, though the bytes of both count towards the limit.
        const int fd = ::open(
            QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return written;
        // The descriptor is already open here and has no owner object, so each way out has to
        // close it by hand.
        const std::unique_ptr<ZipEntryReading> file = m_zip->openEntry(index);
        if (!file) {
            ::close(fd);
            throw RestoreError(m_texts.invalidBackupFile.toStdString());
        }
        QByteArray buffer(kChunk, Qt::Uninitialized);
        bool failed = false;
        bool tooLarge = false;
        for (;;) {
            const std::int64_t got = file->read(buffer.data(), buffer.size());
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            // Counted before writing, so the chunk that passes the limit never reaches the disk.
            // With a limit of 100000 and full 65536-byte reads, the second makes 131072 and stops
            // the loop; a total of exactly 100000 is accepted.
            written += got;
            if (written > limits.maxBytes) {
                tooLarge = true;
                break;
            }
            for (std::int64_t done = 0; done < got;) {
                // write may take only part of the data: if 40000 of 65536 bytes go out, the next
                // round starts at 40000 with 25536 left. An interrupted call is simply repeated.
                const ssize_t n = ::write(fd, buffer.constData() + done, size_t(got - done));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    // A write that returns 0 sets no errno, so it is reported as a full disk; this
                    // also keeps the loop from spinning forever.
                    const QString reason = qt_error_string(n < 0 ? errno : ENOSPC);
                    ::close(fd);
                    throw FileError(m_texts.file.cannotWrite.arg(target, reason).toStdString());
                }
                done += n;
            }
        }
        ::close(fd);
        // Closing the entry can report a failure that the reads did not, so its result counts as
        // well.
        if (!file->close())
            failed = true;
        // Tested before failed, because an entry abandoned halfway may also fail to close, and the
        // size is the real cause.
        if (tooLarge)
            throw RestoreError(m_texts.backupTooLarge.toStdString());
        if (failed)
            throw RestoreError(m_texts.invalidBackupFile.toStdString());
        return written;
    }

    const BackupTexts& m_texts;
    std::unique_ptr<ZipReading> m_zip;
};

std::optional<QByteArray> readRegularFile(const QString& path, const BackupTexts& texts)
{
    struct stat info { };
    // None means that there is no regular file at the path; a file that exists but cannot be
    // opened throws instead.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(texts.file.cannotRead.arg(path, file.errorString()).toStdString());
    return file.readAll();
}

std::optional<Json> readConfig(const QString& path, const BackupTexts& texts)
{
    const std::optional<QByteArray> bytes = readRegularFile(path, texts);
    if (!bytes)
        throw RestoreError(texts.invalidBackupFile.toStdString());
    Json json;
    try {
        json = json::parse(*bytes);
    } catch (const JsonError&) {
        throw RestoreError(texts.invalidBackupFile.toStdString());
    }
    // A literal null is allowed and gives none, unlike a missing file, broken JSON or another
    // non-object value, which all make the backup invalid.
    if (json.is_null())
        return std::nullopt;
    if (!json.is_object())
        throw RestoreError(texts.invalidBackupFile.toStdString());
    return json;
}

// Absent, null and 0 are the older layout; anything else the current one.
bool isLegacyVersion(const std::optional<Json>& config)
{
    if (!config)
        return true;
    const auto it = config->find("version");
    if (it == config->end() || it->is_null())
        return true;
    // Compared as a double, so 0 and 0.0 both count as the older layout. A version of 1 or the
    // string "0" does not.
    return it->is_number() && it->get<double>() == 0;
}

template <class T> T resultOf(QFuture<T> future)
{
    // Blocks the calling thread, so this belongs on a worker. An exception stored in the future is
    // rethrown here.
    future.waitForFinished();
    return future.result();
}

MigrationData readDatabase(const QString& path, std::optional<Json> config)
{
    MigrationData data;
    // Without a configuration the map stays empty and only the rows are filled in.
    if (config)
        data.configMap = fromJson<OrderedMap<QString, AnyValue>>(*config);
    std::unique_ptr<db::AppDatabase> database = db::AppDatabase::openBackup(path);
    // The four queries are all started before the first wait.
    QFuture<QList<Profile>> profiles = database->profilesDao().selectProfilesOrdered().get();
    QFuture<QList<Script>> scripts = database->scriptsDao().selectAllScripts().get();
    QFuture<QList<Rule>> rules = database->rulesDao().allRuleRows().get();
    QFuture<QList<ProfileRuleLink>> links = database->rulesDao().allLinks().get();
    std::exception_ptr failure;
    try {
        data.profiles = resultOf(profiles);
        data.scripts = resultOf(scripts);
        data.rules = resultOf(rules);
        data.links = resultOf(links);
    } catch (...) {
        // Kept for later so that the database is closed before the error leaves this function.
        failure = std::current_exception();
    }
    try {
        database->close().waitForFinished();
    } catch (const db::DatabaseError&) {
        // A database that never opened fails its closing too; the reads said why.
        if (!failure)
            throw;
    }
    if (failure)
        std::rethrow_exception(failure);
    return data;
}

} // namespace

// Gives a relative path with "/" separators, or none for a name that is absolute, climbs above its
// start or comes out empty. For example, "a\..\b/./c" gives "b/c", while "../x" and "a/.." give
// none.
std::optional<QString> normalisedEntryName(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QStringList kept;
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            // Nothing is left to step back from, so the name would leave the folder. It is refused
            // rather than trimmed, even if later segments lead back in.
            if (kept.isEmpty())
                return std::nullopt;
            kept.removeLast();
            continue;
        }
        kept.append(segment);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QLatin1Char('/'));
}

StagedRestore readBackupArchive(const QString& zipPath, const QString& restoreDir, const QString& homeDir,
    const QByteArray& key, const BackupTexts& texts, const UnpackLimits& limits, const ZipArchiveLoad& zipLibrary)
{
    // The library is obtained before the restore folder is cleared, so a failure to load it leaves
    // the old contents alone.
    const ZipArchivePlugin& library = zipArchiveOf(zipLibrary);
    makeFreshFolder(restoreDir, texts);
    const QDir restore(restoreDir);
    const QString unpacked = restore.filePath(QStringLiteral("unpacked"));
    const QString staged = restore.filePath(QStringLiteral("staged"));
    QDir().mkpath(unpacked);
    QDir().mkpath(staged);
    {
        // The inner scope closes the archive before the unpacked files are read.
        ZipReader zip(library, zipPath, texts);
        zip.unpack(unpacked, limits);
    }

    const std::optional<Json> config = readConfig(QDir(unpacked).filePath(QStringLiteral("config.json")), texts);
    StagedRestore result;
    QString filesDir = unpacked;
    // A null configuration also counts as legacy but has nothing to migrate, so it takes the other
    // branch, where a packed database is still read.
    if (isLegacyVersion(config) && config) {
        // The older layout's files are placed under their new ids beside the archive's.
        filesDir = restore.filePath(QStringLiteral("legacy"));
        result.data = migrateLegacyBackup(*config, unpacked, filesDir, texts.file);
    } else {
        const QString database = QDir(unpacked).filePath(QStringLiteral("database.sqlite"));
        // A current backup without a database still restores its configuration, with no profiles,
        // scripts or rules.
        if (QFileInfo(database).isFile()) {
            result.data = readDatabase(database, config);
        } else if (config) {
            result.data.configMap = fromJson<OrderedMap<QString, AnyValue>>(*config);
        }
    }

    const QDir from(filesDir);
    const QDir home(homeDir);
    for (const Profile& profile : std::as_const(result.data.profiles)) {
        const QString name = QStringLiteral("profiles/%1.yaml").arg(profile.id);
        std::optional<QByteArray> bytes = readRegularFile(from.filePath(name), texts);
        // The profile's row stays in the result even though no file will be placed for it.
        if (!bytes)
            continue;
        if (DataCodec::isEncoded(*bytes)) {
            // An entry of an older backup, encoded with the key of the machine that made it.
            try {
                *bytes = DataCodec::decodeWithKey(*bytes, key);
            } catch (const DataCodecError&) {
                // The row is listed for the caller and no file is staged, so one profile with a
                // foreign key does not stop the restore.
                result.unreadableProfiles.append(profile);
                continue;
            }
        }
        const QString target = QDir(staged).filePath(name);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        // Plain entries and those just decoded are treated alike from here: both are stored with
        // this machine's key.
        const QByteArray encoded = DataCodec::encodeWithKey(*bytes, key);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(encoded) != encoded.size())
            throw FileError(texts.file.cannotWrite.arg(target, out.errorString()).toStdString());
        // A pair of staged path and final path. The first lies inside restoreDir, so that folder
        // must remain until the caller has placed the files.
        result.files.append({ target, home.filePath(name) });
    }
    for (const Script& script : std::as_const(result.data.scripts)) {
        const QString name = QStringLiteral("scripts/%1.js").arg(script.id);
        const QString source = from.filePath(name);
        struct stat info { };
        // Scripts need no encoding, so the unpacked or migrated file is itself the source of the
        // pair. Links and missing files are left out.
        if (::lstat(QFile::encodeName(source).constData(), &info) == 0 && S_ISREG(info.st_mode))
            result.files.append({ source, home.filePath(name) });
    }
    return result;
}

} // namespace vantorel
