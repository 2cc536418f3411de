/*
 * Runs TunAuthorization against fake stat and osascript programs and checks its results, its log
 * lines and the state it changes through hooks. The fixture puts the fakes first on PATH, steers
 * them with environment variables and hands out an object whose hooks read and write the fixture's
 * own members. A test sets the variables before it waits for the task, since the fakes run as
 * child processes and inherit them. Afterwards it compares the result, the members and the calls
 * read back from the fakes' log. The script test at the end runs no tool and compares text alone.
 */
#include "core/TunAuthorization.h"

#include "TempHome.h"
#include "common/DebugLogFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace vantorel;

namespace {

// TearDown unsets these names, so a fake's settings in one test do not reach the next. A new
// variable for the fakes belongs in this list.
const QByteArray kEnvironment[] = {"FAKE_TOOLS_LOG", "FAKE_STAT_STATE", "FAKE_STAT_OWNER", "FAKE_OSASCRIPT_MODE",
    "FAKE_OSASCRIPT_GRANTS"};

// The fake stat and osascript of tests/core/fakes first on PATH; they record
// every call, and osascript takes the administrator command apart the way
// AppleScript and the shell would.
class TunAuthorizationTest : public test::TempHome {
protected:
    void SetUp() override
    {
        // The base comes first because path() is used for what follows. PATH is saved before
        // usePath changes it.
        TempHome::SetUp();
        m_path = qgetenv("PATH");
        usePath(QStringLiteral(VANTOREL_SOURCE_DIR "/tests/core/fakes"));
        qputenv("FAKE_TOOLS_LOG", QFile::encodeName(path(QStringLiteral("calls.log"))));
        qputenv("FAKE_STAT_STATE", QFile::encodeName(path(QStringLiteral("stat-state.json"))));
        // A core path that a shell or an AppleScript string would split or end early.
        const QString folder = path(QStringLiteral("App's \"Folder\" $(touch x) \\ ;"));
        // The folder must exist before the file is opened, as QFile makes files but not folders.
        // The name holds no slash, so it is one directory despite its odd characters.
        QDir().mkpath(folder);
        m_corePath = folder + QStringLiteral("/QlxCore");
        QFile core(m_corePath);
        // The core is an empty file: the tools that look at it are fakes, so its path matters and
        // its content does not.
        EXPECT_TRUE(core.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        for (const QByteArray& name : kEnvironment)
            qunsetenv(name.constData());
        TempHome::TearDown();
    }

    // Builds on the saved PATH, not the current one, so a second call replaces the first folder
    // instead of stacking on it.
    void usePath(const QString& first) { qputenv("PATH", QFile::encodeName(first) + ':' + m_path); }

    // The hooks capture this, so the returned object must not outlive the fixture. The restart
    // hook counts the restarts and notes their arguments; no core is started.
    TunAuthorization authorization()
    {
        return TunAuthorization(m_corePath,
            TunAuthorizationHooks{
                [this] { return m_realTun; },
                [this](bool on) { m_realTun = on; },
                [this] { m_storedTun = false; },
                [this](bool start) -> QCoro::Task<> {
                    ++m_restarts;
                    m_restartStarts.append(start);
                    co_return;
                },
            });
    }

    // Returns the logged calls of one tool in the order they were made. A missing log file gives
    // an empty list, which is how a test sees that nothing ran.
    std::vector<nlohmann::json> calls(const char* tool) const
    {
        std::vector<nlohmann::json> found;
        QFile file(path(QStringLiteral("calls.log")));
        if (!file.open(QIODevice::ReadOnly))
            return found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The line break after the last entry leaves an empty piece: "a\nb\n" splits into "a",
            // "b" and "". Parsing that piece would throw.
            if (line.isEmpty())
                continue;
            auto call = nlohmann::json::parse(line.toStdString());
            if (call["tool"] == tool)
                found.push_back(call);
        }
        return found;
    }

