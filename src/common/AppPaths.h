#pragma once

// Where the app keeps its files. Everything persistent lives under one home
// folder: on macOS the application-support folder, elsewhere the XDG data
// folder ($XDG_DATA_HOME, by default ~/.local/share), each with the product
// name appended. Tests either make their own AppPaths with explicit folders or
// point the environment at a temporary home and call resetInstance().

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace vantorel {

// A file-system operation that failed; the message names the path.
class FileError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppPaths final {
public:
    AppPaths(QString home, QString temporary, std::optional<QString> downloads);

    // The app's folders, taken from the platform on first use.
    static AppPaths& instance();
    // Replaces the app's instance (nullptr: taken from the platform again on next use).
    static void resetInstance(std::unique_ptr<AppPaths> paths = {});

    QString getHomeDirPath() const { return m_home; }
    // Created with missing parents when absent; FileError when that fails.
    QString getLogsDirPath() const;
    QString getConfigFilePath() const;
    QString getProfilesDirPath() const;
    QString profileFilePath(const QString& profileId) const;
    QString getProvidersDirPath() const;
    QString providerDirPath(const QString& providerFolderName) const;
    QString scriptsDirPath() const;
    QString databaseFilePath() const;
    // The preferences store's file ("preferences.json", written atomically).
    QString getPreferencesFilePath() const;
    QString getBackupFilePath() const;
    QString getRestoreDirPath() const;
    // A fresh scratch path in the temporary folder: "temp" + a unique text.
    QString getTempFilePath() const;
    QString getTemporaryDirPath() const { return m_temporary; }
    std::optional<QString> getDownloadsDirPath() const { return m_downloads; }
    // The identifier generator's memory of the ids it has issued.
    QString identifierMarkFilePath() const;

private:
    static QString join(const QString& parent, const QString& name);

    QString m_home;
    QString m_temporary;
    std::optional<QString> m_downloads;
};

// Replaces every run of \ / : * ? " < > | and white space by one "_".
QString sanitizeFileName(const QString& name);

// Writes text as UTF-8, replacing any content and creating missing parent
// folders; the write is atomic. Returns the path; FileError on any failure.
QString writeTextFile(const QString& path, const QString& text);

} // namespace vantorel
