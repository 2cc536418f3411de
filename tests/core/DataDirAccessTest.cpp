/*
 * Checks which access list entries grantDataDirAccess asks chmod to add, and what it logs when
 * chmod refuses. A fake chmod, found first on PATH, records its arguments. The fixture lays out a
 * small folder tree, then each test waits for the grant to finish and reads the recorded calls or
 * the debug log.
 */
#include "core/DataDirAccess.h"

#include "LifecycleFakes.h"
#include "TempHome.h"
#include "AwaitTask.h"
#include "common/DebugLogFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace vantorel;
using namespace Qt::StringLiterals;
using vantorel::test::waitForTask;

namespace {

class DataDirAccessTest : public test::TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        // Kept because a test overwrites USER for the whole process; TearDown puts it back.
        m_user = qgetenv("USER");
        m_tools = std::make_unique<test::LifecycleFakeTools>(path(u"calls.log"_s));
        m_log = std::make_unique<DebugLogFile>([this] { return path(u"debug.log"_s); });
        m_folder = path(u"data"_s);
        QDir().mkpath(m_folder + u"/profiles"_s);
        QDir().mkpath(m_folder + u"/.hidden"_s);
        // A plain file among the folders; no chmod call is expected for it.
        QFile(m_folder + u"/config.yaml"_s).open(QIODevice::WriteOnly);
        // A link out of the data folder is not followed.
        QDir().mkpath(path(u"elsewhere"_s));
        QFile::link(path(u"elsewhere"_s), m_folder + u"/link"_s);
    }
    void TearDown() override
    {
        qputenv("USER", m_user);
        // The log finds its file through path(), so it goes before the base class tears down.
        // Resetting the tools then restores PATH.
        m_log.reset();
        m_tools.reset();
        TempHome::TearDown();
    }

    QString logText()
    {
        m_log->waitForWrites();
        QFile file(path(u"debug.log"_s));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    QByteArray m_user;
    std::unique_ptr<test::LifecycleFakeTools> m_tools;
    std::unique_ptr<DebugLogFile> m_log;
    QString m_folder;
};

TEST_F(DataDirAccessTest, GrantsTheRunningUserOnTheFolderAndItsFoldersWhateverUserSays)
{
    // The granted name must come from the effective user id, so this value must not turn up in the
    // entry.
    qputenv("USER", "mallory");
    waitForTask(DataDirAccess::grantDataDirAccess(m_folder, m_log.get()));

    const std::string user = ::getpwuid(::geteuid())->pw_name;
    ASSERT_EQ(DataDirAccess::currentUserName().toStdString(), user);
    const std::string entry
        = "user:" + user + " allow list,search,add_file,add_subdirectory,delete,delete_child,file_inherit,directory_inherit";
    const auto calls = m_tools->calls("chmod");
    // One call each for the folder itself, .hidden and profiles, in that order; config.yaml and
    // link get none.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], nlohmann::json({"+a", entry, m_folder.toStdString()}));
    EXPECT_EQ(calls[1], nlohmann::json({"+a", entry, QString(m_folder + u"/.hidden"_s).toStdString()}));
    EXPECT_EQ(calls[2], nlohmann::json({"+a", entry, QString(m_folder + u"/profiles"_s).toStdString()}));
    EXPECT_TRUE(logText().isEmpty());
}

TEST_F(DataDirAccessTest, RefusalsAreLoggedUnlessNotPermitted)
{
    qputenv("FAKE_CHMOD_EXIT", "1");
    qputenv("FAKE_CHMOD_STDERR", "chmod: Operation not permitted\n");
    waitForTask(DataDirAccess::grantDataDirAccess(m_folder, m_log.get()));
    EXPECT_TRUE(logText().isEmpty());

    // The first refusal left the log empty, so the three lines counted below all come from this
    // second run.
    qputenv("FAKE_CHMOD_STDERR", "chmod: Invalid argument\n");
    waitForTask(DataDirAccess::grantDataDirAccess(m_folder, m_log.get()));
    const QString text = logText();
    EXPECT_EQ(text.count(u"[system] chmod +a on "_s), 3) << "every folder is still tried";
    EXPECT_TRUE(text.contains(u"[system] chmod +a on "_s + m_folder + u" exited with 1: chmod: Invalid argument"_s));
}

} // namespace
