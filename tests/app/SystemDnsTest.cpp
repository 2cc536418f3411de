/*
 * Runs SystemDnsManager against a fake network whose services, DNS lists and default route live in
 * one JSON state. A test sets the state, waits for setSystemDns(false) to add the resolver or
 * setSystemDns(true) to restore, then reads back the state, the recorded tool calls and the saved
 * list file. That file carries the old list from one manager to the next, which is how a crash is
 * played: one manager goes away without its restore and another starts on the same path. The
 * parsers are tested apart, on literal tool output.
 */
#include "FakeNetwork.h"
#include "AwaitTask.h"
#include "app/platform/SystemDnsManager.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using nlohmann::ordered_json;

namespace {

// Must equal the address the manager appends, since the tests compare whole lists, order included.
const char* kResolver = "223.5.5.5";

// The interface chooses the service the manager should act on: en0 leads to Wi-Fi, en10 to USB LAN
// and en6 to the disabled Bluetooth PAN. Keep the order of the services, as one test reaches Wi-Fi
// by its index 1.
ordered_json network(ordered_json wifiDns, const char* defaultInterface = "en0")
{
    return ordered_json {
        { "services",
            ordered_json::array({
                { { "name", "Bluetooth PAN" }, { "device", "en6" }, { "enabled", false },
                    { "dns", ordered_json::array() } },
                { { "name", "Wi-Fi" }, { "device", "en0" }, { "enabled", true }, { "dns", wifiDns } },
                { { "name", "USB LAN" }, { "device", "en10" }, { "enabled", true }, { "dns", { "10.0.0.1" } } },
            }) },
        { "defaultInterface", defaultInterface },
    };
}

class SystemDnsTest : public FakeNetwork {
protected:
    QString savedListPath() const { return path(QStringLiteral("home/system_dns.json")); }
    // Each call makes a new manager on the same file path, so two managers in one test share the
    // saved file but nothing held in memory.
    SystemDnsManager manager() { return SystemDnsManager(savedListPath(), ToolPaths::onPath()); }
    ordered_json dnsOf(const char* service)
    {
        const ordered_json current = state();
        for (const auto& s : current["services"])
            if (s["name"] == service)
                return s["dns"];
        // An unknown name gives JSON null, which differs from the empty array of a service with no
        // servers, so a misspelt name cannot pass as an empty list.
        return nullptr;
    }
    int writes() const
    {
        int n = 0;
        // Adds 1 for a call that sets servers and 0 for reads and route lookups. value(0) gives an
        // empty string for a call without arguments, where at(0) would be out of range.
        for (const ToolCall& call : calls())
            n += call.args.value(0) == u"-setdnsservers";
        return n;
    }
};

} // namespace

TEST(SystemDnsParseTest, FindsTheServiceOfTheDefaultRouteInterface)
{
    // USB LAN on en10 comes before Wi-Fi on en1, so a search that matched only the start of the
    // device name would return USB LAN for en1. The extra spaces around Wi-Fi must be trimmed from
    // the result.
    const QString order = QStringLiteral("An asterisk (*) denotes that a network service is disabled.\n"
                                         "(1) USB LAN\n(Hardware Port: USB LAN, Device: en10)\n\n"
                                         "(2)   Wi-Fi  \n(Hardware Port: Wi-Fi, Device: en1)\n\n"
                                         "(*) Old\n(Hardware Port: Old, Device: en7)\n");
    EXPECT_EQ(SystemDnsManager::parseServiceForDevice(order, QStringLiteral("en1")), QStringLiteral("Wi-Fi"));
    EXPECT_EQ(SystemDnsManager::parseServiceForDevice(order, QStringLiteral("en10")), QStringLiteral("USB LAN"));
    // A disabled service has no numbered line; an unknown device no block.
    EXPECT_EQ(SystemDnsManager::parseServiceForDevice(order, QStringLiteral("en7")), std::nullopt);
    EXPECT_EQ(SystemDnsManager::parseServiceForDevice(order, QStringLiteral("en2")), std::nullopt);

    EXPECT_EQ(SystemDnsManager::parseRouteInterface(QStringLiteral("  gateway: 1.2.3.4\n  interface: en0\n")),
        QStringLiteral("en0"));
    EXPECT_EQ(SystemDnsManager::parseRouteInterface(QStringLiteral("  interface: en0 extra\n")), std::nullopt);
    EXPECT_EQ(SystemDnsManager::parseRouteInterface(QStringLiteral("route: not in table\n")), std::nullopt);

    // The tool reports an empty list as a sentence, which must not be taken for a server entry.
    EXPECT_EQ(SystemDnsManager::parseDnsServers(QStringLiteral("There aren't any DNS Servers set on Wi-Fi.\n")),
        QStringList());
    EXPECT_EQ(SystemDnsManager::parseDnsServers(QStringLiteral("1.1.1.1\n8.8.8.8\n")),
        (QStringList { QStringLiteral("1.1.1.1"), QStringLiteral("8.8.8.8") }));
}

