#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantorel {

class DebugLogFile;
class Preferences;
class SecureStore;

namespace db {
class AppDatabase;
}

// Data folders last used by a build of another brand lose that brand's account
// data and profiles. Runs before anything is loaded from them, so that no old
// token or deleted profile lives on in this session.
class BrandFingerprint final {
public:
    struct Inputs {
        Preferences* preferences = nullptr;
        SecureStore* secureStore = nullptr;
        db::AppDatabase* database = nullptr;
        QString profilesDir;
        // nullptr: the app's debug-log file.
        DebugLogFile* log = nullptr;
    };

    // SHA-256 of "<product>:<constant>", 64 lower-case hex digits.
    static QString compute(const QString& productName, const QString& buildConstant);
    // This build's fingerprint.
    static QString current();

    // The nine cached account answers.
    static QStringList apiCacheKeys();

    // Compares with the stored fingerprint, cleans on a brand switch and stores
    // the current one when every named cleanup step succeeded.
    static QCoro::Task<> checkBrandFingerprint(Inputs inputs, QString fingerprint = current());

private:
    static QCoro::Task<bool> runCleanupStep(QString name, std::function<QCoro::Task<>()> action, DebugLogFile* log);
};

} // namespace vantorel
