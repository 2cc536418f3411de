/*
 * Takes HostDiscovery from its sources to a chosen base URL, with AccountServer acting as manifest
 * host, DNS-over-HTTPS resolver and API host on loopback. A round collects candidates from the
 * HTTP manifests, turns to DNS TXT records when these give none, and probes what it found; a
 * candidate that proves to hold the codec key ends up in ApiHelper::baseURL(). Failed rounds can
 * be retried. Much of this doesn't show in return values, so the tests also match captured log
 * lines, and rewording such a message breaks them.
 */
#include "AccountTestSupport.h"

#include "account/HostDiscovery.h"
#include "common/Formatting.h"

#include <QSignalSpy>
#include <algorithm>
#include <QTest>

namespace vantorel {
namespace {

using Mode = standin::AccountServer::Mode;
using namespace std::chrono_literals;

class HostDiscoveryTest : public test::AccountTest {
protected:
    // Retry waits of 10 ms keep the tests with retries quick; they are also why a log line
    // announces a retry in "0s".
    HostDiscovery::Settings settings(QStringList sources, QStringList resolvers = {})
    {
        return {std::move(sources), std::move(resolvers), {10ms, 10ms, 10ms}, 5s, 40s};
    }
    QString manifest() const { return m_server->baseUrl() + QStringLiteral("/manifest"); }
    // A port with nothing listening.
    static QString deadUrl() { return QStringLiteral("http://127.0.0.1:9"); }

    // Raised by the retry hook once per run that gave up, not once per round: a failed first round
    // and a failed retry leave it at 1.
    int failures = 0;
};

TEST_F(HostDiscoveryTest, ManifestCandidateVerifiedAndSelected)
{
    HostDiscovery discovery(settings({manifest()}));
    discovery.setHostRetryHook([this] { ++failures; });
    EXPECT_EQ(test::waitForTask(discovery.getApiBaseUrl()), server().baseUrl());
    EXPECT_EQ(ApiHelper::baseURL(), server().baseUrl());
    EXPECT_TRUE(AccountServiceHosts::instance().contains(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] 已选 baseURL: 127.*.*.*"))) << m_lines.join(u'\n').toStdString();
    // Known: nothing is sent again.
    EXPECT_EQ(test::waitForTask(discovery.getApiBaseUrl()), server().baseUrl());
    // The second call returned the known address, so the counts stay at one manifest fetch and one
    // "config" probe.
    EXPECT_EQ(server().manifestHits(), 1);
    EXPECT_EQ(server().count(QStringLiteral("config")), 1);
    for (const QString& line : m_lines)
        EXPECT_FALSE(line.contains(QString::number(server().port()))) << line.toStdString();
}

TEST_F(HostDiscoveryTest, EmptyManifestMovesOnQuietlyAndDeadFirstHostLoses)
{
    standin::AccountServer second(test::testKey());
    ASSERT_TRUE(second.listen());
    server().setBehaviour(QStringLiteral("manifest"), {Mode::Failure, 0, {}, -1}); // 200, empty body
    second.setManifestCandidates({deadUrl(), second.baseUrl()});
    HostDiscovery discovery(settings({manifest(), second.baseUrl() + QStringLiteral("/manifest")}));
    // With 0 retries the first round has to succeed, although the first source is empty and the
    // second one lists a dead address before the good one.
    EXPECT_EQ(test::waitForTask(discovery.getApiBaseUrl(0)), second.baseUrl());
    EXPECT_EQ(server().manifestHits(), 1);
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] 候选 2 个（来源：HTTP）")));
    EXPECT_FALSE(m_lines.join(u'\n').contains(u"DoH"));
}

TEST_F(HostDiscoveryTest, OnlyTheLastCandidateAnswersAndWins)
{
    standin::AccountServer c(test::testKey());
    ASSERT_TRUE(c.listen());
    server().setManifestCandidates({deadUrl(), QStringLiteral("http://127.0.0.1:19"), c.baseUrl()});
    HostDiscovery discovery(settings({manifest()}));
    EXPECT_EQ(test::waitForTask(discovery.getApiBaseUrl(0)), c.baseUrl());
}

TEST_F(HostDiscoveryTest, TxtRecordSplitIntoStringsThroughRacingResolvers)
{
    server().setTxtCandidates(QStringLiteral("api.example.test"), {server().baseUrl()}, 17);
    const QString resolve = server().baseUrl() + QStringLiteral("/resolve");
    const QString query = server().baseUrl() + QStringLiteral("/dns-query");
    // The scheme is in upper case here and in lower case in other tests, so both spellings must be
    // taken as DNS. Nothing listens at the first resolver; the others still have to deliver the
    // record.
    HostDiscovery discovery(settings({QStringLiteral("DNS://api.example.test")},
                                     {deadUrl() + QStringLiteral("/resolve"), query, query, resolve}));
    EXPECT_EQ(test::waitForTask(discovery.getApiBaseUrl(0)), server().baseUrl());
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] HTTP manifest 无候选 → 尝试 DNS(DoH)")));
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] DoH 命中: ap***.test → 1 候选")))
        << m_lines.join(u'\n').toStdString();
}

TEST_F(HostDiscoveryTest, UnverifiedCandidateIsNotMadeTheBaseUrl)
{
    // A host that answers the probe with a JSON object, but not with our key.
    standin::AccountServer stranger(QByteArray(32, 'z'));
    ASSERT_TRUE(stranger.listen());
    server().setManifestCandidates({stranger.baseUrl()});
    HostDiscovery discovery(settings({manifest()}));
    discovery.setHostRetryHook([this] { ++failures; });
    EXPECT_FALSE(test::waitForTask(discovery.getApiBaseUrl(1)));
    EXPECT_TRUE(ApiHelper::baseURL().isEmpty());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(server().manifestHits(), 2) << "first round and one retry";
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] 第 1/1 次自动重试，0s 后开始")));
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] 本次失败：候选全部验证失败")));
    // Being a candidate is enough to be listed here: the host is registered although its
    // verification failed and it did not become the base URL.
    EXPECT_TRUE(AccountServiceHosts::instance().contains(QStringLiteral("127.0.0.1")));
}

