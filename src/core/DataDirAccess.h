#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>

namespace vantorel {

class DebugLogFile;

// Gives the current user full rights on the data folder and the folders
// directly inside it through an access-list entry (`chmod +a`).
class DataDirAccess final {
public:
    static constexpr std::chrono::milliseconds kCommandTimeLimit { 5000 };

    // The account this process runs as, from the operating system (not from
    // the environment, which any parent can set); empty when it has none.
    static QString currentUserName();

    // Never fails: problems go to the debug log (the app's when log is null).
    static QCoro::Task<> grantDataDirAccess(QString folder, DebugLogFile* log = nullptr);
};

} // namespace vantorel
