// The shared exit-country cache: at most eight lookups at a time in request
// order, one lookup for a name asked twice while it waits, answers kept but
// failures not, and the view flag's single retry; then the core's lookup
// through a proxy whose server is a local lookup service.
#include "../../core/CoreLinkFixture.h"
#include "../main/IpLookupServer.h"
#include "WaitFor.h"

#include "pages/panel/home/ExitCountryCache.h"
#include "pages/panel/home/ExitCountryFlag.h"

#include <coroutine>

#include <memory>

namespace vantorel::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Holds one lookup until the test answers it, then resumes it at once.
class Gate final {
public:
    // The awaiter refers to the gate, so a copy made by the compiler still reaches it.
    struct Awaiter {
        Gate* gate;
        bool await_ready() const { return gate->m_ready; }
        void await_suspend(std::coroutine_handle<> waiting) { gate->m_waiting = waiting; }
        QString await_resume() const { return gate->m_country; }
    };

    Awaiter wait() { return Awaiter { this }; }

    void answer(const QString& country)
    {
        m_country = country;
        m_ready = true;
        if (m_waiting)
            std::exchange(m_waiting, {}).resume();
    }

private:
    QString m_country;
    bool m_ready = false;
    std::coroutine_handle<> m_waiting;
};

class ExitCountryCacheTest : public ::testing::Test {
protected:
    ExitCountryCacheTest()
        : cache([this](QString name) { return lookUp(std::move(name)); })
    {
    }

    QCoro::Task<QString> lookUp(QString name)
    {
        calls.append(name);
        gates.push_back(std::make_unique<Gate>());
        Gate* gate = gates.back().get();
        if (throwing)
            throw std::runtime_error("core gone");
        Gate::Awaiter waiting = gate->wait();
        const QString country = co_await waiting;
        co_return country;
    }

    void ask(const QString& name)
    {
        cache.lookupExitCountry(name, [this, name](const QString& country) { answers.append(name + u'=' + country); });
    }

    QStringList calls;
    std::vector<std::unique_ptr<Gate>> gates;
    QStringList answers;
    bool throwing = false;
    ExitCountryCache cache;
};

TEST_F(ExitCountryCacheTest, TwentyNamesRunEightAtATimeInRequestOrder)
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names.append(u"n"_s + QString::number(i));
    for (const QString& name : names)
        ask(name);
    EXPECT_EQ(calls, names.mid(0, 8));
    EXPECT_EQ(cache.running(), 8);
    EXPECT_EQ(cache.queue(), names.mid(8));
    // Each answer lets exactly the next queued name start.
    for (int i = 0; i < 20; ++i) {
        ASSERT_LT(size_t(i), gates.size());
        gates[size_t(i)]->answer(u"C"_s + QString::number(i));
        EXPECT_EQ(calls, names.mid(0, std::min(20, 9 + i))) << i;
    }
    EXPECT_EQ(answers.size(), 20);
    EXPECT_EQ(answers.first(), u"n0=C0"_s);
    EXPECT_EQ(cache.running(), 0);
}

TEST_F(ExitCountryCacheTest, ANameAskedTwiceWhileQueuedIsLookedUpOnceAndThenKnown)
{
    for (int i = 0; i < 8; ++i)
        ask(u"busy"_s + QString::number(i));
    ask(u"a"_s);
    ask(u"a"_s);
    EXPECT_EQ(cache.queue(), QStringList { u"a"_s });
    gates[0]->answer(u"DE"_s);
    ASSERT_EQ(calls.size(), 9);
    EXPECT_EQ(calls.last(), u"a"_s);
    gates[8]->answer(u"JP"_s);
    EXPECT_EQ(answers.count(u"a=JP"_s), 2);

    // Known now: answered at once, without a lookup.
    ask(u"a"_s);
    EXPECT_EQ(answers.last(), u"a=JP"_s);
    EXPECT_EQ(calls.size(), 9);
    EXPECT_EQ(cache.knownCountry(u"a"_s), u"JP"_s);
}

