#pragma once

// The preferences store: a small key-value file in the home folder. Values are
// JSON values (texts, integers, ...) kept in one JSON object. Every write saves
// the whole file atomically (QSaveFile: a new file, then a rename), so a crash
// during a save leaves the previous file whole.
//
// A file that exists but cannot be read is never overwritten: reads throw
// PreferencesError and writes answer false, so start-up can stop and the user
// decides (a reset) instead of the app silently dropping the stored data.

#include "common/Json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace vantorel {

class PreferencesError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
    // None when absent (or JSON null).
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

private:
    void load();
    void throwIfUnreadable() const;
    bool save(const Json& next);

    QString m_filePath;
    Json m_values = Json::object();
    std::optional<QString> m_loadError;
    std::function<void()> m_beforeCommit;
};

} // namespace vantorel
