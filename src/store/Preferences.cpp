/*
 * Keeps JSON values by key in memory and writes the whole set to one file when something changes.
 * Texts over a size limit go to files of their own in a folder beside it, and the main file
 * carries an index from key to file name; their contents are read from disk on each request.
 * Changes are made on copies and passed to save(), which takes them over once the main file is in
 * place. After a failed load, reads throw and changes are refused.
 */
#include "store/Preferences.h"

#include "common/AppPaths.h"
#include "common/DebugLogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <set>
#include <vector>

namespace vantorel {

namespace {

// Names the files of the long texts; no preference key starts with "$".
constexpr const char* kApartIndexKey = "$files";

std::unique_ptr<Preferences>& appInstance()
{
    static std::unique_ptr<Preferences> instance;
    return instance;
}

bool isLongText(const Json& value)
{
    // The size is counted in bytes of the stored string, not in characters; a text exactly at the
    // threshold stays inline.
    return value.is_string() && value.get_ref<const std::string&>().size() > Preferences::kApartThreshold;
}

// A plain name inside the folder: the index can never point outside it.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\'));
}

// Makes a readable file name start from at most 40 UTF-16 units of the key: "dns.rules" gives
// "dns_rules". Different keys can share a stem, "a.b" and "a-b" for instance, so the caller adds a
// random part.
QString fileStem(const std::string& key)
{
    QString stem;
    for (const QChar c : QString::fromUtf8(key.data(), qsizetype(key.size())).left(40))
        stem += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_') ? c : QLatin1Char('_');
    return stem.isEmpty() ? QStringLiteral("value") : stem;
}

// Writes the data but leaves the commit to the caller; until then the target file is unchanged.
bool writeWhole(QSaveFile& file, const char* data, qint64 size)
{
    // Never fall back to writing the old file in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data, size) != size) {
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

Preferences::Preferences(QString filePath)
    : m_filePath(std::move(filePath))
{
    load();
}

Preferences& Preferences::instance()
{
    auto& instance = appInstance();
    if (!instance)
        instance = std::make_unique<Preferences>(AppPaths::instance().getPreferencesFilePath());
    return *instance;
}

void Preferences::resetInstance(std::unique_ptr<Preferences> preferences)
{
    // The former instance is destroyed here, so references taken from instance() earlier must not
    // be used afterwards. After a null pointer, the next instance() call loads from the app's path
    // again.
    appInstance() = std::move(preferences);
}

QString Preferences::valuesFolder() const
{
    if (m_filePath.isEmpty())
        return {};
    const QFileInfo info(m_filePath);
    // For "prefs.json" this is "prefs-values" in the same directory.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-values"));
}

void Preferences::load()
{
    if (m_filePath.isEmpty())
        return;
    QFile file(m_filePath);
    // A missing file is no error: the values start empty and the first save creates it.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("cannot open %1: %2").arg(m_filePath, file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    try {
        Json parsed = json::parse(bytes);
        if (!parsed.is_object())
            throw JsonError(QStringLiteral("not a JSON object"));
        if (const auto index = parsed.find(kApartIndexKey); index != parsed.end()) {
            readApartFiles(*index);
            parsed.erase(index);
        }
        // Taken over after the index has been accepted, so a bad file leaves no half-read values
        // behind.
        m_values = std::move(parsed);
    } catch (const JsonError& error) {
        // The index may have been partly read when the error came.
        m_apart.clear();
        m_loadError = QStringLiteral("cannot read %1: %2").arg(m_filePath, QString::fromUtf8(error.what()));
    }
    if (m_loadError) {
        logError(QStringLiteral("[config] preferences unreadable"), *m_loadError);
        return;
    }
    // Reached after a good load only. With an unreadable index, the files still in use could not
    // be told from leftovers and would be deleted.
    removeUnnamedFiles();
}

void Preferences::readApartFiles(const Json& index)
{
    if (!index.is_object())
        throw JsonError(QStringLiteral("\"%1\" is not a JSON object").arg(QLatin1String(kApartIndexKey)));
    for (auto it = index.begin(); it != index.end(); ++it) {
        const QString name = it->is_string() ? json::toQString(it->get<std::string>()) : QString();
        // One bad entry fails the whole load; skipping it would let the next save drop that key
        // for good.
        if (!isPlainFileName(name))
            throw JsonError(QStringLiteral("\"%1\" names no file for \"%2\"")
                                .arg(QLatin1String(kApartIndexKey), json::toQString(it.key())));
        m_apart[it.key()] = name;
    }
}

// What a crash between the two writes of a save left behind.
void Preferences::removeUnnamedFiles() const
{
    const QDir folder(valuesFolder());
    if (!folder.exists())
        return;
    std::set<QString> named;
    for (const auto& [key, name] : m_apart)
        named.insert(name);
    // Anything in this folder that the index does not name is deleted, so nothing else may be
    // stored there.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!named.contains(name))
            QFile::remove(folder.filePath(name));
    }
}

