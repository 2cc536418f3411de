/*
 * Runs subscription updates from request to saved file against a local test server. A test sets up
 * a route, then m_fetcher downloads it through m_downloader, checks the answer and writes the
 * profile's file; the test looks at the returned profile, the file, the error text or the requests
 * the server received. Tests that need other limits replace the downloader first and then the
 * fetcher, because the fetcher is built on the downloader.
 */
#include "ProfilesFixture.h"

#include "common/AppLog.h"
#include "profiles/ProfileError.h"
#include "profiles/ProfileList.h"

#include <QTcpServer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {
namespace {

using Header = standin::SubscriptionServer::Header;

class SubscriptionDownload : public ProfilesFixture {
protected:
    // An error in the update comes out of waitForTask as an exception, which failure() relies on.
    Profile fetch(Profile profile) { return waitForTask(m_fetcher->updateProfileFromUrl(std::move(profile))); }

    // The error text of a failing update.
    QString failure(Profile profile)
    {
        try {
            fetch(std::move(profile));
        } catch (const std::exception& error) {
            return errorText(error);
        }
        // An update that succeeds unexpectedly is recorded as a test failure, and the empty text
        // lets the caller carry on.
        ADD_FAILURE() << "the update succeeded";
        return {};
    }

    Profile served(const QList<Header>& headers, const QString& label = {})
    {
        // Each call replaces the "/sub" route, so a loop can serve new headers under one URL. The
        // query is not part of the route: "/sub" also answers "/sub?token=secret".
        m_server->serve("/sub", sampleConfiguration(), headers);
        return newProfileWithId(42, label, m_server->url(u"/sub?token=secret"_s));
    }
};

TEST_F(SubscriptionDownload, UserInfoHeaderFullPartialMalformedAndAbsent)
{
    // Header names match in any case. A field that cannot be read becomes 0 without spoiling the
    // others: "upload=abc; total=5" gives a total of 5.
    const QList<std::pair<QList<Header>, SubscriptionInfo>> cases = {
        {{{"Subscription-Userinfo", "upload=10; download=20; total=300; expire=40"}}, {10, 20, 300, 40}},
        {{{"subscription-userinfo", "upload=abc; total=5"}}, {0, 0, 5, 0}},
        {{{"subscription-userinfo", "this is not it"}}, {0, 0, 0, 0}},
        {{}, {0, 0, 0, 0}},
    };
    for (const auto& [headers, expected] : cases) {
        const Profile saved = fetch(served(headers, u"Home"_s));
        // The info is set even when the header is absent, with four zeros rather than no value.
        ASSERT_TRUE(saved.subscriptionInfo);
        EXPECT_EQ(*saved.subscriptionInfo, expected);
    }
}

TEST_F(SubscriptionDownload, LabelFromTheProfileTheFileNameOrTheId)
{
    // The profile's own label wins, then the file name from the header, then the id. Blank text
    // counts as missing at both steps, so "   " with no header gives "42". In the third case
    // "filename*=b.yaml" lacks the charset part, so the plain file name is used.
    const QList<std::tuple<QString, QList<Header>, QString>> cases = {
        {QString(), {{"Content-Disposition", "attachment; filename*=UTF-8''my%20list.yaml"}}, u"my list.yaml"_s},
        {QString(), {{"content-disposition", "attachment; filename=a.yaml; filename*=UTF-8''b.yaml"}}, u"b.yaml"_s},
        {QString(), {{"content-disposition", "attachment; filename*=b.yaml; filename=a.yaml"}}, u"a.yaml"_s},
        {u"Home"_s, {{"content-disposition", "attachment; filename=server.yaml"}}, u"Home"_s},
        {u"   "_s, {}, u"42"_s},
        {QString(), {{"content-disposition", "attachment; filename=\"   \""}}, u"42"_s},
    };
    for (const auto& [label, headers, expected] : cases)
        EXPECT_EQ(fetch(served(headers, label)).label, expected);
}

TEST_F(SubscriptionDownload, SavedContentIsTheBodyAndTheFileIsEncrypted)
{
    const DateTime before = DateTime::now();
    const Profile saved = fetch(served({}, u"Home"_s));
    ASSERT_TRUE(saved.lastUpdateDate);
    // Written as "not earlier" because both moments may be equal.
    EXPECT_FALSE(*saved.lastUpdateDate < before);
    EXPECT_EQ(storedText(42), sampleConfiguration());
    QFile file(m_files->profileFilePath(42));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes on disk are encoded, while storedText above gives back the readable body, so the
    // two checks cover both sides of the codec.
    EXPECT_TRUE(DataCodec::isEncoded(file.readAll()));
    EXPECT_TRUE(databaseProfiles().isEmpty()) << "the caller stores the profile";
}

TEST_F(SubscriptionDownload, ARepeatedHeaderFailsTheUpdate)
{
    // The first pair differs in the case of the name and still counts as one header sent twice.
    // The update fails rather than picking one of the values, and no file is written.
    const QList<QList<Header>> cases = {
        {{"subscription-userinfo", "upload=1; total=2"}, {"Subscription-UserInfo", "upload=3; total=4"}},
        {{"content-disposition", "attachment; filename=a.yaml"}, {"content-disposition", "attachment; filename=b.yaml"}},
    };
    for (const QList<Header>& headers : cases) {
        EXPECT_TRUE(failure(served(headers)).contains(u"appears more than once"_s));
        EXPECT_FALSE(m_files->profileFileExists(42));
    }
}

TEST_F(SubscriptionDownload, NetworkFailuresAreWordedAndLogged)
{
    QStringList logged;
    // The sink refers to the local list, so it must be taken off before the list goes out of
    // scope.
    setAppLogSink([&](LogLevel, const QString& text) { logged.append(text); });

    // A status outside 200-299.
    const QString notFound = failure(newProfileWithId(42, u"Home"_s, m_server->url(u"/missing"_s)));
    // The user sees a general text without the status code; the 500 below has to give the same
    // words as this 404.
    EXPECT_EQ(notFound, u"Network exception, please check your connection and try again"_s);
    m_server->setRoute("/error", standin::SubscriptionServer::Route {500, {}, "oops"});
    EXPECT_EQ(failure(newProfileWithId(42, u"Home"_s, m_server->url(u"/error"_s))), notFound);

    // Nobody listening: the client's own connection error.
    QTcpServer closed;
    // Listening and closing again yields a port number that nobody answers on.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const QString refused = failure(newProfileWithId(
        42, u"Home"_s, u"http://127.0.0.1:"_s + QString::number(port) + u"/sub?token=secret"_s));
    EXPECT_TRUE(refused.contains(u"refused"_s, Qt::CaseInsensitive)) << refused.toStdString();

    // Taken off before the ASSERT below, which may leave the test early.
    setAppLogSink({});
    // One line for each failed update: the 404, the 500 and the refused connection.
    ASSERT_EQ(logged.size(), 3);
    for (const QString& line : logged) {
        EXPECT_TRUE(line.startsWith(u"[APP] getFileResponseForUrl error "_s)) << line.toStdString();
        // Only the third URL carries the token, so that line shows whether the query is kept out
        // of the log.
        EXPECT_FALSE(line.contains(u"secret"_s)) << line.toStdString();
    }
    EXPECT_FALSE(m_files->profileFileExists(42));
}

