/*
 * Runs the system proxy code against fake command-line tools. A test describes the network as JSON
 * with setState, runs a task to its end, and then compares the calls the fakes recorded with lists
 * built by onCommands and offCommands. Those lists are compared whole, so the order of commands
 * within a service is part of what is checked. The state has to be set before the task runs,
 * because the tools answer from it. The last test puts the watcher on top and checks that state
 * changes turn into the same command batches, one after another.
 */
#include "FakeNetwork.h"
#include "AwaitTask.h"
#include "app/platform/MacSystemProxy.h"
#include "app/platform/SystemProxyManager.h"
#include "app/platform/SystemProxyWatcher.h"
#include "store/state/StateProvider.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using nlohmann::ordered_json;

namespace {

// Takes plain literals, decoded as UTF-8, to keep the expected argument lists short.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

// The batch expected for one service when the proxy goes on: three endpoints, the bypass list,
// then three switches. The switches come last, so no proxy is turned on before its address and
// port are in place.
QList<QStringList> onCommands(const QString& service, const QString& port, const QStringList& bypass)
{
    QStringList bypassCommand { QStringLiteral("-setproxybypassdomains"), service };
    // The tool needs at least one argument here, and the word "Empty" is how it is told to clear
    // the list: no entries for Wi-Fi gives "-setproxybypassdomains Wi-Fi Empty".
    bypassCommand.append(bypass.isEmpty() ? QStringList { QStringLiteral("Empty") } : bypass);
    return {
        QStringList { QStringLiteral("-setwebproxy"), service, QStringLiteral("127.0.0.1"), port },
        QStringList { QStringLiteral("-setsecurewebproxy"), service, QStringLiteral("127.0.0.1"), port },
        QStringList { QStringLiteral("-setsocksfirewallproxy"), service, QStringLiteral("127.0.0.1"), port },
        bypassCommand,
        QStringList { QStringLiteral("-setwebproxystate"), service, QStringLiteral("on") },
        QStringList { QStringLiteral("-setsecurewebproxystate"), service, QStringLiteral("on") },
        QStringList { QStringLiteral("-setsocksfirewallproxystate"), service, QStringLiteral("on") },
    };
}

// The batch expected when the proxy goes off. It also switches off the automatic proxy, which the
// batch for switching on never touches, and it empties the bypass list last.
QList<QStringList> offCommands(const QString& service)
{
    return {
        QStringList { QStringLiteral("-setautoproxystate"), service, QStringLiteral("off") },
        QStringList { QStringLiteral("-setwebproxystate"), service, QStringLiteral("off") },
        QStringList { QStringLiteral("-setsecurewebproxystate"), service, QStringLiteral("off") },
        QStringList { QStringLiteral("-setsocksfirewallproxystate"), service, QStringLiteral("off") },
        QStringList { QStringLiteral("-setproxybypassdomains"), service, QStringLiteral("Empty") },
    };
}

// Holds quotes, an apostrophe, spaces, a command substitution and a semicolon, so a shell would
// split or expand it. Passed as one argument it must arrive unchanged.
const char* kOddName = "Thunderbolt \"Dock\" Ethernet's $(touch x) ;";

// Two enabled services and one disabled, so a full run makes one listing call plus two batches.
ordered_json twoServices()
{
    return ordered_json { { "services",
        ordered_json::array({
            { { "name", "Wi-Fi" }, { "device", "en0" }, { "enabled", true } },
            { { "name", kOddName }, { "device", "en5" }, { "enabled", true } },
            { { "name", "Bluetooth PAN" }, { "device", "en6" }, { "enabled", false } },
        }) } };
}

class SystemProxyTest : public FakeNetwork {
protected:
    // Builds a new manager on each call, with the tools looked up on PATH, where the fakes are
    // found. The limit is how long the runner lets a tool run, and only the hang test passes its
    // own.
    SystemProxyManager manager(std::chrono::milliseconds limit = ToolRunner::kDefaultTimeLimit)
    {
        return SystemProxyManager(ToolPaths::onPath(), ToolRunner(limit), log());
    }
};

} // namespace

TEST(NetworkServiceListTest, KeepsEnabledServicesInOrder)
{
    struct Case {
        const char* output;
        QStringList services;
    };
    // The first case drops the heading and the starred, disabled service. The second has no
    // heading and keeps its first line, so the heading is not recognised by position alone; it
    // also trims outer blanks and the carriage return but leaves the inner spaces and the slash.
    const Case cases[] = {
        { "An asterisk (*) denotes that a network service is disabled.\nWi-Fi\n*Bluetooth PAN\n\n", list({ "Wi-Fi" }) },
        { "  USB 10/100 LAN  \r\nWi-Fi\n", list({ "USB 10/100 LAN", "Wi-Fi" }) },
        { "*Only Disabled\n", {} },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MacSystemProxy::parseNetworkServices(QString::fromUtf8(c.output)), c.services) << c.output;
}

