#pragma once

// Clear Data: everything the app stored goes, then the app exits, so the
// next start finds neither preferences, nor a database, nor profile files,
// nor the account token and WebDAV password in the secure store.

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantorel {

class Preferences;
class SecureStore;

struct AppDataClearing {
    // Stops the proxy session.
    std::function<QCoro::Task<>()> stopSession;
    // Drops pending saves of the preferences and makes later ones do nothing.
    std::function<QCoro::Task<>()> stopSaving;
    Preferences* preferences = nullptr;
    // Ends the watched queries, then closes the database.
    std::function<QCoro::Task<>()> closeDatabase;
    QString homeDir;
    // The core deletes a path; its answer is not looked at.
    std::function<QCoro::Task<QString>(QString)> deleteFile;
    SecureStore* secureStore = nullptr;
    // The exit sequence.
    std::function<QCoro::Task<>()> exit;
};

// The entries below the profiles folder, links never followed: files and
// links first, then the folders, deepest first, the folder itself last.
QStringList profilesFolderEntries(const QString& profilesDir);

QCoro::Task<> clearAllAppData(AppDataClearing steps);

} // namespace vantorel
