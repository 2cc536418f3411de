/*
 * Runs the profile auto-updater against a local subscription server and a temporary home folder.
 * The tests cover the rule for which profiles are due, whole passes over the list, single
 * refreshes, edits and deletions that happen during a download, and the timer. Most tests put a
 * profile whose URL points at a served route, run a pass or a refresh to its end, then compare the
 * host's list, the database and the profile file. The order matters where a test races a download:
 * the request must be under way before the list is changed.
 */
#include "ProfilesFixture.h"

#include "common/AppLog.h"
#include "profiles/ProfileError.h"
#include "profiles/ProfileList.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {
namespace {

class ProfileAutoUpdaterTest : public ProfilesFixture {
protected:
    // The base SetUp has to come first, because the updater is built on the operations and the
    // fetcher that it creates. The 100 ms passed here is the measure for the waits in the schedule
    // test.
    void SetUp() override
    {
        ProfilesFixture::SetUp();
        m_updater = std::make_unique<ProfileAutoUpdater>(*m_operations, *m_fetcher, nullptr, 100ms);
        setAppLogSink([this](LogLevel level, const QString& text) { m_log.append({level, text}); });
    }
    // Runs in the reverse order of SetUp. The sink captures this test object, so it is cleared
    // before anything goes away, and the updater goes before the operations and fetcher it was
    // given.
    void TearDown() override
    {
        setAppLogSink({});
        m_updater.reset();
        ProfilesFixture::TearDown();
    }

    // Serves a configuration whose proxy names come from the path, then stores a profile for it
    // without downloading. For "/two" the leading slash is dropped and the proxies are two0 and
    // two1, so the stored text tells which route it came from. The profile has no update date yet
    // and is therefore due.
    Profile subscription(qint64 id, const QByteArray& path)
    {
        m_server->serve(path, sampleConfiguration(2, QString::fromLatin1(path.mid(1))));
        return m_operations->putProfile(newProfileWithId(id, u"P"_s + QString::number(id), m_server->url(QString::fromLatin1(path))));
    }
    // The id must be in the host's list, as the search result is dereferenced without a check.
    Profile stored(qint64 id) const { return *findProfileById(m_host->profiles(), id); }

    std::unique_ptr<ProfileAutoUpdater> m_updater;
    QList<std::pair<LogLevel, QString>> m_log;
};

TEST_F(ProfileAutoUpdaterTest, WhichProfilesAreDue)
{
    // One fixed time serves both ago and isDue. With a second reading of the clock the "exactly
    // one day ago" case would be slightly more than a day old and could come out as due.
    const DateTime now = DateTime::now();
    const auto ago = [&](Duration d) { return DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - d.microseconds); };
    Profile base = newProfileWithId(1, u"A"_s, u"https://example.test/sub"_s);

    struct Case {
        const char* name;
        std::function<void(Profile&)> change;
        bool due;
    };
    // The base profile keeps the default interval of one day. The limit is strict: an age of 24
    // hours equals the interval and is not due, 25 hours is. An interval of zero or below switches
    // updates off, even after 1000 hours.
    const QList<Case> cases = {
        {"never updated", [](Profile&) {}, true},
        {"23 hours ago", [&](Profile& p) { p.lastUpdateDate = ago(Duration::fromHours(23)); }, false},
        {"exactly one day ago", [&](Profile& p) { p.lastUpdateDate = ago(Duration::fromHours(24)); }, false},
        {"25 hours ago", [&](Profile& p) { p.lastUpdateDate = ago(Duration::fromHours(25)); }, true},
        {"automatic updates off", [](Profile& p) { p.autoUpdate = false; }, false},
        {"no URL", [](Profile& p) { p.url.clear(); }, false},
        {"interval zero", [](Profile& p) { p.autoUpdateDuration = Duration(); }, false},
        {"negative interval, updated long ago",
            [&](Profile& p) {
                p.autoUpdateDuration = Duration::fromMinutes(-5);
                p.lastUpdateDate = ago(Duration::fromHours(1000));
            },
            false},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so that no case inherits the change of the one before.
        Profile profile = base;
        c.change(profile);
        EXPECT_EQ(ProfileAutoUpdater::isDue(profile, now), c.due) << c.name;
    }
}

