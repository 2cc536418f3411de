/*
 * Changes the DNS servers of the active network service by running route and networksetup and
 * reading their text output. An add finds the service, reads its servers, stores them in memory
 * and in a file, and then writes the list with the resolver at its end. A restore writes the
 * remembered list and deletes the file on success. A start after a crash works from the file
 * alone. Each wait for a tool can let beginExit in, so an add tests the exit flag again between
 * its steps.
 */
#include "app/platform/SystemDnsManager.h"

#include "common/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace vantorel {

namespace {

const QString kNoServers = QStringLiteral("There aren't any DNS Servers set on");

} // namespace

SystemDnsManager::SystemDnsManager(QString savedListPath, ToolPaths tools, ToolRunner runner, QString resolverAddress)
    : m_savedListPath(std::move(savedListPath))
    , m_tools(std::move(tools))
    , m_runner(runner)
    , m_resolver(std::move(resolverAddress))
{
}

// Takes the first line holding "interface:" and expects exactly two words on it: "  interface:
// en0" is trimmed, split in two and gives "en0". Without such a line, the empty string splits into
// one part, which also ends as none.
std::optional<QString> SystemDnsManager::parseRouteInterface(const QString& routeOutput)
{
    QString found;
    const QStringList lines = routeOutput.split(u'\n');
    for (const QString& line : lines) {
        if (line.contains(u"interface:")) {
            found = line;
            break;
        }
    }
    const QStringList parts = found.trimmed().split(u' ');
    if (parts.size() != 2)
        return std::nullopt;
    return parts[1];
}

// Finds the blank-line separated block that names the device, then the service name on its
// numbered line. The block "(1) Wi-Fi" followed by "(Hardware Port: Wi-Fi, Device: en0)" gives
// "Wi-Fi" for en0.
std::optional<QString> SystemDnsManager::parseServiceForDevice(const QString& serviceOrder, const QString& device)
{
    // The device name must end where the name ends: "en1" is not "en10".
    const QRegularExpression deviceField(u"Device: " % QRegularExpression::escape(device) % u"(?![A-Za-z0-9_.-])");
    const QStringList blocks = serviceOrder.split(QStringLiteral("\n\n"));
    // Points into the list of blocks, which must stay unchanged while the pointer is in use.
    const QString* block = nullptr;
    for (const QString& candidate : blocks) {
        if (deviceField.match(candidate).hasMatch()) {
            block = &candidate;
            break;
        }
    }
    if (!block)
        return std::nullopt;
    static const QRegularExpression numbered(QStringLiteral("^\\(\\d+\\).*"));
    static const QRegularExpression named(QStringLiteral("^\\(\\d+\\)\\s+(.+)$"));
    const QStringList lines = block->split(u'\n');
    for (const QString& line : lines) {
        // Lines without a number in parentheses are passed over, such as a heading that shares the
        // first block. A service marked "(*)" has no number either, so its block ends as none.
        if (!numbered.match(line).hasMatch())
            continue;
        const QRegularExpressionMatch match = named.match(line.trimmed());
        if (!match.hasMatch())
            return std::nullopt;
        const QString name = match.captured(1).trimmed();
        if (name.isEmpty())
            return std::nullopt;
        return name;
    }
    return std::nullopt;
}

QStringList SystemDnsManager::parseDnsServers(const QString& output)
{
    const QString trimmed = output.trimmed();
    // The tool says in a sentence that no servers are set; without this test that sentence would
    // be taken for a server.
    if (trimmed.startsWith(kNoServers))
        return {};
    QStringList servers;
    const QStringList lines = trimmed.split(u'\n');
    for (const QString& line : lines) {
        const QString server = line.trimmed();
        if (!server.isEmpty())
            servers.append(server);
    }
    return servers;
}

QCoro::Task<std::optional<QString>> SystemDnsManager::findActiveNetworkService() const
{
    QStringList routeArguments { QStringLiteral("-n"), QStringLiteral("get"), QStringLiteral("default") };
    const ToolOutput route = co_await m_runner.runTool(m_tools.route, std::move(routeArguments));
    // Only the printed text decides here: output without a usable interface line means no default
    // route to follow, and the second tool is not started.
    const std::optional<QString> device = parseRouteInterface(route.output);
    if (!device)
        co_return std::nullopt;
    QStringList orderArguments { QStringLiteral("-listnetworkserviceorder") };
    const ToolOutput order = co_await m_runner.runTool(m_tools.networksetup, std::move(orderArguments));
    co_return parseServiceForDevice(order.output, *device);
}

