#pragma once

// The preferences store: a small key-value file in the home folder. Values are
// JSON values (texts, integers, ...) kept in one JSON object. Every write saves
// the whole file atomically (QSaveFile: a new file, then a rename), so a crash
// during a save leaves the previous file whole.
//
// A long text (the cached account answer carries a whole subscription) is kept
// in a file of its own in the folder beside it ("preferences-values" next to
// "preferences.json"), named in the file under "$files" and read only when
// asked for: start-up does not parse it and a save does not rewrite it. Such a
// file gets a new name on every change and is written before the file that
// names it, so a crash between the two leaves the previous value in place.
// A long text that an older version kept inline moves out at the next save.
//
// A file that exists but cannot be read is never overwritten: reads throw
// UnreadablePreferencesError and writes answer false, so start-up can stop and
// the user decides (a reset) instead of the app silently dropping the stored
// data. A long text's file that exists but cannot be read throws the same on
// reading its key, so no caller takes it for absent and saves over it.

#include "common/Json.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vantorel {

class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file, or the file of a long text, exists but cannot be read.
class UnreadablePreferencesError final : public PreferencesError {
public:
    using PreferencesError::PreferencesError;
};

class Preferences final {
public:
    // An empty path keeps the values in memory only.
    explicit Preferences(QString filePath);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The app's store at AppPaths' preferences file, made on first use.
    static Preferences& instance();
    // Replaces the app's instance (nullptr: made again from AppPaths on next use).
    static void resetInstance(std::unique_ptr<Preferences> preferences = {});

    const QString& filePath() const { return m_filePath; }
    // False when the file exists but could not be read (see above).
    bool isReadable() const { return !m_loadError.has_value(); }
    const std::optional<QString>& loadError() const { return m_loadError; }

    bool contains(const QString& key) const;
    QStringList keys() const;
    // None when absent (or JSON null); UnreadablePreferencesError when its
    // stored text cannot be read.
    std::optional<Json> value(const QString& key) const;
    // None when absent; PreferencesError when the value is not a text.
    std::optional<QString> getString(const QString& key) const;
    // None when absent; PreferencesError when the value is not an integer.
    std::optional<qint64> getInt(const QString& key) const;

    // Each write saves the file; false (and nothing changed) when the save failed.
    bool setValue(const QString& key, Json value);
    bool setString(const QString& key, const QString& value) { return setValue(key, Json(json::toStdString(value))); }
    bool setInt(const QString& key, qint64 value) { return setValue(key, Json(value)); }
    // True when the key is gone afterwards.
    bool remove(const QString& key);

    // Failure injection for tests: runs after the new content is written and
    // before the rename that makes it current. Throwing from it, or ending the
    // process in it, stands for a crash at that moment.
    void setBeforeCommitHook(std::function<void()> hook) { m_beforeCommit = std::move(hook); }

    // Texts longer than this are kept in their own file.
    static constexpr std::size_t kApartThreshold = 64 * 1024;
    // The folder of those files (empty when the values are in memory only).
    QString valuesFolder() const;

private:
    using ApartFiles = std::map<std::string, QString>;

    void load();
    void readApartFiles(const Json& index);
    void removeUnnamedFiles() const;
    void throwIfUnreadable() const;
    std::optional<Json> readApart(const std::string& key, const QString& name) const;
    std::optional<QString> writeApart(const std::string& key, const std::string& text) const;
    bool save(Json next, ApartFiles apart);
    bool writeMainFile(const QByteArray& bytes);

    QString m_filePath;
    // The values kept in the file itself.
    Json m_values = Json::object();
    // Key -> name of the file in valuesFolder() that holds its text.
    ApartFiles m_apart;
    std::optional<QString> m_loadError;
    std::function<void()> m_beforeCommit;
};

} // namespace vantorel