TEST_F(ProfileAutoUpdaterTest, APassRefreshesDueProfilesAndGoesOnAfterAFailure)
{
    // No route is served at /missing, so this download fails. The profile comes first in the list,
    // which shows that the pass goes on to the second one.
    Profile broken = m_operations->putProfile(newProfileWithId(1, u"Broken"_s, m_server->url(u"/missing"_s)));
    subscription(2, "/two");
    Profile fresh = subscription(3, "/three");
    // With the date set to now this profile is inside its interval. Nothing has been downloaded
    // for it before, so a missing file later proves that the pass skipped it.
    fresh.lastUpdateDate = DateTime::now();
    m_operations->putProfile(fresh);
    Profile off = newProfileWithId(4, u"Off"_s, m_server->url(u"/two"_s));
    off.autoUpdate = false;
    m_operations->putProfile(off);

    const QList<UpdatingMessage> failures = waitForTask(m_updater->autoUpdateProfiles());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().label, u"Broken"_s);
    EXPECT_EQ(failures.first().message, u"Network exception, please check your connection and try again"_s);
    EXPECT_TRUE(stored(2).lastUpdateDate);
    EXPECT_EQ(storedText(2), sampleConfiguration(2, u"two"_s));
    EXPECT_FALSE(m_files->profileFileExists(3)) << "not due";
    EXPECT_FALSE(stored(1).lastUpdateDate);

    // The failure goes to the log as well as into the returned list, and only once.
    const auto warnings = std::count_if(m_log.cbegin(), m_log.cend(), [](const auto& entry) {
        return entry.first == LogLevel::warning && entry.second.startsWith(u"[APP] Network exception"_s);
    });
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(databaseProfiles().size(), 4);
    // Rows come back in list order, so index 1 is profile 2, the one that was refreshed.
    EXPECT_TRUE(databaseProfiles().at(1).lastUpdateDate);
}

TEST_F(ProfileAutoUpdaterTest, AFailedUpdateKeepsTheOldFileAndIsRetriedNextPass)
{
    subscription(1, "/sub");
    waitForTask(m_updater->autoUpdateProfiles());
    Profile first = stored(1);
    // The first pass set a current date. Moving it back to the epoch makes the profile due again
    // without waiting a day.
    first.lastUpdateDate = DateTime::fromMicrosecondsSinceEpoch(0);
    m_operations->putProfile(first);

    // The page holds no "proxies:", which the fake core demands, so the new content is not
    // accepted.
    m_server->serve("/sub", "<html>maintenance</html>");
    EXPECT_EQ(waitForTask(m_updater->autoUpdateProfiles()).size(), 1);
    // The date must not move on a failure. It is what keeps the profile due, so the next pass
    // tries again.
    EXPECT_EQ(stored(1).lastUpdateDate, first.lastUpdateDate);
    EXPECT_EQ(storedText(1), sampleConfiguration(2, u"sub"_s));

    m_server->serve("/sub", sampleConfiguration(5, u"later"_s));
    EXPECT_TRUE(waitForTask(m_updater->autoUpdateProfiles()).isEmpty());
    EXPECT_EQ(storedText(1), sampleConfiguration(5, u"later"_s));
}

TEST_F(ProfileAutoUpdaterTest, RefreshingTheCurrentProfileAppliesItAgain)
{
    subscription(1, "/one");
    subscription(2, "/two");
    m_host->setCurrentProfileId(1);

    QList<bool> flags;
    // Records each change of the flag, so the test sees that it went up and came down, not just
    // its final value.
    auto watch = (*m_updating)(u"profile_1"_s).listen([&](const bool&, const bool& next) { flags.append(next); });
    waitForTask(m_updater->refreshProfileNow(stored(1), true));
    EXPECT_EQ(m_applyCalls, 1);
    EXPECT_EQ(flags, (QList<bool> {true, false}));
    // Profile 2 is not the current one, so its refresh leaves the apply count at 1.
    waitForTask(m_updater->refreshProfileNow(stored(2)));
    EXPECT_EQ(m_applyCalls, 1);

    // A failure clears the flag as well and reaches the caller.
    m_server->serve("/one", "nothing useful");
    EXPECT_THROW(waitForTask(m_updater->refreshProfileNow(stored(1), true)), ProfileError);
    EXPECT_FALSE((*m_updating)(u"profile_1"_s).value());
    EXPECT_EQ(m_applyCalls, 1);
}