TEST(ProxyCommandsTest, BypassEntriesStayAsStoredAndAnEmptyListIsEmpty)
{
    // Only the command is built and inspected, so this needs neither the fixture nor a fake tool.
    const MacSystemProxy proxy(ToolRunner(), QStringLiteral("/usr/sbin/networksetup"));
    const ShellCommand withList
        = proxy.buildBypassCommand(QStringLiteral("Wi-Fi"), list({ "*.local", "192.168.0.0/16" }));
    EXPECT_EQ(withList.executable(), QStringLiteral("/usr/sbin/networksetup"));
    EXPECT_EQ(withList.arguments(), list({ "-setproxybypassdomains", "Wi-Fi", "*.local", "192.168.0.0/16" }));
    EXPECT_EQ(proxy.buildBypassCommand(QStringLiteral("Wi-Fi"), {}).arguments(),
        list({ "-setproxybypassdomains", "Wi-Fi", "Empty" }));
}

TEST_F(SystemProxyTest, SetRunsTheSevenCommandsOnEveryEnabledServiceWithOddNamesAsOneArgument)
{
    setState(twoServices());
    const QStringList bypass = list({ "localhost", "*.local" });
    // The temporary manager lives until the whole expression ends, which is after waitForTask has
    // returned. Keeping the task and waiting for it in a later statement would let it run on after
    // its manager is gone.
    EXPECT_TRUE(waitForTask(manager().setSystemProxy(7890, bypass)));

    const QList<ToolCall> all = calls();
    // An ASSERT, because first() must not be called on an empty list.
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(), (ToolCall { QStringLiteral("networksetup"), list({ "-listallnetworkservices" }) }));
    // One listing and seven commands for each of the two enabled services: 15 calls.
    EXPECT_EQ(all.size(), 1 + 2 * 7);
    // Calls are compared per service, which fixes the order inside a batch but leaves open how the
    // batches of different services interleave.
    EXPECT_EQ(callsFor(QStringLiteral("Wi-Fi")), onCommands(QStringLiteral("Wi-Fi"), QStringLiteral("7890"), bypass));
    EXPECT_EQ(
        callsFor(QString::fromUtf8(kOddName)), onCommands(QString::fromUtf8(kOddName), QStringLiteral("7890"), bypass));
    EXPECT_TRUE(callsFor(QStringLiteral("Bluetooth PAN")).isEmpty());
    // If a shell had read the odd name, its $(touch x) would have run; this looks for the file it
    // creates.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x"))));
    // The fake keeps, per service and command, the arguments that followed the service name. The
    // port is text there, not a number.
    EXPECT_EQ(state()["proxy"][kOddName]["-setwebproxy"], ordered_json::array({ "127.0.0.1", "7890" }));
}

TEST_F(SystemProxyTest, ClearRunsTheFiveCommandsOnEveryEnabledService)
{
    setState(twoServices());
    EXPECT_TRUE(waitForTask(manager().clearSystemProxy()));
    // One listing and five commands for each of the two enabled services: 11 calls.
    EXPECT_EQ(calls().size(), 1 + 2 * 5);
    EXPECT_EQ(callsFor(QStringLiteral("Wi-Fi")), offCommands(QStringLiteral("Wi-Fi")));
    EXPECT_EQ(callsFor(QString::fromUtf8(kOddName)), offCommands(QString::fromUtf8(kOddName)));
}

TEST_F(SystemProxyTest, PortsOutsideTheRangeRunNothing)
{
    setState(twoServices());
    // 0 and 65536 lie just outside the valid ports; 1 and 65535 below are the outermost accepted
    // ones.
    EXPECT_FALSE(waitForTask(manager().setSystemProxy(0, {})));
    EXPECT_FALSE(waitForTask(manager().setSystemProxy(65536, {})));
    // Not even the listing ran, so the port is checked before any tool is started.
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(waitForTask(manager().setSystemProxy(1, {})));
    EXPECT_TRUE(waitForTask(manager().setSystemProxy(65535, {})));
}

TEST_F(SystemProxyTest, AFailingCommandStopsOnlyItsOwnService)
{
    ordered_json network = twoServices();
    // The key is the command followed by the service. This is the second command of the batch, so
    // Wi-Fi stops after 2 of 7 calls while the other service still gets all 7, and the overall
    // result is false.
    network["failures"] = { { "-setsecurewebproxy Wi-Fi", 1 } };
    setState(network);
    EXPECT_FALSE(waitForTask(manager().setSystemProxy(7890, {})));
    EXPECT_EQ(callsFor(QStringLiteral("Wi-Fi")).size(), 2);
    EXPECT_EQ(callsFor(QString::fromUtf8(kOddName)).size(), 7);
}