TEST_F(HostDiscoveryTest, EverySourceFailing)
{
    server().setBehaviour(QStringLiteral("manifest"), {Mode::HttpError, 0, {}, -1});
    const QString resolve = server().baseUrl() + QStringLiteral("/resolve");
    HostDiscovery discovery(settings({manifest(), QStringLiteral("dns://missing.example.test")},
                                     {resolve, resolve, resolve, resolve}));
    discovery.setHostRetryHook([this] { ++failures; });
    EXPECT_FALSE(test::waitForTask(discovery.getApiBaseUrl(0)));
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] DoH 未取到 TXT: mi***.test")));
    // No TXT record is set for this name, so DNS gives no candidate either. The failure message
    // therefore differs from the one for candidates that were found but failed verification.
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] 本次失败：HTTP 与 DNS 均无候选地址")));
    EXPECT_TRUE(m_lines.contains(QStringLiteral("[discovery] 发现失败（首次 + 0 次重试），无候选")));
}

TEST_F(HostDiscoveryTest, CallersShareOneRunAndStartUpWaitsFiveSecondsAtMost)
{
    server().setBehaviour(QStringLiteral("manifest"), {Mode::Normal, 400, {}, 1});
    auto s = settings({manifest()});
    s.startupWait = 50ms;
    HostDiscovery discovery(s);
    // The manifest takes 400 ms and start-up waits only 50 ms, so this returns with the run still
    // going. Without that gap isRunning() below would be false and there would be no run to join.
    test::waitForTask(discovery.discoverApiHostAtStartup());
    EXPECT_TRUE(m_appLines.contains(QStringLiteral("[INIT] No available API host found. Please check network.")));
    EXPECT_TRUE(discovery.isRunning());
    // A second caller joins the run that start-up left going.
    EXPECT_EQ(test::waitForTask(discovery.getApiBaseUrl()), server().baseUrl());
    EXPECT_EQ(server().manifestHits(), 1);
    EXPECT_FALSE(discovery.isRunning());
}

TEST_F(HostDiscoveryTest, EveryCallerWaitingForTheRunGetsItsAddress)
{
    server().setBehaviour(QStringLiteral("manifest"), {Mode::Normal, 200, {}, 1});
    HostDiscovery discovery(settings({manifest()}));
    std::optional<QString> first;
    std::optional<QString> second;
    auto a = test::storeResultOf(discovery.getApiBaseUrl(), first);
    auto b = test::storeResultOf(discovery.getApiBaseUrl(), second);
    // Runs the event loop until both results are in. Asserting it keeps the lines below from
    // dereferencing an empty optional.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, 5000));
    EXPECT_EQ(*first, server().baseUrl());
    EXPECT_EQ(*second, server().baseUrl());
    EXPECT_EQ(server().manifestHits(), 1);
}

TEST_F(HostDiscoveryTest, RetryMakesTheOlderRunStale)
{
    standin::AccountServer stranger(QByteArray(32, 'z'));
    ASSERT_TRUE(stranger.listen());
    server().setManifestCandidates({stranger.baseUrl()});
    auto s = settings({manifest()});
    // The older run sleeps 300 ms before its retry, which leaves time to restart discovery before
    // it wakes.
    s.retryWaits = {300ms};
    HostDiscovery discovery(s);
    discovery.setHostRetryHook([this] { ++failures; });
    auto older = discovery.getApiBaseUrl(3, 10ms);
    // Only the caller's wait of 10 ms ends here. The run goes on by itself, as its retry line
    // awaited below shows.
    test::waitForTask(std::move(older));
    // The first round has failed; the run waits for its retry.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return std::any_of(m_lines.cbegin(), m_lines.cend(),
                [](const QString& line) { return line.startsWith(QStringLiteral("[discovery] 第 1/3 次自动重试")); });
        },
        5000));
    // With an empty list the manifest offers the server's own address again, as in the first test,
    // so the new run finds a host that passes verification.
    server().setManifestCandidates({});
    EXPECT_TRUE(test::waitForTask(discovery.retryApiHostDiscovery()));
    EXPECT_EQ(discovery.generation(), 1);
    // The older run wakes for its retry, finds itself stale and gives up: its end.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return m_lines.contains(QStringLiteral("[discovery] 本轮发现被重置打断，放弃")); }, 5000));
    EXPECT_EQ(ApiHelper::baseURL(), server().baseUrl());
    // The stale run gives up without calling the hook, and the base URL set by the newer run stays
    // in place.
    EXPECT_EQ(failures, 0);
}

// Scheme, port, path and outer spaces are dropped first. An IPv4 address keeps its first number; a
// longer name keeps two letters and, if it has dots, its last label, so "api.example.com" gives
// "ap***.com". "a.io" and "abcd", four characters long, are hidden entirely.
TEST(MaskHostTest, MasksEveryShape)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://192.168.10.1:8080", "192.*.*.*"}, {"10.0.0.7", "10.*.*.*"},
        {"https://a.io", "***"},                   {"abcd", "***"},
        {"https://api.example.com/x", "ap***.com"}, {"  localhost ", "lo***"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(HostDiscovery::maskHost(QString::fromLatin1(input)), QString::fromLatin1(expected)) << input;
}

} // namespace
} // namespace vantorel