TEST_F(ProfileAutoUpdaterTest, ChangesMadeDuringTheDownloadAreKept)
{
    Profile profile = subscription(1, "/slow");
    standin::SubscriptionServer::Route slow;
    slow.body = sampleConfiguration(2, u"slow"_s);
    // The delay leaves 300 ms between the request's arrival and the answer, in which the edit
    // below is made.
    slow.delayMs = 300;
    m_server->setRoute("/slow", slow);

    // The user picks a proxy while the download runs.
    auto running = m_updater->refreshProfileNow(profile);
    // Waits until the server has the request. Without this the edit could come before the download
    // starts and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server->received().size() == 1; }));
    // The refresh was started with the older copy, which has no selection. Storing that copy with
    // a new date would lose the user's choice, so the result has to be joined with the profile as
    // it is in the list by then.
    Profile edited = stored(1);
    edited.selectedMap.insert(u"Auto"_s, u"slow1"_s);
    m_operations->putProfile(edited);

    waitForTask(std::move(running));
    EXPECT_EQ(stored(1).selectedMap.value(u"Auto"_s), u"slow1"_s);
    EXPECT_TRUE(stored(1).lastUpdateDate);
    EXPECT_EQ(databaseProfiles().first().selectedMap, stored(1).selectedMap);
}

TEST_F(ProfileAutoUpdaterTest, AProfileDeletedDuringTheDownloadStaysDeleted)
{
    Profile profile = subscription(1, "/one");
    auto running = m_updater->refreshProfileNow(profile);
    // Deletes while the refresh is still running. When the refresh ends it must not put the
    // profile back in the list or leave a file behind.
    m_operations->deleteProfile(1);
    waitForTask(std::move(running));
    EXPECT_TRUE(m_host->profiles().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return databaseProfiles().isEmpty(); }));
    EXPECT_FALSE(m_files->profileFileExists(1));
}

TEST_F(ProfileAutoUpdaterTest, TheScheduleRunsAPassAndArmsTheTimerAgain)
{
    subscription(1, "/one");
    QSignalSpy passes(m_updater.get(), &ProfileAutoUpdater::passFinished);
    EXPECT_FALSE(m_updater->isScheduled());

    m_updater->startStartUpPass();
    ASSERT_TRUE(passes.wait(5000));
    EXPECT_FALSE(m_updater->isScheduled()) << "the start-up pass arms nothing";
    EXPECT_TRUE(stored(1).lastUpdateDate);

    // A profile that fails keeps failing; each timed pass shows it and re-arms.
    m_operations->putProfile(newProfileWithId(2, u"Broken"_s, m_server->url(u"/missing"_s)));
    m_updater->scheduleProfileAutoUpdate();
    EXPECT_TRUE(m_updater->isScheduled());
    ASSERT_TRUE(passes.wait(5000));
    EXPECT_TRUE(m_updater->isScheduled());
    // The second timed pass can come only if the first one armed the timer again. The failure list
    // still has one entry afterwards, so passes do not add up their failures.
    ASSERT_TRUE(passes.wait(5000));
    EXPECT_EQ(m_updater->lastFailures().size(), 1);
    EXPECT_EQ(m_updater->lastFailures().first().label, u"Broken"_s);
    const auto requestsOfOne = std::count_if(m_server->received().cbegin(), m_server->received().cend(),
        [](const auto& r) { return r.path == "/one"; });
    EXPECT_EQ(requestsOfOne, 1) << "a fresh profile is not downloaded again";

    m_updater->cancel();
    EXPECT_FALSE(m_updater->isScheduled());
    // Waits three times the 100 ms given in SetUp, long enough for a timer that was still armed to
    // show itself.
    EXPECT_FALSE(passes.wait(300));
}

} // namespace
} // namespace vantorel::test