void Preferences::throwIfUnreadable() const
{
    // Keeps a damaged file from passing for one without settings, which would make callers fall
    // back to defaults.
    if (m_loadError)
        throw UnreadablePreferencesError(m_loadError->toStdString());
}

bool Preferences::contains(const QString& key) const
{
    throwIfUnreadable();
    const std::string name = json::toStdString(key);
    // The index alone answers here; the value's file is not opened.
    if (m_apart.contains(name))
        return true;
    const auto it = m_values.find(name);
    return it != m_values.end() && !it->is_null();
}

QStringList Preferences::keys() const
{
    throwIfUnreadable();
    QStringList result;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        result << json::toQString(it.key());
    for (const auto& [key, name] : m_apart)
        result << json::toQString(key);
    return result;
}

std::optional<Json> Preferences::value(const QString& key) const
{
    throwIfUnreadable();
    const std::string name = json::toStdString(key);
    if (const auto apart = m_apart.find(name); apart != m_apart.end())
        return readApart(name, apart->second);
    const auto it = m_values.find(name);
    if (it == m_values.end() || it->is_null())
        return std::nullopt;
    return std::optional<Json>(std::in_place, *it);
}

std::optional<Json> Preferences::readApart(const std::string& key, const QString& name) const
{
    QFile file(QDir(valuesFolder()).filePath(name));
    // A file that is gone counts as an unset value, while one that exists but cannot be read
    // throws, since its text may still be there.
    if (!file.exists()) {
        logWarning(QStringLiteral("[config] preference \"%1\" lost: %2 is gone").arg(json::toQString(key), name));
        return std::nullopt;
    }
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A failed open shows in isOpen(), a read that broke off part-way in error(); without the
    // second test a cut-off text would pass as whole.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        const QString error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        logError(QStringLiteral("[config] preference \"%1\" unreadable").arg(json::toQString(key)), error);
        throw UnreadablePreferencesError(error.toStdString());
    }
    return std::optional<Json>(std::in_place, std::string(bytes.constData(), std::size_t(bytes.size())));
}

std::optional<QString> Preferences::getString(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        throw PreferencesError(QStringLiteral("preference \"%1\" is not a text").arg(key).toStdString());
    return json::toQString(v->get<std::string>());
}

std::optional<qint64> Preferences::getInt(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->is_number_integer())
        throw PreferencesError(QStringLiteral("preference \"%1\" is not an integer").arg(key).toStdString());
    return v->get<qint64>();
}

bool Preferences::setValue(const QString& key, Json value)
{
    const std::string name = json::toStdString(key);
    // Saving after a failed load would replace the unreadable file with little more than this one
    // value. The index key is reserved, as save() writes its own entry under it.
    if (m_loadError || name == kApartIndexKey)
        return false;
    Json next = m_values;
    next[name] = std::move(value);
    ApartFiles apart = m_apart;
    // A key belongs either to the inline values or to the index. The new value starts inline, and
    // save() moves it out again if it is long.
    apart.erase(name);
    return save(std::move(next), std::move(apart));
}

bool Preferences::remove(const QString& key)
{
    if (m_loadError)
        return false;
    const std::string name = json::toStdString(key);
    // Removing an absent key succeeds without touching the disk.
    if (!m_values.contains(name) && !m_apart.contains(name))
        return true;
    Json next = m_values;
    next.erase(name);
    ApartFiles apart = m_apart;
    apart.erase(name);
    return save(std::move(next), std::move(apart));
}