TEST_F(ExitCountryCacheTest, FailedAnswersAreNotKeptAndALookupUnderWayIsNotJoined)
{
    ask(u"a"_s);
    // Already under way, so no longer queued: a second lookup is queued and runs.
    ask(u"a"_s);
    EXPECT_EQ(calls, (QStringList { u"a"_s, u"a"_s }));
    // The first answer reaches every callback waiting at that moment.
    gates[0]->answer(QString());
    EXPECT_EQ(answers, (QStringList { u"a="_s, u"a="_s }));
    gates[1]->answer(QString());
    EXPECT_EQ(answers.size(), 2);
    EXPECT_EQ(cache.knownCountry(u"a"_s), std::nullopt);
    ask(u"a"_s);
    EXPECT_EQ(calls.size(), 3);

    // A lookup that raises counts as an empty answer and frees its place.
    throwing = true;
    ask(u"b"_s);
    EXPECT_EQ(answers.last(), u"b="_s);
    EXPECT_EQ(cache.running(), 1);
}

TEST_F(ExitCountryCacheTest, FlagRetriesOnceWhenAskedAgainAndSkipsAutomaticGroups)
{
    ExitCountryFlag flag;
    flag.setCache(&cache);
    flag.setProxyName(u"p"_s);
    flag.request();
    flag.request();
    EXPECT_TRUE(flag.askedAgain());
    ASSERT_EQ(calls.size(), 1);
    // Nothing found, but asked again meanwhile: one more lookup.
    gates[0]->answer(QString());
    ASSERT_EQ(calls.size(), 2);
    EXPECT_FALSE(flag.askedAgain());
    EXPECT_TRUE(flag.flagSource().isEmpty());
    gates[1]->answer(u"US"_s);
    EXPECT_EQ(flag.country(), u"US"_s);
    EXPECT_EQ(flag.flagSource(), u"qrc:/qt/qml/Vantorel/Components/flags/us.png"_s);
    flag.request();
    EXPECT_EQ(calls.size(), 2);

    for (const QString& type : { u"URLTest"_s, u"fallback"_s, u"urltest"_s }) {
        ExitCountryFlag group;
        group.setCache(&cache);
        group.setProxyName(u"auto"_s);
        group.setProxyType(type);
        group.request();
    }
    EXPECT_EQ(calls.size(), 2);

    // A flag gone before its answer takes nothing.
    auto gone = std::make_unique<ExitCountryFlag>();
    gone->setCache(&cache);
    gone->setProxyName(u"q"_s);
    gone->request();
    gone.reset();
    gates[2]->answer(u"FR"_s);
    EXPECT_EQ(cache.knownCountry(u"q"_s), u"FR"_s);
}

TEST_F(ExitCountryCacheTest, AReusedFlagShowsItsNewProxyAndDropsTheOldAnswer)
{
    ExitCountryFlag flag;
    flag.setCache(&cache);
    flag.setProxyName(u"a"_s);
    flag.request();
    gates[0]->answer(u"US"_s);
    ASSERT_EQ(flag.country(), u"US"_s);

    // The row now shows b: no flag of a, and b is asked for at once.
    flag.setProxyName(u"b"_s);
    EXPECT_EQ(flag.country(), QString());
    EXPECT_TRUE(flag.flagSource().isEmpty());
    ASSERT_EQ(calls, (QStringList { u"a"_s, u"b"_s }));
    // Moved on to c before b's answer: b's answer is not c's.
    flag.setProxyName(u"c"_s);
    gates[1]->answer(u"FR"_s);
    EXPECT_EQ(flag.country(), QString());
    ASSERT_EQ(calls.size(), 3);
    gates[2]->answer(u"JP"_s);
    EXPECT_EQ(flag.country(), u"JP"_s);
    // Back to a known one: its flag at once, from the cache.
    flag.setProxyName(u"a"_s);
    EXPECT_EQ(flag.country(), u"US"_s);
    EXPECT_EQ(calls.size(), 3);
}