TEST_F(SystemDnsTest, AddAppendsTheResolverAndRestoreWritesTheListBack)
{
    struct Case {
        const char* name;
        ordered_json before;
        ordered_json added;
    };
    // The case without servers has to stay last: the check after the loop reads the last recorded
    // call and expects its "Empty".
    const Case cases[] = {
        { "servers set", { "1.1.1.1", "8.8.8.8" }, { "1.1.1.1", "8.8.8.8", kResolver } },
        { "no servers set", ordered_json::array(), { kResolver } },
    };
    for (const Case& c : cases) {
        setState(network(c.before));
        SystemDnsManager dns = manager();
        waitForTask(dns.setSystemDns(false));
        EXPECT_EQ(dnsOf("Wi-Fi"), c.added) << c.name;
        EXPECT_EQ(dnsOf("USB LAN"), ordered_json({ "10.0.0.1" })) << c.name;
        EXPECT_TRUE(QFile::exists(savedListPath())) << c.name;
        waitForTask(dns.setSystemDns(true));
        EXPECT_EQ(dnsOf("Wi-Fi"), c.before) << c.name;
        EXPECT_FALSE(QFile::exists(savedListPath())) << c.name;
    }
    // An empty list goes back as "Empty".
    EXPECT_EQ(calls().last().args,
        (QStringList { QStringLiteral("-setdnsservers"), QStringLiteral("Wi-Fi"), QStringLiteral("Empty") }));
}

TEST_F(SystemDnsTest, AResolverAlreadyThereIsNotAddedButRestoredWithTheList)
{
    setState(network({ "1.1.1.1", kResolver }));
    SystemDnsManager dns = manager();
    waitForTask(dns.setSystemDns(false));
    // The resolver is already in the list, so nothing is written, yet the list is still saved. The
    // restore then makes its one write even though the list is unchanged.
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(dns.savedDnsServers(), (QStringList { QStringLiteral("1.1.1.1"), QString::fromLatin1(kResolver) }));
    waitForTask(dns.setSystemDns(true));
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(dnsOf("Wi-Fi"), ordered_json({ "1.1.1.1", kResolver }));
}