std::optional<QString> Preferences::writeApart(const std::string& key, const std::string& text) const
{
    const QDir folder(valuesFolder());
    if (!QDir().mkpath(folder.path())) {
        logWarning(QStringLiteral("[config] preferences save failed: cannot create ") + folder.path());
        return std::nullopt;
    }
    // A new name every time: the file that the saved index names stays whole
    // until the index naming its successor is in place.
    QString name;
    // A random value of 0xa3f1 for "dns.rules" gives "dns_rules-0000a3f1.txt"; a name already
    // taken is drawn again.
    do {
        name = fileStem(key) + QLatin1Char('-')
            + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'))
            + QStringLiteral(".txt");
    } while (folder.exists(name));
    QSaveFile file(folder.filePath(name));
    if (!writeWhole(file, text.data(), qint64(text.size())) || !file.commit()) {
        logWarning(QStringLiteral("[config] preferences save failed: ") + file.errorString());
        return std::nullopt;
    }
    return name;
}

bool Preferences::save(Json next, ApartFiles apart)
{
    if (m_filePath.isEmpty()) {
        // Without a path the store lives in memory alone, and long texts stay inline.
        m_values = std::move(next);
        return true;
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        logWarning(QStringLiteral("[config] preferences save failed: cannot create ") + folder);
        return false;
    }

    // Long texts first (a new one, or one an older version kept inline).
    QStringList written;
    // Undoes the new text files when a later step fails; the old index and its files are still
    // untouched then.
    const auto dropWritten = [this, &written] {
        for (const QString& name : written)
            QFile::remove(QDir(valuesFolder()).filePath(name));
    };
    // Collected first, because the loop below erases from next, which must not happen while
    // iterating over it.
    std::vector<std::string> longKeys;
    for (auto it = next.begin(); it != next.end(); ++it) {
        if (isLongText(it.value()))
            longKeys.push_back(it.key());
    }
    for (const std::string& key : longKeys) {
        const std::optional<QString> name = writeApart(key, next[key].get_ref<const std::string&>());
        if (!name) {
            dropWritten();
            return false;
        }
        written << *name;
        apart[key] = *name;
        next.erase(key);
    }

    Json index = Json::object();
    for (const auto& [key, name] : apart)
        index[key] = json::toStdString(name);
    QByteArray bytes;
    if (index.empty()) {
        bytes = json::dumpUtf8(next, 2);
    } else {
        // The index goes into the written copy alone, so it does not turn up among the keys in
        // memory.
        Json whole = next;
        whole[kApartIndexKey] = std::move(index);
        bytes = json::dumpUtf8(whole, 2);
    }
    // The turning point of a save: before it the old state holds on disk, after it the new one.
    if (!writeMainFile(bytes)) {
        dropWritten();
        return false;
    }

    std::set<QString> named;
    for (const auto& [key, name] : apart)
        named.insert(name);
    // Old text files go only now that no index names them. If a long text moved from file A to
    // file B, apart names B and m_apart still A, so A is deleted. A file that cannot be deleted
    // does not fail the save; the next load tries again.
    for (const auto& [key, name] : m_apart) {
        if (!named.contains(name))
            QFile::remove(QDir(valuesFolder()).filePath(name));
    }
    m_values = std::move(next);
    m_apart = std::move(apart);
    return true;
}

bool Preferences::writeMainFile(const QByteArray& bytes)
{
    QSaveFile file(m_filePath);
    if (!writeWhole(file, bytes.constData(), bytes.size())) {
        logWarning(QStringLiteral("[config] preferences save failed: ") + file.errorString());
        return false;
    }
    // Runs when the bytes are written but not yet in place; an exception from it drops them and
    // makes the save fail, with the old file kept.
    if (m_beforeCommit) {
        try {
            m_beforeCommit();
        } catch (...) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        logWarning(QStringLiteral("[config] preferences save failed: ") + file.errorString());
        return false;
    }
    return true;
}

} // namespace vantorel
