/*
 * Builds zip files entry by entry, reads them back with libzip, and sets up complete app homes on
 * real files for the backup tests. A home is made from the bottom up: folders and key first, then
 * preferences, loader, database, a container attached to that database, and the backup service
 * over them all. The add methods write through the database's own access objects and put matching
 * files on disk. The container follows the database with a delay, so settle() must run before a
 * test relies on the container's lists. The row readers skip the container and query the database
 * directly.
 */
#include "BackupHomes.h"

#include "WaitFor.h"

#include "common/AppPaths.h"
#include "core/ScriptFiles.h"

#include <zip.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace vantorel::test {

void writeZip(const QString& path, const std::vector<ZipEntry>& entries)
{
    // A failed ASSERT returns from this function alone, since it gives void; the calling test
    // carries on with whatever file is there.
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(zip);
    for (const ZipEntry& entry : entries) {
        // The last argument of zip_source_buffer hands the buffer to libzip, which releases it
        // with free(), so it has to come from malloc and stay untouched until zip_close. One byte
        // is the least asked for, because malloc(0) may give null.
        auto* copy = static_cast<char*>(malloc(size_t(std::max<qsizetype>(entry.bytes.size(), 1))));
        memcpy(copy, entry.bytes.constData(), size_t(entry.bytes.size()));
        zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(entry.bytes.size()), 1);
        const zip_int64_t index = zip_file_add(zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << entry.name.toStdString();
        // The Unix mode sits in the upper 16 bits of the external attributes: 0100644 is a regular
        // file, 0120777 a symbolic link. zipEntryStat shifts it back down.
        zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(entry.mode) << 16);
    }
    // libzip reads its sources and writes the archive at this point, so errors in the data may
    // show up here first.
    ASSERT_EQ(zip_close(zip), 0);
}

namespace {
zip_t* openZip(const QString& path)
{
    int error = 0;
    return zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
}
} // namespace

QStringList zipNames(const QString& path)
{
    QStringList names;
    zip_t* zip = openZip(path);
    if (!zip)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names.append(QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0)));
    // Discarding closes the archive without writing anything back, which is all a reader needs.
    zip_discard(zip);
    return names;
}

std::optional<QByteArray> zipEntry(const QString& path, const QString& name)
{
    zip_t* zip = openZip(path);
    if (!zip)
        return std::nullopt;
    std::optional<QByteArray> result;
    zip_stat_t stat;
    if (zip_stat(zip, name.toUtf8().constData(), 0, &stat) == 0) {
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen(zip, name.toUtf8().constData(), 0);
        // A short read counts as failure, so the caller gets either the whole entry or nothing,
        // never a part filled with uninitialised bytes. An empty entry gives empty bytes, which
        // differs from none.
        if (file && zip_fread(file, bytes.data(), stat.size) == zip_int64_t(stat.size))
            result = bytes;
        if (file)
            zip_fclose(file);
    }
    zip_discard(zip);
    return result;
}

std::pair<qint64, unsigned> zipEntryStat(const QString& path, const QString& name)
{
    zip_t* zip = openZip(path);
    // The result for an absent entry: time -1 and mode 0.
    std::pair<qint64, unsigned> result { -1, 0 };
    zip_stat_t stat;
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), 0);
    if (index >= 0 && zip_stat_index(zip, zip_uint64_t(index), 0, &stat) == 0) {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, zip_uint64_t(index), 0, &system, &attributes);
        result = { qint64(stat.mtime), attributes >> 16 };
    }
    zip_discard(zip);
    return result;
}