TEST_F(SystemDnsTest, RestoreBeforeAnyAddRunsNoCommand)
{
    setState(network({ "1.1.1.1" }));
    SystemDnsManager dns = manager();
    waitForTask(dns.setSystemDns(true));
    // Stricter than counting writes: not even the route or the current servers are looked up when
    // no list was saved.
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(SystemDnsTest, RestoreFollowsTheDefaultRouteToItsNewService)
{
    setState(network({ "1.1.1.1" }));
    SystemDnsManager dns = manager();
    waitForTask(dns.setSystemDns(false));
    ordered_json moved = state();
    moved["defaultInterface"] = "en10";
    setState(moved);
    waitForTask(dns.setSystemDns(true));
    EXPECT_EQ(dnsOf("USB LAN"), ordered_json({ "1.1.1.1" }));
}

TEST_F(SystemDnsTest, NoActiveServiceDoesNothing)
{
    struct Case {
        const char* name;
        ordered_json network;
    };
    ordered_json threeParts = network({ "1.1.1.1" });
    // The interface line splits into three parts, "interface:", "en0" and "en1", and is refused
    // although en0 alone would lead to Wi-Fi.
    threeParts["routeOutput"] = "  interface: en0 en1\n";
    ordered_json noRoute = network({ "1.1.1.1" });
    noRoute.erase("defaultInterface");
    ordered_json disabled = network({ "1.1.1.1" }, "en6");
    const Case cases[]
        = { { "three parts", threeParts }, { "no default route", noRoute }, { "disabled service", disabled } };
    for (const Case& c : cases) {
        setState(c.network);
        clearCalls();
        SystemDnsManager dns = manager();
        waitForTask(dns.setSystemDns(false));
        EXPECT_EQ(writes(), 0) << c.name;
        EXPECT_EQ(dns.savedDnsServers(), std::nullopt) << c.name;
    }
}

TEST_F(SystemDnsTest, AFailedReadSavesNothingAndWritesNothing)
{
    ordered_json failing = network({ "1.1.1.1" });
    failing["failures"] = { { "-getdnsservers Wi-Fi", 4 } };
    setState(failing);
    SystemDnsManager dns = manager();
    waitForTask(dns.setSystemDns(false));
    EXPECT_EQ(writes(), 0);
    // A failed read must not count as an empty list: saved as one, it would be restored as "Empty"
    // and wipe out 1.1.1.1.
    EXPECT_EQ(dns.savedDnsServers(), std::nullopt);
}

TEST_F(SystemDnsTest, AStartAfterACrashPutsTheSavedListBack)
{
    setState(network({ "1.1.1.1" }));
    {
        SystemDnsManager crashed = manager();
        waitForTask(crashed.setSystemDns(false));
        // The process ends here without its restore.
    }
    // The resolver is still set after the first manager is destroyed, so its destructor does not
    // restore and the next start has work to do.
    EXPECT_EQ(dnsOf("Wi-Fi"), ordered_json({ "1.1.1.1", kResolver }));

    SystemDnsManager next = manager();
    waitForTask(next.restoreAfterCrash());
    EXPECT_EQ(dnsOf("Wi-Fi"), ordered_json({ "1.1.1.1" }));
    EXPECT_FALSE(QFile::exists(savedListPath()));

    // A clean start has nothing to put back.
    clearCalls();
    SystemDnsManager clean = manager();
    waitForTask(clean.restoreAfterCrash());
    EXPECT_TRUE(calls().isEmpty());
}

// The list a crashed run left is put back once, to the service it came from:
// it is not this run's saved list, so the exit does not write it again over
// what the user set since.
TEST_F(SystemDnsTest, ACrashRestoreRunsOnceAndOnTheServiceItCameFrom)
{
    setState(network({ "1.1.1.1" }));
    {
        SystemDnsManager crashed = manager();
        waitForTask(crashed.setSystemDns(false));
    }
    // Meanwhile the default route moved to the other service.
    ordered_json moved = state();
    moved["defaultInterface"] = "en10";
    setState(moved);

    SystemDnsManager next = manager();
    waitForTask(next.restoreAfterCrash());
    // The route now points to en10, so Wi-Fi can be found only through what was saved with the
    // list.
    EXPECT_EQ(dnsOf("Wi-Fi"), ordered_json({ "1.1.1.1" }));
    EXPECT_EQ(dnsOf("USB LAN"), ordered_json({ "10.0.0.1" })) << "not written to the service of the moment";

    // The user sets other servers; the exit's restore leaves them alone.
    ordered_json changed = state();
    changed["services"][1]["dns"] = { "9.9.9.9" };
    // With the route back on en0, a mistaken second restore would hit Wi-Fi and overwrite 9.9.9.9.
    // Left on en10, it would miss Wi-Fi and the last check would prove less.
    changed["defaultInterface"] = "en0";
    setState(changed);
    clearCalls();
    waitForTask(next.setSystemDns(true));
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(dnsOf("Wi-Fi"), ordered_json({ "9.9.9.9" }));
}

TEST_F(SystemDnsTest, AFailedRestoreKeepsTheListForTheNextStart)
{
    setState(network({ "1.1.1.1" }));
    SystemDnsManager dns = manager();
    waitForTask(dns.setSystemDns(false));
    // The failure is put in after the add, on top of the current state, so that only the restore's
    // write meets it.
    ordered_json failing = state();
    failing["failures"] = { { "-setdnsservers Wi-Fi", 1 } };
    setState(failing);
    waitForTask(dns.setSystemDns(true));
    EXPECT_TRUE(QFile::exists(savedListPath()));
}

TEST_F(SystemDnsTest, AToolThatCannotStartRaises)
{
    setState(network({ "1.1.1.1" }));
    SystemDnsManager dns(
        savedListPath(), ToolPaths { QStringLiteral("networksetup"), QStringLiteral("/nonexistent/route") });
    // A tool that cannot be started raises through the task, unlike one that runs and fails, which
    // the tests above wait for without an exception.
    EXPECT_THROW(waitForTask(dns.setSystemDns(false)), CommandStartError);
}

TEST_F(SystemDnsTest, AHangingRouteEndsAtTheTimeLimitAsNoService)
{
    ordered_json hanging = network({ "1.1.1.1" });
    hanging["hang"] = { "route" };
    setState(hanging);
    // The runner's limit of 3000 ms ends the hanging route call. The task then finishes normally,
    // with nothing written, as if there were no default route.
    SystemDnsManager dns(savedListPath(), ToolPaths::onPath(), ToolRunner(std::chrono::milliseconds(3000)));
    waitForTask(dns.setSystemDns(false));
    EXPECT_EQ(writes(), 0);
}