TEST_F(SubscriptionDownload, AServerThatHangsIsGivenUpAfterTheLimit)
{
    SubscriptionLimits limits;
    // The server accepts the request and stays silent, so the time without data runs out.
    limits.inactivity = 300ms;
    m_downloader = makeDownloader(limits);
    m_fetcher = std::make_unique<ProfileFetcher>(*m_downloader, *m_files);
    standin::SubscriptionServer::Route hang;
    hang.hang = true;
    m_server->setRoute("/hang", hang);
    const QString error = failure(newProfileWithId(42, u"Home"_s, m_server->url(u"/hang"_s)));
    EXPECT_TRUE(error.startsWith(u"Receive timeout"_s)) << error.toStdString();

    // A body that trickles on forever meets the limit of the whole download.
    limits.inactivity = 5s;
    limits.total = 400ms;
    m_downloader = makeDownloader(limits);
    m_fetcher = std::make_unique<ProfileFetcher>(*m_downloader, *m_files);
    standin::SubscriptionServer::Route slow;
    slow.body = "proxies:\n";
    slow.contentLength = 1000000;
    slow.trickleMs = 20;
    m_server->setRoute("/slow", slow);
    const QString slowError = failure(newProfileWithId(42, u"Home"_s, m_server->url(u"/slow"_s)));
    EXPECT_TRUE(slowError.startsWith(u"Receive timeout"_s)) << slowError.toStdString();
}

TEST_F(SubscriptionDownload, RedirectsOnlyToHttpAndWithinTheLimit)
{
    m_server->serve("/final", sampleConfiguration());
    // The first hop names a full URL and the second only a path, so a relative target must be
    // resolved against the current address. Both 301 and 307 are followed.
    m_server->redirect("/hop1", m_server->url(u"/hop2"_s).toUtf8(), 301);
    m_server->redirect("/hop2", "/final", 307);
    EXPECT_EQ(fetch(newProfileWithId(42, u"Home"_s, m_server->url(u"/hop1"_s))).label, u"Home"_s);
    EXPECT_EQ(storedText(42), sampleConfiguration());

    // The successful update above saved this file. Without removing it, the last check could not
    // show that the refused ones wrote nothing.
    QFile::remove(m_files->profileFilePath(42));
    m_server->redirect("/ftp", "ftp://127.0.0.1/sub");
    m_server->redirect("/file", "file:///etc/passwd");
    for (const QString& path : {u"/ftp"_s, u"/file"_s}) {
        const QString error = failure(newProfileWithId(42, u"Home"_s, m_server->url(path)));
        EXPECT_TRUE(error.startsWith(u"Redirect refused"_s)) << error.toStdString();
    }

    // The two routes point at each other, so only the count ends the chase: five redirects are
    // followed and the sixth is an error.
    m_server->redirect("/loopA", "/loopB");
    m_server->redirect("/loopB", "/loopA");
    const QString loop = failure(newProfileWithId(42, u"Home"_s, m_server->url(u"/loopA"_s)));
    EXPECT_EQ(loop, u"Too many redirects: more than 5"_s);
    EXPECT_FALSE(m_files->profileFileExists(42));
}