    static QString logText()
    {
        // Log lines may still be on their way to the file, so the pending writes are awaited
        // before it is read.
        DebugLogFile::instance().waitForWrites();
        QFile file(DebugLogFile::instance().getDebugLogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QByteArray m_path;
    QString m_corePath;
    // The real state starts off and the stored wish starts on, so turning either one over shows up
    // in a test.
    bool m_realTun = false;
    bool m_storedTun = true;
    int m_restarts = 0;
    QList<bool> m_restartStarts;
};

} // namespace

TEST_F(TunAuthorizationTest, NothingRunsWhenTunIsOnOrNotWanted)
{
    // With the real state already on, a wish for true succeeds at once. The wish for false then
    // turns it off through the hook, and neither way asks stat or osascript.
    m_realTun = true;
    auto tun = authorization();
    EXPECT_EQ(QCoro::waitFor(tun.authorizeCore(true)), Result<bool>::success(true));
    EXPECT_EQ(QCoro::waitFor(tun.authorizeCore(false)), Result<bool>::success(false));
    EXPECT_FALSE(m_realTun);
    EXPECT_TRUE(calls("stat").empty());
    EXPECT_TRUE(calls("osascript").empty());
}

TEST_F(TunAuthorizationTest, AnAuthorisedCoreNeedsNoPrompt)
{
    qputenv("FAKE_STAT_OWNER", "root:admin -rwsr-xr-x");
    auto tun = authorization();
    EXPECT_EQ(QCoro::waitFor(tun.authorizeCore(true)), Result<bool>::success(true));
    EXPECT_TRUE(m_realTun);
    EXPECT_EQ(m_restarts, 0);
    ASSERT_EQ(calls("stat").size(), 1u);
    // The format prints owner, group and mode, as in "root:admin -rwsr-xr-x". The path is an
    // argument of its own, so no shell quoting applies to it here.
    EXPECT_EQ(calls("stat")[0]["args"], nlohmann::json({"-f", "%Su:%Sg %Sp", m_corePath.toStdString()}));
    EXPECT_TRUE(calls("osascript").empty());
}

TEST_F(TunAuthorizationTest, ConsentMakesTheCoreRootOwnedAndRestartsIt)
{
    auto tun = authorization();
    const Result<bool> result = QCoro::waitFor(tun.authorizeCore(true));
    // Consent yields an error with an empty message, not success: the restart takes over from this
    // call. The stored wish stays on, unlike after a refusal.
    EXPECT_TRUE(result.isError());
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(m_restarts, 1);
    EXPECT_TRUE(m_storedTun);

    const auto prompts = calls("osascript");
    ASSERT_EQ(prompts.size(), 1u);
    ASSERT_FALSE(prompts[0].contains("error")) << prompts[0].dump();
    // Through AppleScript's string and the shell's words, the path is one
    // word, unchanged, between the fixed tools.
    const std::string core = m_corePath.toStdString();
    EXPECT_EQ(prompts[0]["words"],
        nlohmann::json({"/usr/sbin/chown", "root:admin", core, "&&", "/bin/chmod", "+sx", core}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("x"))) << "nothing in the path ran";
    EXPECT_EQ(calls("stat").size(), 2u) << "checked before and after the prompt";
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("[INFO] [TUN] enable requested")));
    EXPECT_TRUE(log.contains(QStringLiteral("[INFO] [TUN] authorize success")));

    // Afterwards the executable counts as authorised.
    EXPECT_TRUE(QCoro::waitFor(tun.isCoreAuthorized()));
    // Without a second argument, authorizeCore passes false to the restart hook.
    EXPECT_EQ(m_restartStarts, QList<bool> { false });
}

// A session start that needs the consent leaves the start to the restart.
TEST_F(TunAuthorizationTest, ConsentDuringASessionStartRestartsIntoTheSession)
{
    auto tun = authorization();
    // The second argument of authorizeCore comes out as the argument of the restart hook.
    EXPECT_TRUE(QCoro::waitFor(tun.authorizeCore(true, true)).isError());
    EXPECT_EQ(m_restartStarts, QList<bool> { true });
}

