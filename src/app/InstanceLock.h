#pragma once

#include "model/Enums.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

namespace vantorel {

class DebugLogFile;

// One process owns the home folder: it holds an exclusive lock on "Qlx.lock"
// until it exits. A later launch hands its arguments over through the
// "activate" folder (readable and writable by the user only) and exits.
class InstanceLock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceLock)
public:
    static constexpr std::chrono::milliseconds kSettleTime{200};

    // log: nullptr for the app's debug-log file.
    explicit InstanceLock(QString homeDir, DebugLogFile* log = nullptr, QObject* parent = nullptr);
    ~InstanceLock() override;

    void setLaunchArgs(QStringList args) { m_launchArgs = std::move(args); }
    const QStringList& launchArgs() const { return m_launchArgs; }

    QString lockFilePath() const;
    QString activationDirPath() const;
    QString activationFilePath() const;

    // Never waits: the lock is either free now or held by another process.
    InstanceLockResult acquireInstanceLock();
    bool isHeld() const { return m_fd >= 0; }

    // Second launch: writes {"args": launchArgs} to the activation file. Never throws.
    void notifyRunningInstance();

    // First process: watches the activation folder and calls back with the
    // arguments of every later launch (a burst of writes gives one call).
    void watchActivation(std::function<void(QStringList)> callback);
    void readActivation();

    void setSettleTime(std::chrono::milliseconds settle) { m_settle = settle; }

    // The "args" array of an activation file's text; empty for anything else.
    static QStringList parseActivation(const QByteArray& text);

private:
    DebugLogFile& log() const;
    void onFolderChanged();

    QString m_homeDir;
    DebugLogFile* m_log;
    QStringList m_launchArgs;
    int m_fd = -1;
    std::chrono::milliseconds m_settle = kSettleTime;
    std::function<void(QStringList)> m_callback;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_settleTimer = nullptr;
};

} // namespace vantorel
