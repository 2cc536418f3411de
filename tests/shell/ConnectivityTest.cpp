// The root view's connectivity reports: ignored until start-up has finished,
// then a local-address refresh each time and a public-IP check whenever the
// VPN presence stayed as it was.
#include "WaitFor.h"
#include "shell/ConnectivityHandler.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Recorder {
    bool startupDone = false;
    QStringList log;
    QList<std::optional<QString>> localIps;
    int ipChecks = 0;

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
    ConnectivityHandler listener(r.hooks());
    listener.onConnectivityChanged({ u"wifi"_s });
    EXPECT_EQ(r.log, QStringList { u"connectivityChanged [wifi]"_s });
    QTest::qWait(ConnectivityHandler::kLocalIpDelayMs + 50);
    EXPECT_TRUE(r.localIps.isEmpty());
    EXPECT_EQ(r.ipChecks, 0);
}

TEST(Connectivity, RefreshesTheLocalAddressAndChecksWhenTheVpnPresenceStays)
{
    Recorder r;
    r.startupDone = true;
    ConnectivityHandler listener(r.hooks());

    listener.onConnectivityChanged({ u"wifi"_s });
    // Cleared at once, the address 300 ms later.
    ASSERT_EQ(r.localIps.size(), 1);
    EXPECT_EQ(r.localIps[0], std::nullopt);
    VT_WAIT_FOR_MS(r.localIps.size() == 2, 2000);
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
}

} // namespace