TEST_F(TunAuthorizationTest, RefusalFailureOrNoToolTurnsTunOff)
{
    struct Case {
        const char* name;
        const char* mode;
        const char* grants;
        bool osascriptMissing;
        const char* logLine;
    };
    // The third case ends the prompt well but grants nothing, so the result must come from the
    // second stat and not from osascript's exit. In these cases the answer is success(false), with
    // the real and stored states off and no restart.
    const Case cases[] = {
        {"cancelled", "refuse", "1", false, nullptr},
        {"failed", "fail", "1", false, nullptr},
        {"prompt ended well but nothing changed", "consent", "0", false, nullptr},
        {"osascript cannot run", "consent", "1", true, "[ERROR] TUN authorizeCore threw | error: osascript"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_realTun = false;
        m_storedTun = true;
        m_restarts = 0;
        // Each case starts without the state file that an earlier one may have left.
        QFile::remove(path(QStringLiteral("stat-state.json")));
        qputenv("FAKE_OSASCRIPT_MODE", c.mode);
        qputenv("FAKE_OSASCRIPT_GRANTS", c.grants);
        if (c.osascriptMissing) {
            // Only stat on the path.
            QDir().mkpath(path(QStringLiteral("only-stat")));
            QFile::link(QStringLiteral(VANTOREL_SOURCE_DIR "/tests/core/fakes/stat"), path(QStringLiteral("only-stat/stat")));
            // This replaces PATH whole, so the folder with the fake osascript drops out. Nothing
            // in the loop puts it back, so this case must stay last.
            qputenv("PATH", QFile::encodeName(path(QStringLiteral("only-stat"))) + ":/usr/bin:/bin");
        }
        auto tun = authorization();
        EXPECT_EQ(QCoro::waitFor(tun.authorizeCore(true)), Result<bool>::success(false));
        EXPECT_FALSE(m_realTun);
        EXPECT_FALSE(m_storedTun);
        EXPECT_EQ(m_restarts, 0);
        const QString log = logText();
        EXPECT_TRUE(log.contains(QStringLiteral("[WARN] [TUN] authorize denied/failed → 关闭网卡模式，内核以非 TUN 启动")));
        if (c.logLine) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.logLine))) << log.toStdString();
        }
    }
}

TEST_F(TunAuthorizationTest, OnlyRootAdminWithTheOwnersSetuidBitCounts)
{
    // The fourth character of the mode decides: s is setuid on a file its owner can run, S is
    // setuid without that right. Owner and group must match exactly, so "admins" fails, while
    // blanks around the whole text are ignored.
    const std::pair<const char*, bool> owners[] = {
        {"root:admin -rwsr-xr-x", true},
        {"  root:admin -rwsr-sr-x\n", true},
        {"root:wheel -rwsr-xr-x", false},
        {"someone:admin -rwsr-xr-x", false},
        {"root:admin -rwxr-xr-x", false},
        {"root:admin -rwxrwsr-x", false}, // setgid with group write, not setuid
        {"root:admin -rwSr-xr-x", false}, // setuid on a file the owner cannot run
        {"root:admins -rwsr-xr-x", false},
        {"", false},
    };
    // One object serves all rows, so its answer must come from a fresh stat each time and not from
    // a kept result.
    auto tun = authorization();
    for (const auto& [owner, authorised] : owners) {
        qputenv("FAKE_STAT_OWNER", owner);
        EXPECT_EQ(QCoro::waitFor(tun.isCoreAuthorized()), authorised) << owner;
    }
}

TEST_F(TunAuthorizationTest, ScriptQuotesThePathForTheShellAndForAppleScript)
{
    EXPECT_EQ(TunAuthorization::administratorScript(QStringLiteral("/Applications/V.app/Contents/MacOS/QlxCore")),
        QStringLiteral("do shell script \"/usr/sbin/chown root:admin '/Applications/V.app/Contents/MacOS/QlxCore' && "
                       "/bin/chmod +sx '/Applications/V.app/Contents/MacOS/QlxCore'\" with administrator privileges"));
    // Shell quoting comes first, AppleScript escaping second, as AppleScript unescapes the text
    // before the shell sees it. The quote in it's becomes '\'' for the shell, and its backslash is
    // then doubled to '\\'' for AppleScript. The double quotes and the backslash in "x\y" need the
    // second step alone.
    EXPECT_EQ(TunAuthorization::administratorScript(QStringLiteral("/a b/it's \"x\\y\"")),
        QStringLiteral("do shell script \"/usr/sbin/chown root:admin '/a b/it'\\\\''s \\\"x\\\\y\\\"' && "
                       "/bin/chmod +sx '/a b/it'\\\\''s \\\"x\\\\y\\\"'\" with administrator privileges"));
}
