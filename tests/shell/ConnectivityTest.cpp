// The root view's connectivity reports: ignored until start-up has finished,
// then a local-address refresh each time and a public-IP check whenever the
// VPN presence stayed as it was.
#include "ManualClock.h"
#include "shell/ConnectivityHandler.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Recorder {
    bool startupDone = false;
    QStringList log;
    QList<std::optional<QString>> localIps;
    int ipChecks = 0;
    // The address is read on this clock.
    test::ManualClock clock;
    static constexpr std::chrono::milliseconds kDelay { ConnectivityHandler::kLocalIpDelayMs };

    ConnectivityHandler::Hooks hooks()
    {
        ConnectivityHandler::Hooks h;
        h.startupDone = [this] { return startupDone; };
        h.log = [this](const QString& line) { log << line; };
        h.setLocalIp = [this](std::optional<QString> ip) { localIps << ip; };
        h.findLocalIp = [] { return u"192.168.1.20"_s; };
        h.triggerIpCheck = [this] { ++ipChecks; };
        return h;
    }
};

TEST(Connectivity, BeforeStartupDoneOnlyLogs)
{
    Recorder r;
    ConnectivityHandler listener(r.hooks(), r.clock);
    listener.onConnectivityChanged({ u"wifi"_s });
    EXPECT_EQ(r.log, QStringList { u"connectivityChanged [wifi]"_s });
    EXPECT_EQ(r.clock.pendingAlarms(), 0) << "no address read to come";
    r.clock.advance(Recorder::kDelay + 1s);
    EXPECT_TRUE(r.localIps.isEmpty());
    EXPECT_EQ(r.ipChecks, 0);
}

TEST(Connectivity, RefreshesTheLocalAddressAndChecksWhenTheVpnPresenceStays)
{
    Recorder r;
    r.startupDone = true;
    ConnectivityHandler listener(r.hooks(), r.clock);

    listener.onConnectivityChanged({ u"wifi"_s });
    // Cleared at once, the address 300 ms later.
    ASSERT_EQ(r.localIps.size(), 1);
    EXPECT_EQ(r.localIps[0], std::nullopt);
    r.clock.advance(Recorder::kDelay - 1ms);
    EXPECT_EQ(r.localIps.size(), 1);
    r.clock.advance(1ms);
    ASSERT_EQ(r.localIps.size(), 2);
    EXPECT_EQ(r.localIps[1], std::optional<QString>(u"192.168.1.20"_s));
    // No VPN before, none now: the same presence.
    EXPECT_EQ(r.ipChecks, 1);

    listener.onConnectivityChanged({ u"wifi"_s, u"vpn"_s });
    EXPECT_EQ(r.ipChecks, 1);
    listener.onConnectivityChanged({ u"vpn"_s, u"wifi"_s });
    EXPECT_EQ(r.ipChecks, 2);
    listener.onConnectivityChanged({ u"ethernet"_s });
    EXPECT_EQ(r.ipChecks, 2);
    listener.onConnectivityChanged({ u"ethernet"_s });
    EXPECT_EQ(r.ipChecks, 3);
    // Four more reports in a row: each clears the address and reads it once.
    ASSERT_EQ(r.localIps.size(), 6);
    r.clock.advance(Recorder::kDelay);
    EXPECT_EQ(r.localIps.size(), 10);
    EXPECT_EQ(r.clock.pendingAlarms(), 0);
}

TEST(Connectivity, AReadStillToComeGoesWithTheHandler)
{
    Recorder r;
    r.startupDone = true;
    {
        ConnectivityHandler listener(r.hooks(), r.clock);
        listener.onConnectivityChanged({ u"wifi"_s });
        EXPECT_EQ(r.clock.pendingAlarms(), 1);
    }
    EXPECT_EQ(r.clock.pendingAlarms(), 0);
    r.clock.advance(Recorder::kDelay);
    EXPECT_EQ(r.localIps.size(), 1);
}

} // namespace