QCoro::Task<std::optional<QStringList>> SystemDnsManager::readSystemDns()
{
    const std::optional<QString> service = co_await findActiveNetworkService();
    if (!service)
        co_return std::nullopt;
    QStringList arguments { QStringLiteral("-getdnsservers"), *service };
    const ToolOutput result = co_await m_runner.runTool(m_tools.networksetup, std::move(arguments));
    // A failed read prints an error, not servers: saving it would write the
    // error text back as the service's servers.
    if (result.exitCode != 0)
        co_return std::nullopt;
    QStringList servers = parseDnsServers(result.output);
    m_saved = servers;
    co_return servers;
}

QCoro::Task<int> SystemDnsManager::writeDnsServers(QString service, QStringList servers) const
{
    QStringList arguments { QStringLiteral("-setdnsservers"), service };
    // networksetup clears a service's list when given the word "Empty" in place of addresses.
    if (servers.isEmpty())
        arguments.append(QStringLiteral("Empty"));
    else
        arguments.append(servers);
    const ToolOutput result = co_await m_runner.runTool(m_tools.networksetup, std::move(arguments));
    co_return result.exitCode;
}

QCoro::Task<> SystemDnsManager::setSystemDns(bool restore)
{
    // Nothing was saved in this run: a restore has nothing to write back.
    if (restore && !m_saved)
        co_return;
    // Only an add is held back by the exit; a restore must still run then, as it is what puts the
    // servers back.
    if (!restore && m_exiting)
        co_return;
    const std::optional<QString> service = co_await findActiveNetworkService();
    // The exit may have begun while the tools ran, so the flag is read again after the wait.
    if (!service || (!restore && m_exiting))
        co_return;
    QStringList servers;
    if (restore) {
        servers = *m_saved;
    } else {
        const std::optional<QStringList> current = co_await readSystemDns();
        if (!current || current->contains(m_resolver) || m_exiting)
            co_return;
        // The file is written before the servers change: a crash after the command then still
        // finds the earlier list on disk.
        persistSaved(*service, *current);
        servers = *current;
        // The resolver goes last, so servers already set keep their precedence: a list of two
        // becomes three, and an empty list becomes the resolver alone.
        servers.append(m_resolver);
    }
    const int exitCode = co_await writeDnsServers(*service, std::move(servers));
    // After a failed restore the file stays, which gives the next start another try. An add leaves
    // it in place too, since its list is still to be written back.
    if (restore && exitCode == 0)
        removePersisted();
}

QCoro::Task<> SystemDnsManager::restoreAfterCrash()
{
    const std::optional<Persisted> persisted = loadPersisted();
    if (!persisted)
        co_return;
    std::optional<QString> service = persisted->service;
    // A file of an older build names no service: the active one is the best guess.
    if (service->isEmpty())
        service = co_await findActiveNetworkService();
    if (!service)
        co_return;
    const int exitCode = co_await writeDnsServers(*service, persisted->servers);
    // Deleting the file only on success makes the repair happen once; a failed write is tried
    // again at the next start.
    if (exitCode == 0)
        removePersisted();
}

bool SystemDnsManager::persistSaved(const QString& service, const QStringList& servers) const
{
    // An empty path turns the file off: saving, loading and removing all become no-ops.
    if (m_savedListPath.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_savedListPath).absolutePath());
    Json document = Json::object();
    document["service"] = json::toStdString(service);
    document["servers"] = toJson(servers);
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a crash halfway
    // cannot leave a truncated list.
    QSaveFile file(m_savedListPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(json::dumpUtf8(document));
    return file.commit();
}

std::optional<SystemDnsManager::Persisted> SystemDnsManager::loadPersisted() const
{
    if (m_savedListPath.isEmpty())
        return std::nullopt;
    QFile file(m_savedListPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file that does not parse, or whose values have the wrong type, counts as no saved list
    // instead of failing the start.
    try {
        const Json document = json::parse(file.readAll());
        if (!document.is_object() || !document.contains("servers"))
            return std::nullopt;
        Persisted persisted;
        persisted.servers = fromJson<QStringList>(document["servers"]);
        // Without a service name the field stays empty, which restoreAfterCrash takes as the sign
        // to look up the active service.
        if (document.contains("service") && document["service"].is_string())
            persisted.service = json::toQString(document["service"].get<std::string>());
        return persisted;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SystemDnsManager::removePersisted() const
{
    if (!m_savedListPath.isEmpty())
        QFile::remove(m_savedListPath);
}

} // namespace vantorel
