#pragma once

#include "app/platform/ToolPaths.h"
#include "app/platform/ToolRunner.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace vantorel {

// Adds a public resolver to the DNS servers of the active network service (the
// one that owns the default route's interface) and writes back the list it had
// before. The list saved before an add is also kept, with the service it
// belongs to, in a file of the home folder until it has been written back, so
// that a start after a crash can put it back once (restoreAfterCrash) instead
// of leaving the resolver in place.
class SystemDnsManager final {
public:
    static QString defaultResolverAddress() { return QStringLiteral("223.5.5.5"); }

    SystemDnsManager(QString savedListPath, ToolPaths tools = ToolPaths::platformDefault(),
        ToolRunner runner = ToolRunner(), QString resolverAddress = defaultResolverAddress());

    // The name of the service, or none. CommandStartError when a tool cannot start.
    QCoro::Task<std::optional<QString>> findActiveNetworkService() const;
    // The service's servers (empty when it has none set), also saved; none
    // (saved list unchanged) without an active service.
    QCoro::Task<std::optional<QStringList>> readSystemDns();
    // restore: write back the saved list; otherwise add the resolver.
    QCoro::Task<> setSystemDns(bool restore);
    // At start: a list left in the file by a run that did not restore it is
    // written back to the service it was read from. It is not this run's
    // saved list: a restore later in this run writes it only after an add.
    QCoro::Task<> restoreAfterCrash();
    // The exit: from here on an add does nothing, and one under way stops
    // before its next command.
    void beginExit() { m_exiting = true; }

    const std::optional<QStringList>& savedDnsServers() const { return m_saved; }
    const QString& resolverAddress() const { return m_resolver; }
    const QString& savedListPath() const { return m_savedListPath; }

    static std::optional<QString> parseRouteInterface(const QString& routeOutput);
    static std::optional<QString> parseServiceForDevice(const QString& serviceOrder, const QString& device);
    static QStringList parseDnsServers(const QString& output);

private:
    QCoro::Task<int> writeDnsServers(QString service, QStringList servers) const;
    struct Persisted {
        QString service;
        QStringList servers;
    };
    bool persistSaved(const QString& service, const QStringList& servers) const;
    std::optional<Persisted> loadPersisted() const;
    void removePersisted() const;

    QString m_savedListPath;
    ToolPaths m_tools;
    ToolRunner m_runner;
    QString m_resolver;
    std::optional<QStringList> m_saved;
    bool m_exiting = false;
};

} // namespace vantorel
