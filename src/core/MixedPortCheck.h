#pragma once

#include "core/PortOwner.h"
#include "model/config/ClashConfig.h"
#include "store/state/StateProvider.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace vantorel {

class DebugLogFile;

// Before every core start: makes sure the mixed port of the settings is free.
// Leftover copies of our core executable that hold it are ended; when it stays
// busy, a free port just above it is used for the rest of the run
// (sessionMixedPortProvider) and the stored setting is left alone.
//
// Only processes whose executable is our core are ever signalled; nothing read
// from a tool's output is run, only parsed as numbers and names.
class MixedPortCheck final {
public:
    // How the executable of a pid is found: Linux's process file system gives
    // the full path, where `ps -o comm=` cuts the name short.
    enum class ProcessNaming { processFileSystem, ps };

    struct Options {
        QString coreExecutablePath;
        std::chrono::milliseconds freeWait { 2000 };
        std::chrono::milliseconds pollInterval { 200 };
        std::chrono::milliseconds commandTimeLimit { 5000 };
        int searchWidth = 30;
        ProcessNaming naming = defaultNaming();
        // The app's debug-log file when null.
        DebugLogFile* debugLog = nullptr;
    };

    static ProcessNaming defaultNaming();

    MixedPortCheck(StateProvider<ClashConfig>& patch, StateProvider<std::optional<qint64>>& sessionMixedPort,
        Options options);

    // Never fails: every error is logged and the start goes on.
    QCoro::Task<> ensureMixedPortFree();

    // Empty when nothing was found or the lookup failed.
    QCoro::Task<QList<PortOwner>> findPortOwners(qint64 port);
    // An owner is a leftover core when its executable is ours (canonical paths).
    bool isLeftoverCore(const PortOwner& owner) const;

    static QCoro::Task<bool> isPortFree(qint64 port);
    // True as soon as the port is free; false after the wait.
    QCoro::Task<bool> waitPortFree(qint64 port);
    // The first free port from first upwards within the search width, or none.
    QCoro::Task<std::optional<qint64>> findFreePortAfter(qint64 first);

    // True when the signal was delivered.
    static bool terminateProcess(qint64 pid);
    static bool killProcess(qint64 pid);

    // Standard output of a tool run without a shell (any exit code); throws
    // CoreError when it cannot be run or passes the time limit.
    QCoro::Task<QString> runCommand(QString program, QStringList arguments);

    const Options& options() const { return m_options; }

private:
    QCoro::Task<QHash<qint64, QString>> processNames(QList<qint64> pids);
    QCoro::Task<bool> isStillLeftoverCore(PortOwner owner);
    DebugLogFile& debugLog() const;

    StateProvider<ClashConfig>& m_patch;
    StateProvider<std::optional<qint64>>& m_sessionMixedPort;
    Options m_options;
};

} // namespace vantorel