// Each proxy's server is a local lookup service that answers slowly; the
// stand-in core asks it through the proxy.
class ExitCountryCoreTest : public CoreLinkTest {
protected:
    void start(quint16 port, int proxies, CoreService::Limits limits = {})
    {
        QByteArray yaml = "mixed-port: 7890\nproxies:\n";
        QByteArray names;
        for (int i = 0; i < proxies; ++i) {
            yaml += "  - {name: p" + QByteArray::number(i) + ", type: ss, server: 127.0.0.1, port: "
                + QByteArray::number(port) + ", cipher: aes-128-gcm, password: x}\n";
            names += (i ? ", p" : "p") + QByteArray::number(i);
        }
        yaml += "proxy-groups:\n  - {name: G, type: select, proxies: [" + names + "]}\nrules:\n  - MATCH,G\n";
        makeConnection(shortLimits(), standInPath(), std::move(limits));
        startAndInit();
        writeConfig(yaml);
        ASSERT_EQ(waitForTask(service().setupConfig({})), QString());
        cache
            = std::make_unique<ExitCountryCache>([this](QString name) { return service().getProxyExitCountry(name); });
    }

    void TearDown() override
    {
        cache.reset();
        CoreLinkTest::TearDown();
    }

    std::unique_ptr<ExitCountryCache> cache;
};

TEST_F(ExitCountryCoreTest, LookupsGoThroughTheCoreAtMostEightAtATime)
{
    IpLookupServer lookup(200, R"({"status":"success","countryCode":"JP"})", 800);
    start(lookup.url().port(), 12);
    QStringList answers;
    // What the lookup service had heard when each answer came.
    QList<int> heardAtAnswer;
    for (int i = 0; i < 12; ++i)
        cache->lookupExitCountry(u"p"_s + QString::number(i), [&](const QString& c) {
            answers.append(c);
            heardAtAnswer.append(lookup.requests);
        });
    EXPECT_EQ(cache->running(), 8);
    VT_WAIT_FOR(lookup.requests == 8);
    // The ninth goes out only once one of the eight has its answer.
    VT_WAIT_FOR(!answers.isEmpty());
    EXPECT_EQ(heardAtAnswer.first(), 8);
    VT_WAIT_FOR(answers.size() == 12);
    EXPECT_EQ(answers.count(u"JP"_s), 12);
    EXPECT_EQ(lookup.requests, 12);
    EXPECT_EQ(cache->knownCountry(u"p3"_s), u"JP"_s);
}

TEST_F(ExitCountryCoreTest, ACoreThatDoesNotAnswerGivesTheEmptyTextAndAFlagRetriesOnce)
{
    IpLookupServer lookup(200, R"({"countryCode":"JP"})");
    start(lookup.url().port(), 1, { { ActionMethod::getProxyExitCountry, std::chrono::milliseconds(800) } });
    setBehaviour("silent getProxyExitCountry\n");
    ExitCountryFlag flag;
    flag.setCache(cache.get());
    flag.setProxyName(u"p0"_s);
    flag.request();
    flag.request();
    // The first lookup gets no answer and ends empty at its time limit; the
    // retry finds the core answering again. The core takes its lines in
    // order: once it answers a later one, it has kept silent on the lookup.
    ASSERT_TRUE(waitForTask(service().getIsInit()));
    EXPECT_TRUE(flag.country().isEmpty());
    EXPECT_TRUE(flag.requested());
    setBehaviour("");
    VT_WAIT_FOR(flag.country() == u"JP"_s);
    EXPECT_FALSE(flag.requested());
    EXPECT_EQ(lookup.requests, 1);
}

} // namespace
} // namespace vantorel::test