TEST_F(SystemProxyTest, NoServiceGivesFalseAndTheWarning)
{
    struct Case {
        const char* name;
        ordered_json network;
    };
    const Case cases[] = {
        { "only disabled", { { "services", ordered_json::array({ { { "name", "Wi-Fi" }, { "enabled", false } } }) } } },
        { "listing fails", { { "services", ordered_json::array({ { { "name", "Wi-Fi" } } }) }, { "listExit", 10 } } },
    };
    for (const Case& c : cases) {
        setState(c.network);
        // The recorded calls would otherwise add up over the cases, and the count of one below
        // would fail in the second.
        clearCalls();
        ProxyState on { true, true, {}, 7890 };
        waitForTask(manager().updateSystemProxyFromState(on));
        // The single call is the listing. With no service to act on, no batch follows it.
        EXPECT_EQ(calls().size(), 1) << c.name;
        EXPECT_FALSE(waitForTask(manager().clearSystemProxy())) << c.name;
    }
    const QString text = debugLog();
    // One warning per case. The clears in the loop also return false, but they add no line with
    // enable=true.
    EXPECT_EQ(text.count(QStringLiteral("[WARN] [proxy] update system proxy failed enable=true port=7890")), 2)
        << text.toStdString();
}

TEST_F(SystemProxyTest, AMissingToolIsNoServiceNotAnError)
{
    const SystemProxyManager missing(
        ToolPaths { QStringLiteral("/nonexistent/networksetup"), QStringLiteral("/nonexistent/route") }, ToolRunner(),
        log());
    // Tools that cannot be started give a plain false. An exception would come out of waitForTask
    // and fail the test.
    EXPECT_FALSE(waitForTask(missing.setSystemProxy(7890, {})));
    EXPECT_FALSE(waitForTask(missing.clearSystemProxy()));
}

TEST_F(SystemProxyTest, AnAbsoluteToolPathNeedsNoPath)
{
    setState(twoServices());
    // The fakes are no longer on PATH; only the absolute paths reach them.
    qputenv("PATH", "/usr/bin:/bin");
    const SystemProxyManager absolute(
        ToolPaths { fakesDir() + QStringLiteral("/networksetup"), fakesDir() + QStringLiteral("/route") }, ToolRunner(),
        log());
    EXPECT_TRUE(waitForTask(absolute.clearSystemProxy()));
}

// Long enough that the fake tool's own start-up on a loaded machine is not taken for a hang.
constexpr std::chrono::milliseconds kHangLimit { 3000 };

TEST_F(SystemProxyTest, AHangingCommandIsStoppedAndFailsItsBatch)
{
    // "hang" names the commands on which the fake does not return. -setwebproxy opens the batch,
    // so the other six commands must not follow.
    ordered_json network { { "services", ordered_json::array({ { { "name", "Wi-Fi" } } }) },
        { "hang", { "-setwebproxy" } } };
    setState(network);
    EXPECT_FALSE(waitForTask(manager(kHangLimit).setSystemProxy(7890, {})));
    // The batch ended at the hung command.
    EXPECT_EQ(callsFor(QStringLiteral("Wi-Fi")).size(), 1);

    // A listing that hangs leaves no services to work on, so clearing reports false just as it
    // does when the listing fails.
    network["hang"] = { "-listallnetworkservices" };
    setState(network);
    EXPECT_FALSE(waitForTask(manager(kHangLimit).clearSystemProxy()));
}

TEST_F(SystemProxyTest, TheWatcherClearsAtMountAndAppliesEveryChangeInOrder)
{
    setState(ordered_json { { "services", ordered_json::array({ { { "name", "Wi-Fi" } } }) } });
    // The core is not started yet, so although the system proxy is wanted, the watcher's first job
    // is to switch it off.
    StateProvider<ProxyState> proxyState(QStringLiteral("proxyStateProvider"), ProxyState { false, true, {}, 7890 });
    SystemProxyManager proxies = manager();
    // Declared after the provider and the manager it works with, so it is destroyed before them.
    SystemProxyWatcher watcher(proxies, sourceOf<ProxyState>(proxyState), log());
    // The core starts, then the user switches the proxy off at once.
    proxyState.update([](ProxyState s) {
        s.isStart = true;
        return s;
    });
    // No event loop runs between the two updates, so the "on" state is already outdated when its
    // batch runs. It is still expected in full: changes are queued, not merged.
    proxyState.update([](ProxyState s) {
        s.systemProxy = false;
        return s;
    });
    // Asked first because a chain that is already idle has no drained signal left to send, and the
    // wait would run into its timeout.
    if (!watcher.chain().isIdle()) {
        QSignalSpy drained(&watcher.chain(), &SerialChain::drained);
        ASSERT_TRUE(drained.wait(20000));
    }
    // Off at mount, on after the start, off after the switch: 5 + 7 + 5 = 17 commands in exactly
    // this order.
    QList<QStringList> expected = offCommands(QStringLiteral("Wi-Fi"));
    expected.append(onCommands(QStringLiteral("Wi-Fi"), QStringLiteral("7890"), {}));
    expected.append(offCommands(QStringLiteral("Wi-Fi")));
    EXPECT_EQ(callsFor(QStringLiteral("Wi-Fi")), expected);
    EXPECT_EQ(state()["proxy"]["Wi-Fi"]["-setwebproxystate"], ordered_json::array({ "off" }));
}
