/*
 * Drives the instance lock and its activation file from several lock objects inside one process,
 * all set on one data folder below the test home. In the usual path one object acquires and
 * watches, another is refused or never tries, takes its launch arguments and notifies, and the
 * watcher's callback then gets them from the event loop. Results are checked by return value, by
 * the files on disk and by the lines in the debug log. Two plain tests at the end feed texts to
 * the activation parser and argument lists to the link picker.
 */
#include "TempHome.h"
#include "app/DesktopWindow.h"
#include "app/InstanceLock.h"
#include "common/DebugLogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <optional>

using namespace vantorel;

namespace {

class InstanceLockTest : public test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        QDir().mkpath(dataDir());
        // Made before a test calls makeLock(), which hands out its raw pointer. Locks are locals
        // of the tests, so they are gone before TearDown resets the log.
        m_log = std::make_unique<DebugLogFile>([p = path(QStringLiteral("debug.log"))] { return p; });
    }
    void TearDown() override
    {
        m_log.reset();
        TempHome::TearDown();
    }
    QString dataDir() const { return path(QStringLiteral("data")); }
    std::unique_ptr<InstanceLock> makeLock() { return std::make_unique<InstanceLock>(dataDir(), m_log.get()); }
    QString logText()
    {
        // A log line may still be on its way to disk when a lock call returns; without the wait
        // the contains() checks would depend on timing. A file that does not open reads as empty
        // text and fails them.
        m_log->waitForWrites();
        QFile file(path(QStringLiteral("debug.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<DebugLogFile> m_log;
};

TEST_F(InstanceLockTest, SecondLockIsRefusedUntilTheFirstIsGone)
{
    auto first = makeLock();
    ASSERT_EQ(first->acquireInstanceLock(), InstanceLockResult::acquired);
    EXPECT_TRUE(QFile::exists(first->lockFilePath()));

    auto second = makeLock();
    EXPECT_EQ(second->acquireInstanceLock(), InstanceLockResult::heldByOther);
    EXPECT_FALSE(second->isHeld());
    EXPECT_TRUE(logText().contains(QStringLiteral("[lock] instance lock is held by another instance: ")));

    // Destroying the holder is what frees the lock. The refused object is used again, so a refusal
    // must not spoil it for a later try.
    first.reset();
    EXPECT_EQ(second->acquireInstanceLock(), InstanceLockResult::acquired);
}

TEST_F(InstanceLockTest, MissingHomeFolderFails)
{
    // SetUp made only "data", so even the parent "absent" is missing. The lock must report failed,
    // not heldByOther, and must not create the parent.
    InstanceLock lock(path(QStringLiteral("absent/data")), m_log.get());
    EXPECT_EQ(lock.acquireInstanceLock(), InstanceLockResult::failed);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("absent"))));
    EXPECT_TRUE(logText().contains(QStringLiteral("[lock] cannot create or open the instance lock file: ")));
}

TEST_F(InstanceLockTest, SecondLaunchArgumentsReachTheFirstProcess)
{
    auto first = makeLock();
    ASSERT_EQ(first->acquireInstanceLock(), InstanceLockResult::acquired);
    first->setSettleTime(std::chrono::milliseconds(20));
    std::optional<QStringList> received;
    int calls = 0;
    first->watchActivation([&](const QStringList& args) {
        received = args;
        ++calls;
    });

    auto second = makeLock();
    ASSERT_EQ(second->acquireInstanceLock(), InstanceLockResult::heldByOther);
    // The link's escapes, such as %3A, must arrive as they are, neither decoded nor escaped twice.
    const QStringList args{QStringLiteral("--flag"), QStringLiteral("clashmeta://install-config?url=https%3A%2F%2Fa.example%2Fs")};
    second->setLaunchArgs(args);
    second->notifyRunningInstance();

    ASSERT_TRUE(QTest::qWaitFor([&] { return received.has_value(); }, 3000));
    EXPECT_EQ(*received, args);
    EXPECT_FALSE(QFile::exists(first->activationFilePath())) << "read and deleted";
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(first->activationDirPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "only the user can use the activation folder";
    EXPECT_TRUE(logText().contains(QStringLiteral("[lock] activated by another launch args=2")));

    // A launch without arguments still counts.
    auto third = makeLock();
    // This object never tried to acquire: notifying does not depend on it. The wait counts calls,
    // since received still holds the first launch's list.
    third->setLaunchArgs({});
    third->notifyRunningInstance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 3000));
    EXPECT_TRUE(received->isEmpty());
}

TEST_F(InstanceLockTest, StaleActivationFileIsDeletedWithoutActing)
{
    // Nobody watches yet, so the file stays on disk and is older than the watch below.
    auto writer = makeLock();
    writer->setLaunchArgs({QStringLiteral("old")});
    writer->notifyRunningInstance();
    ASSERT_TRUE(QFile::exists(writer->activationFilePath()));

    auto first = makeLock();
    QList<QStringList> calls;
    first->setSettleTime(std::chrono::milliseconds(10));
    first->watchActivation([&](const QStringList& args) { calls.append(args); });
    // No event loop has run since watchActivation(), so the deletion has to happen inside that
    // call.
    EXPECT_FALSE(QFile::exists(first->activationFilePath()));
    // A launch after the watch began is heard, and it alone.
    auto later = makeLock();
    later->setLaunchArgs({QStringLiteral("new")});
    later->notifyRunningInstance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.isEmpty(); }, 3000));
    EXPECT_EQ(calls, (QList<QStringList> {{QStringLiteral("new")}}));
}

TEST(InstanceLockParse, ActivationTextsThatAreNotArgumentsGiveNothing)
{
    struct Case {
        const char* text;
        QStringList expected;
    };
    // A number in the array becomes text, so 1 gives "1". A wrong key, a bare array or a plain
    // text under "args" gives an empty list.
    const Case cases[] = {
        {R"({"args":["a","b"]})", {QStringLiteral("a"), QStringLiteral("b")}},
        {R"({"args":[1,"x"]})", {QStringLiteral("1"), QStringLiteral("x")}},
        {R"({"other":["a"]})", {}},
        {R"(["a"])", {}},
        {"not json", {}},
        {R"({"args":"a"})", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstanceLock::parseActivation(QByteArray(c.text)), c.expected) << c.text;
}

TEST(DesktopWindowLinks, FirstProfileLinkIsPickedAndTheRestIgnored)
{
    // The http address is passed over, and the scheme matches in any case: "ClashMeta" wins
    // because it stands before "clash".
    const QStringList args{QStringLiteral("--minimized"), QStringLiteral("http://not.a.profile/"),
        QStringLiteral("ClashMeta://install-config?url=https%3A%2F%2Fone"),
        QStringLiteral("clash://install-config?url=https%3A%2F%2Ftwo")};
    const auto link = DesktopWindow::pickAppLink(args);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->host(), QStringLiteral("install-config"));
    EXPECT_TRUE(link->query().contains(QStringLiteral("one")));
    EXPECT_FALSE(DesktopWindow::pickAppLink({QStringLiteral("%%%"), QStringLiteral("--x")}).has_value());
}

} // namespace
