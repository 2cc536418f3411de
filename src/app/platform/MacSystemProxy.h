#pragma once

#include "app/platform/ShellCommand.h"
#include "app/platform/ToolRunner.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

namespace vantorel {

// The system proxy through networksetup: one command per setting and service.
class MacSystemProxy final {
public:
    MacSystemProxy(ToolRunner runner, QString networksetup);

    // The enabled services; empty when the tool fails or cannot be started.
    QCoro::Task<QStringList> listNetworkServices() const;
    static QStringList parseNetworkServices(const QString& output);

    QList<ShellCommand> buildProxyOnCommands(const QString& service, qint64 port, const QStringList& bypass) const;
    QList<ShellCommand> buildProxyOffCommands(const QString& service) const;
    ShellCommand buildBypassCommand(const QString& service, const QStringList& bypass) const;

    // Commands in sequence; false at the first that fails (or cannot start).
    QCoro::Task<bool> runCommandBatch(QList<ShellCommand> batch) const;
    // All batches at once; true only when there is one at least and all succeeded.
    QCoro::Task<bool> runServiceBatches(QList<QList<ShellCommand>> batches) const;

    // False without running anything for a port outside 1..65535.
    QCoro::Task<bool> setSystemProxy(qint64 port, QStringList bypass) const;
    QCoro::Task<bool> clearSystemProxy() const;

    const QString& networksetup() const { return m_networksetup; }

private:
    ToolRunner m_runner;
    QString m_networksetup;
};

} // namespace vantorel
