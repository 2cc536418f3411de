// The public-IP race against local stand-in services: the first usable answer
// wins, failures only count, and a newer check always decides the state.
#include "WaitFor.h"
#include "DashboardFixture.h"
#include "IpLookupServer.h"
#include "AwaitTask.h"
#include "pages/main/DashboardCardsModel.h"
#include "pages/main/NetworkDetector.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QTest>

using namespace vantorel;
using namespace vantorel::test;

namespace {

// Describes a running server as a lookup service. The keys name the JSON fields to read, and the
// defaults fit bodies such as {"ip":…,"cc":…}.
IpLookupService service(const IpLookupServer& server, const char* ipKey = "ip", const char* countryKey = "cc")
{
    return { server.url(), QString::fromLatin1(ipKey), QString::fromLatin1(countryKey) };
}

// The network manager is declared before the detector, whose initialiser takes it.
class NetworkDetection : public DashboardFixture {
protected:
    void SetUp() override { container->initProvider.set(true); }
    QNetworkAccessManager network;
    NetworkDetector detector { *container, network };
};

// The slow service needs 3000 ms but the wait allows 2000, so the test fails if the detector waits
// for each answer. The address given as the number 42 is not usable, although its status is 200.
TEST_F(NetworkDetection, FirstUsableAnswerWinsOverSlowAndFailingServices)
{
    IpLookupServer fast(200, R"({"query":"203.0.113.7","countryCode":"DE"})");
    IpLookupServer slow(200, R"({"ip":"198.51.100.1","cc":"US"})", 3000);
    IpLookupServer failing(500, "{}");
    IpLookupServer wrongType(200, R"({"ip":42,"cc":"FR"})");
    detector.setServices({ service(slow), service(failing), service(wrongType), service(fast, "query", "countryCode") });
    detector.runPublicIpCheck();
    // Loading is set before the call returns, while the lookups are still under way.
    EXPECT_TRUE(detector.state.value().isLoading);
    VT_WAIT_FOR_MS(!detector.state.value().isLoading, 2000);
    ASSERT_TRUE(detector.state.value().ipInfo);
    EXPECT_EQ(detector.state.value().ipInfo->ip, u"203.0.113.7"_qs);
    EXPECT_EQ(detector.state.value().ipInfo->countryCode, u"DE"_qs);
}

TEST_F(NetworkDetection, AllFailingEndsLoadingWithoutAnAddress)
{
    IpLookupServer failing(500, "{}");
    IpLookupServer garbled(200, "not json");
    detector.setServices({ service(failing), service(garbled) });
    detector.runPublicIpCheck();
    VT_WAIT_FOR_MS(!detector.state.value().isLoading, 2000);
    EXPECT_FALSE(detector.state.value().ipInfo);
    // Idle without a result: a resume asks for a new check.
    const qint64 before = container->checkIpNumProvider.value();
    detector.retryIpCheckIfIdle();
    // A retry does not look anything up here; it raises the check counter by one.
    EXPECT_EQ(container->checkIpNumProvider.value(), before + 1);
}

// Both checks overlap: the older one's answer is held back for 400 ms while the newer one starts
// and finishes.
TEST_F(NetworkDetection, ANewerCheckWinsOverAnOlderOne)
{
    IpLookupServer old(200, R"({"ip":"198.51.100.1","cc":"US"})", 400);
    detector.setServices({ service(old) });
    QCoro::Task<void> older = detector.runPublicIpCheck();
    const qint64 firstStamp = detector.runStamp();
    // The older request must have reached its server first, or there would be no overlap to test.
    VT_WAIT_FOR_MS(old.requests == 1, 2000);

    IpLookupServer newer(200, R"({"ip":"203.0.113.9","cc":"JP"})");
    detector.setServices({ service(newer) });
    detector.runPublicIpCheck();
    // Each check takes a higher stamp than the one before, which tells a newer check from an older
    // one.
    EXPECT_GT(detector.runStamp(), firstStamp);
    VT_WAIT_FOR_MS(!detector.state.value().isLoading, 2000);
    ASSERT_TRUE(detector.state.value().ipInfo);
    EXPECT_EQ(detector.state.value().ipInfo->ip, u"203.0.113.9"_qs);
    // The older check has ended, whatever its answer: it changed nothing.
    waitForTask(std::move(older));
    EXPECT_EQ(detector.state.value().ipInfo->ip, u"203.0.113.9"_qs);
}

// The older check would have a usable address, but the newer one found none. The newer failure
// must end the loading state, and the late address must not fill it in.
TEST_F(NetworkDetection, ANewerFailingCheckEndsItsLoadingState)
{
    IpLookupServer old(200, R"({"ip":"198.51.100.1","cc":"US"})", 400);
    detector.setServices({ service(old) });
    QCoro::Task<void> older = detector.runPublicIpCheck();
    VT_WAIT_FOR_MS(old.requests == 1, 2000);
    IpLookupServer failing(500, "{}");
    detector.setServices({ service(failing) });
    detector.runPublicIpCheck();
    VT_WAIT_FOR_MS(!detector.state.value().isLoading, 2000);
    // Waits for the older check to end, so that its answer could have done its damage before the
    // state is read.
    waitForTask(std::move(older));
    EXPECT_FALSE(detector.state.value().isLoading);
    EXPECT_FALSE(detector.state.value().ipInfo);
}

// No proxy is started here. With an address already known, the second check ends at once, and the
// server's count stays at 1.
TEST_F(NetworkDetection, StoppedProxyKeepsAKnownAddressWithoutARequest)
{
    IpLookupServer fast(200, R"({"ip":"203.0.113.7","cc":"DE"})");
    detector.setServices({ service(fast) });
    detector.runPublicIpCheck();
    VT_WAIT_FOR_MS(detector.state.value().ipInfo.has_value(), 2000);
    QCoro::Task<void> again = detector.runPublicIpCheck();
    EXPECT_FALSE(detector.state.value().isLoading);
    EXPECT_TRUE(again.isReady()) << "ended without waiting for an answer";
    EXPECT_EQ(fast.requests, 1);
}

} // namespace