BackupHome::BackupHome(const QString& folder, char keySeed)
    : key(DataCodec::kKeySize, keySeed)
    , paths(QDir(folder).filePath(u"home"_s), QDir(folder).filePath(u"tmp"_s), std::nullopt)
    , codec(&secure, [] { return QString(); })
    , prefsPath(QDir(folder).filePath(u"prefs.json"_s))
{
    // Both folders must exist before the preferences and the database open their files below.
    QDir().mkpath(paths.getHomeDirPath());
    QDir().mkpath(paths.getTemporaryDirPath());
    codec.setKey(key);
    prefs = std::make_unique<Preferences>(prefsPath);
    // A running app has stored its data version at start-up.
    prefs->setInt(u"version"_s, StoredConfigLoader::kCurrentDataVersion);
    loader = std::make_unique<StoredConfigLoader>(*prefs, secure, home());
    database = std::make_unique<db::AppDatabase>(paths);
    container
        = std::make_unique<ProviderContainer>(makeStartupAppState(14, Brightness::light), Config {}, std::nullopt);
    // The service reads and writes through the container, so the container is tied to the database
    // before the service is made.
    container->attachDatabase(*database);
    service = std::make_unique<BackupService>(*container, *database, *loader, codec, paths);
    settle();
}

BackupHome::~BackupHome()
{
    // The service holds references to the container and the database, and the container is
    // attached to the database, so they go in that order. The close is awaited so that the
    // database is done with its file before the folder can be removed.
    service.reset();
    container.reset();
    if (database)
        awaitFuture(database->close());
}

Profile BackupHome::addProfile(qint64 id, const QString& label, const QByteArray& text)
{
    Profile profile;
    profile.id = id;
    profile.label = label;
    profile.url = u"https://example.test/sub/"_s + label;
    awaitFuture(database->profilesDao().upsertProfile(profile));
    const QString file = paths.profileFilePath(QString::number(id));
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // The bytes are encoded before they reach the disk, and the file is closed when out goes out
    // of scope at the return.
    out.write(DataCodec::encodeWithKey(text, key));
    return profile;
}

Script BackupHome::addScript(qint64 id, const QString& label, const QString& text)
{
    Script script;
    script.id = id;
    script.label = label;
    // A fixed moment, 1,700,000,000 seconds after the epoch, keeps the row independent of the
    // clock.
    script.lastUpdateTime = DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000);
    writeTextFile(scriptFilePath(paths.scriptsDirPath(), id), text);
    awaitFuture(database->scriptsDao().upsertScript(script));
    return script;
}

void BackupHome::addGlobalRule(const Rule& rule)
{
    awaitFuture(database->rulesDao().putRuleWithLink(rule));
}

void BackupHome::addProfileRule(qint64 profileId, const Rule& rule)
{
    awaitFuture(database->rulesDao().addProfileRule(profileId, rule));
}

void BackupHome::disableRule(qint64 profileId, qint64 ruleId)
{
    awaitFuture(database->rulesDao().insertDisabledRuleLink(profileId, ruleId));
}

void BackupHome::settle()
{
    // Sizes are compared, not contents: the wait ends once the container has as many profiles and
    // scripts as the database. An update that leaves the number of rows unchanged is not waited
    // for.
    const QList<Profile> rows = profileRows();
    const QList<Script> scripts = scriptRows();
    VT_WAIT_FOR(container->profilesProvider.value().size() == rows.size()
        && !container->scriptsProvider.value().isLoading()
        && container->scriptsProvider.value().valueOr({}).size() == scripts.size());
}

QList<Profile> BackupHome::profileRows()
{
    return awaitFuture(database->profilesDao().selectProfilesOrdered().get());
}
QList<Script> BackupHome::scriptRows()
{
    return awaitFuture(database->scriptsDao().selectAllScripts().get());
}
QList<Rule> BackupHome::ruleRows()
{
    return awaitFuture(database->rulesDao().allRuleRows().get());
}
QList<ProfileRuleLink> BackupHome::linkRows()
{
    return awaitFuture(database->rulesDao().allLinks().get());
}

std::optional<QByteArray> BackupHome::profileText(qint64 id)
{
    QFile file(paths.profileFilePath(QString::number(id)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // Plain text on disk counts as unreadable here, so any value returned proves that the file was
    // encoded with this home's key.
    if (!DataCodec::isEncoded(bytes))
        return std::nullopt;
    try {
        return DataCodec::decodeWithKey(bytes, key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vantorel::test