TEST_F(SubscriptionDownload, AnOversizedAnswerIsRefused)
{
    SubscriptionLimits limits;
    // Small enough for both routes to exceed it; the error text names this limit as 4 MiB, so it
    // is worked out from the setting.
    limits.maxBodyBytes = 4 * 1024 * 1024;
    m_downloader = makeDownloader(limits);
    m_fetcher = std::make_unique<ProfileFetcher>(*m_downloader, *m_files);

    standin::SubscriptionServer::Route declared;
    declared.body = "proxies:\n";
    // The body is only 9 bytes, so this one can be refused on the declared length alone, before
    // the data is read.
    declared.contentLength = 70LL * 1024 * 1024;
    m_server->setRoute("/declared", declared);
    standin::SubscriptionServer::Route streamed;
    streamed.body = "proxies:\n";
    streamed.contentLength = -2;
    // Here the 32 MiB really are sent, so the bytes have to be counted as they arrive.
    streamed.streamBytes = 32LL * 1024 * 1024;
    m_server->setRoute("/streamed", streamed);

    for (const QString& path : {u"/declared"_s, u"/streamed"_s}) {
        const QString error = failure(newProfileWithId(42, u"Home"_s, m_server->url(path)));
        EXPECT_EQ(error, u"The subscription is larger than 4 MiB and was refused"_s) << path.toStdString();
    }
    EXPECT_FALSE(m_files->profileFileExists(42));
    EXPECT_EQ(SubscriptionLimits().maxBodyBytes, 64LL * 1024 * 1024);
}

TEST_F(SubscriptionDownload, UserAgentIsTheSubscriptionOneUnlessOverridden)
{
    EXPECT_EQ(subscriptionUserAgent(u"1.4.0"_s), u"Vantorel/v1.4.0 clash-verge Platform/macos"_s);
    const Profile profile = served({}, u"Home"_s);
    // The override is looked up for each request: it changes between the two updates while the
    // fetcher stays the same. Blank text counts as no override, and spaces around a real one are
    // cut off.
    m_userAgentOverride = u"   "_s;
    fetch(profile);
    m_userAgentOverride = u"  custom-agent/2  "_s;
    fetch(profile);
    ASSERT_EQ(m_server->received().size(), 2);
    EXPECT_EQ(m_server->received().at(0).userAgent, "Vantorel/v1.4.0 clash-verge Platform/macos");
    EXPECT_EQ(m_server->received().at(1).userAgent, "custom-agent/2");
}

TEST_F(SubscriptionDownload, MissingFileIsFetchedOnlyForSubscriptions)
{
    const Profile profile = served({}, u"Home"_s);
    // The result holds a profile only if a download took place; an existing file or a profile
    // without a URL gives no value.
    const std::optional<Profile> fetched = waitForTask(m_fetcher->downloadProfileIfMissing(profile));
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(m_files->profileFileExists(42));
    EXPECT_FALSE(waitForTask(m_fetcher->downloadProfileIfMissing(profile))) << "the file exists now";

    Profile imported = newProfileWithId(43, u"File"_s);
    EXPECT_FALSE(waitForTask(m_fetcher->downloadProfileIfMissing(imported)));
    EXPECT_FALSE(m_files->profileFileExists(43));
    // The two calls without a result sent no request either.
    EXPECT_EQ(m_server->received().size(), 1);
}

TEST_F(SubscriptionDownload, ABodyThatIsNotAConfigurationKeepsTheOldFile)
{
    const Profile profile = served({}, u"Home"_s);
    const Profile first = fetch(profile);
    // The same URL now answers with a page instead of a configuration. The body is checked before
    // the stored file is replaced, so the first download has to survive.
    m_server->serve("/sub", "<html>maintenance</html>");
    EXPECT_EQ(failure(first), u"yaml: line 1: not a proxy configuration"_s);
    EXPECT_EQ(storedText(42), sampleConfiguration());
    // The failed update must not leave a temporary file behind.
    EXPECT_TRUE(temporaryEntries().isEmpty()) << temporaryEntries().join(u", "_s).toStdString();
}

} // namespace
} // namespace vantorel::test
