/*
 * Switches the system proxy on or off by running networksetup for each enabled network service.
 * Both entry points list the services, build one batch of commands per service and hand the
 * batches to runServiceBatches. Services run side by side, while the commands of one service run
 * in order. Nothing is rolled back: commands that succeeded before a failure stay in effect.
 */
#include "app/platform/MacSystemProxy.h"

#include <vector>

namespace vantorel {

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

} // namespace

MacSystemProxy::MacSystemProxy(ToolRunner runner, QString networksetup)
    : m_runner(runner)
    , m_networksetup(std::move(networksetup))
{
}

QStringList MacSystemProxy::parseNetworkServices(const QString& output)
{
    QStringList services;
    const QStringList lines = output.split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // The tool prints a legend line first and marks disabled services with a leading asterisk.
        // The legend, "Wi-Fi" and "*Bridge" on three lines give just "Wi-Fi".
        if (line.isEmpty() || line.startsWith(u'*') || line.startsWith(u"An asterisk "))
            continue;
        services.append(line);
    }
    return services;
}

QCoro::Task<QStringList> MacSystemProxy::listNetworkServices() const
{
    QStringList arguments { QStringLiteral("-listallnetworkservices") };
    ToolOutput result;
    try {
        result = co_await m_runner.runTool(m_networksetup, std::move(arguments));
    } catch (const CommandStartError&) {
        co_return QStringList();
    }
    // A failed listing looks like a machine without services; in both cases the callers end up
    // with no batches and answer false.
    if (result.exitCode != 0)
        co_return QStringList();
    co_return parseNetworkServices(result.output);
}

ShellCommand MacSystemProxy::buildBypassCommand(const QString& service, const QStringList& bypass) const
{
    QStringList arguments { QStringLiteral("-setproxybypassdomains"), service };
    // The word Empty is networksetup's own way to clear the list, since the option needs at least
    // one domain argument.
    if (bypass.isEmpty())
        arguments.append(QStringLiteral("Empty"));
    else
        arguments.append(bypass);
    return ShellCommand(m_networksetup, arguments);
}

QList<ShellCommand> MacSystemProxy::buildProxyOnCommands(
    const QString& service, qint64 port, const QStringList& bypass) const
{
    const QString p = QString::number(port);
    const auto command = [&](const char16_t* option, QStringList rest) {
        QStringList arguments { QString::fromUtf16(option), service };
        arguments.append(rest);
        return ShellCommand(m_networksetup, arguments);
    };
    return {
        command(u"-setwebproxy", { kLoopback, p }),
        command(u"-setsecurewebproxy", { kLoopback, p }),
        command(u"-setsocksfirewallproxy", { kLoopback, p }),
        buildBypassCommand(service, bypass),
        command(u"-setwebproxystate", { QStringLiteral("on") }),
        command(u"-setsecurewebproxystate", { QStringLiteral("on") }),
        command(u"-setsocksfirewallproxystate", { QStringLiteral("on") }),
    };
}

QList<ShellCommand> MacSystemProxy::buildProxyOffCommands(const QString& service) const
{
    const auto off = [&](const char16_t* option) {
        return ShellCommand(m_networksetup, QStringList { QString::fromUtf16(option), service, QStringLiteral("off") });
    };
    // Covers the automatic proxy setting too, which switching on leaves alone. The bypass list is
    // emptied, not put back to what it was before.
    return {
        off(u"-setautoproxystate"),
        off(u"-setwebproxystate"),
        off(u"-setsecurewebproxystate"),
        off(u"-setsocksfirewallproxystate"),
        buildBypassCommand(service, {}),
    };
}

QCoro::Task<bool> MacSystemProxy::runCommandBatch(QList<ShellCommand> batch) const
{
    if (batch.isEmpty())
        co_return false;
    for (const ShellCommand& command : batch) {
        int exitCode = -1;
        try {
            const ToolOutput result = co_await m_runner.runTool(command.executable(), command.arguments());
            exitCode = result.exitCode;
        } catch (const CommandStartError&) {
            // Only a failed start is turned into false; other exceptions leave through the task
            // and are collected by runServiceBatches.
            co_return false;
        }
        if (exitCode != 0)
            co_return false;
    }
    co_return true;
}

QCoro::Task<bool> MacSystemProxy::runServiceBatches(QList<QList<ShellCommand>> batches) const
{
    if (batches.isEmpty())
        co_return false;
    // Tasks start at once; awaiting them in turn only collects the results.
    std::vector<QCoro::Task<bool>> running;
    running.reserve(batches.size());
    for (QList<ShellCommand>& batch : batches)
        running.push_back(runCommandBatch(std::move(batch)));
    bool all = true;
    std::exception_ptr failure;
    // Every task is awaited, even after a false or an exception, so no batch is still running when
    // the result is returned. If one of three services fails, the answer is false although the
    // other two have been changed. The first exception wins over the result.
    for (QCoro::Task<bool>& task : running) {
        try {
            const bool ok = co_await task;
            all = all && ok;
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return all;
}

QCoro::Task<bool> MacSystemProxy::setSystemProxy(qint64 port, QStringList bypass) const
{
    if (port < 1 || port > 65535)
        co_return false;
    // The list is read anew on each call, so services added or enabled since the last one are
    // included.
    const QStringList services = co_await listNetworkServices();
    QList<QList<ShellCommand>> batches;
    for (const QString& service : services)
        batches.append(buildProxyOnCommands(service, port, bypass));
    co_return co_await runServiceBatches(std::move(batches));
}

QCoro::Task<bool> MacSystemProxy::clearSystemProxy() const
{
    const QStringList services = co_await listNetworkServices();
    QList<QList<ShellCommand>> batches;
    for (const QString& service : services)
        batches.append(buildProxyOffCommands(service));
    co_return co_await runServiceBatches(std::move(batches));
}

} // namespace vantorel
