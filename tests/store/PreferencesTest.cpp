/*
 * Checks what the preferences store holds in memory and on disk after saves, failed saves and
 * crashes. Tests work on a file in a temporary home and often open a second instance on the same
 * path to see what a new start would read. The hook that runs just before the rename injects the
 * failures: a throw stands for an I/O error, _exit in a forked child for a crash. Long texts have
 * files of their own, named by the "$files" index in the main file, and the later tests check that
 * the two stay in step.
 */
#include "TempHome.h"
#include "support/StoreTestSupport.h"

#include "store/Preferences.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace vantorel;
using vantorel::test::fileBytes;
using vantorel::test::writeBytes;

namespace {

// The data folder does not exist at first: a save makes it, but a test that writes the file by
// hand has to make it beforehand.
class PreferencesTest : public vantorel::test::TempHome {
protected:
    QString file() const { return path(QStringLiteral("data/preferences.json")); }
};

} // namespace

TEST_F(PreferencesTest, ValuesSurviveANewInstance)
{
    {
        Preferences prefs(file());
        EXPECT_FALSE(prefs.contains(QStringLiteral("config")));
        EXPECT_TRUE(prefs.setString(QStringLiteral("config"), QStringLiteral("{\"a\":1}")));
        EXPECT_TRUE(prefs.setInt(QStringLiteral("version"), 1));
        EXPECT_TRUE(prefs.setString(QStringLiteral("gone"), QStringLiteral("x")));
        EXPECT_TRUE(prefs.remove(QStringLiteral("gone")));
        // Removing a key that is not there counts as success.
        EXPECT_TRUE(prefs.remove(QStringLiteral("never-there")));
    }
    // The first instance is gone by now, so these values can only come from the file.
    Preferences again(file());
    EXPECT_EQ(again.getString(QStringLiteral("config")), QStringLiteral("{\"a\":1}"));
    EXPECT_EQ(again.getInt(QStringLiteral("version")), 1);
    EXPECT_FALSE(again.contains(QStringLiteral("gone")));
    // A value of the other type throws; it is neither converted nor reported as missing.
    EXPECT_THROW(again.getInt(QStringLiteral("config")), PreferencesError) << "a text is no integer";
    EXPECT_THROW(again.getString(QStringLiteral("version")), PreferencesError);
}

TEST_F(PreferencesTest, SaveFailingBeforeTheRenameKeepsTheOldFileAndValues)
{
    Preferences prefs(file());
    ASSERT_TRUE(prefs.setString(QStringLiteral("config"), QStringLiteral("old")));
    const QByteArray before = fileBytes(file());
    // The hook runs once the new content is written but before it takes the old file's place. The
    // exception does not reach the caller: setString turns it into false.
    prefs.setBeforeCommitHook([] { throw std::runtime_error("disk gone"); });
    EXPECT_FALSE(prefs.setString(QStringLiteral("config"), QStringLiteral("new")));
    EXPECT_EQ(prefs.getString(QStringLiteral("config")), QStringLiteral("old")) << "memory follows the disk";
    EXPECT_EQ(fileBytes(file()), before);
    EXPECT_EQ(QDir(path(QStringLiteral("data"))).entryList(QDir::Files), QStringList{QStringLiteral("preferences.json")})
        << "no temporary file is left behind";
}

// A real crash: a child process dies right before the rename of its save.
TEST_F(PreferencesTest, CrashDuringASaveLeavesThePreviousConfigurationReadable)
{
    {
        Preferences prefs(file());
        ASSERT_TRUE(prefs.setString(QStringLiteral("config"), QStringLiteral("{\"overrideDns\":true}")));
    }
    // The child inherits this test process, so it must leave through _exit; returning would run
    // the remaining tests a second time.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences prefs(file());
        // _exit skips destructors and exit handlers, so nothing gets the chance to tidy up, as in
        // a real crash.
        prefs.setBeforeCommitHook([] { _exit(42); });
        prefs.setString(QStringLiteral("config"), QString(200000, QLatin1Char('x')));
        // Reached only if the hook did not run; the status 0 then fails the check for 42 below.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the child died inside its save";

    Preferences after(file());
    ASSERT_TRUE(after.isReadable());
    EXPECT_EQ(after.getString(QStringLiteral("config")), QStringLiteral("{\"overrideDns\":true}"));
    EXPECT_TRUE(after.setInt(QStringLiteral("version"), 1)) << "a leftover temporary file does not block saving";
}

TEST_F(PreferencesTest, AnUnreadableFileIsReportedAndNeverOverwritten)
{
    QDir().mkpath(path(QStringLiteral("data")));
    // A JSON text cut off in the middle of a string, so it cannot be parsed.
    writeBytes(file(), "{\"config\": \"half");
    Preferences prefs(file());
    EXPECT_FALSE(prefs.isReadable());
    // Throws where a missing key would give no value, so the caller cannot take a damaged file for
    // an empty one.
    EXPECT_THROW(prefs.value(QStringLiteral("config")), PreferencesError);
    // A save writes the whole file, so accepting this one key would wipe out whatever could still
    // be rescued from the old bytes.
    EXPECT_FALSE(prefs.setInt(QStringLiteral("version"), 1));
    EXPECT_EQ(fileBytes(file()), QByteArray("{\"config\": \"half"));
}

TEST_F(PreferencesTest, AFolderThatCannotBeMadeFailsTheWrite)
{
    // A plain file stands where the folder is needed, so making the folder fails whatever rights
    // the user has.
    writeBytes(path(QStringLiteral("blocker")), "file");
    Preferences prefs(path(QStringLiteral("blocker/preferences.json")));
    EXPECT_FALSE(prefs.setInt(QStringLiteral("version"), 1));
    // The failed write leaves memory unchanged as well.
    EXPECT_FALSE(prefs.contains(QStringLiteral("version")));
}

namespace {

// Long enough to be kept apart, as the cached account answer is.
QString longText(char fill)
{
    return QString(int(Preferences::kApartThreshold) + 1000, QLatin1Char(fill));
}

class LongPreferencesTest : public PreferencesTest {
protected:
    QString valuesFolder() const { return path(QStringLiteral("data/preferences-values")); }
    // Hidden files are listed too, so a leftover whose name begins with a dot is counted.
    QStringList apartFiles() const { return QDir(valuesFolder()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

// A home written by an older version keeps the whole account answer inline.
TEST_F(LongPreferencesTest, AnOldFileWithALongTextInlineReadsAsBeforeAndShrinksAtTheNextSave)
{
    QDir().mkpath(path(QStringLiteral("data")));
    const QString answer = longText('a');
    // Built by hand, because a save through Preferences would already move the long text out.
    Json old = Json::object();
    old["config"] = "{\"a\":1}";
    old["api:user_info"] = json::toStdString(answer);
    old["version"] = 1;
    writeBytes(file(), json::dumpUtf8(old, 2));

    {
        Preferences prefs(file());
        ASSERT_TRUE(prefs.isReadable());
        EXPECT_EQ(prefs.getString(QStringLiteral("api:user_info")), answer);
        EXPECT_EQ(prefs.keys(),
            (QStringList { QStringLiteral("config"), QStringLiteral("api:user_info"), QStringLiteral("version") }));
        EXPECT_EQ(fileBytes(file()), json::dumpUtf8(old, 2)) << "loading writes nothing";

        // Saving another key is enough to move the long text: the main file is written anew as a
        // whole, now with only the text's file name in it.
        ASSERT_TRUE(prefs.setString(QStringLiteral("app_description"), QStringLiteral("d")));
        EXPECT_LT(fileBytes(file()).size(), 1024);
        EXPECT_FALSE(fileBytes(file()).contains("aaaa"));
        EXPECT_EQ(apartFiles().size(), 1);
        EXPECT_EQ(prefs.getString(QStringLiteral("api:user_info")), answer);
    }
    Preferences again(file());
    EXPECT_EQ(again.getString(QStringLiteral("api:user_info")), answer);
    EXPECT_EQ(again.getString(QStringLiteral("config")), QStringLiteral("{\"a\":1}"));
    EXPECT_EQ(again.getInt(QStringLiteral("version")), 1);
    EXPECT_TRUE(again.contains(QStringLiteral("api:user_info")));
    // Sorted before comparing, since the order of keys is not checked once a text has moved to its
    // own file.
    QStringList keys = again.keys();
    keys.sort();
    EXPECT_EQ(keys,
        (QStringList { QStringLiteral("api:user_info"), QStringLiteral("app_description"), QStringLiteral("config"),
            QStringLiteral("version") }));
}

TEST_F(LongPreferencesTest, ALongTextIsWrittenOnlyWhenItChangesAndItsFileGoesWithIt)
{
    Preferences prefs(file());
    ASSERT_TRUE(prefs.setString(QStringLiteral("api:user_info"), longText('a')));
    // The file's name serves as a mark of its content: a new text gets a new name, so an unchanged
    // name below means the text was not written again.
    const QStringList first = apartFiles();
    ASSERT_EQ(first.size(), 1);
    const QByteArray stored = fileBytes(QDir(valuesFolder()).filePath(first.first()));
    EXPECT_EQ(stored, longText('a').toUtf8()) << "the text as it is, not JSON-quoted";

    // Saves of other keys leave it alone.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(prefs.setInt(QStringLiteral("version"), i));
    EXPECT_EQ(apartFiles(), first);
    EXPECT_LT(fileBytes(file()).size(), 1024);

    // A new answer replaces the file; the previous one goes.
    ASSERT_TRUE(prefs.setString(QStringLiteral("api:user_info"), longText('b')));
    ASSERT_EQ(apartFiles().size(), 1);
    EXPECT_NE(apartFiles(), first);
    // A new instance reads from disk, so this shows that the index names the new file and not the
    // one just deleted.
    EXPECT_EQ(Preferences(file()).getString(QStringLiteral("api:user_info")), longText('b'));

    // Short again: back into the file itself.
    ASSERT_TRUE(prefs.setString(QStringLiteral("api:user_info"), QStringLiteral("{}")));
    EXPECT_TRUE(apartFiles().isEmpty());
    EXPECT_EQ(Preferences(file()).getString(QStringLiteral("api:user_info")), QStringLiteral("{}"));

    ASSERT_TRUE(prefs.setString(QStringLiteral("api:user_info"), longText('c')));
    ASSERT_TRUE(prefs.remove(QStringLiteral("api:user_info")));
    EXPECT_TRUE(apartFiles().isEmpty());
    EXPECT_FALSE(prefs.contains(QStringLiteral("api:user_info")));
    EXPECT_FALSE(Preferences(file()).contains(QStringLiteral("api:user_info")));

    // Without a file nothing is written anywhere.
    Preferences memory { QString() };
    ASSERT_TRUE(memory.setString(QStringLiteral("api:user_info"), longText('d')));
    EXPECT_EQ(memory.getString(QStringLiteral("api:user_info")), longText('d'));
}

// A real crash between the two writes: the new text's file is whole, the
// preferences file still names the old one.
TEST_F(LongPreferencesTest, ACrashBetweenTheTwoWritesKeepsThePreviousTextAndTheLeftoverGoes)
{
    {
        Preferences prefs(file());
        ASSERT_TRUE(prefs.setString(QStringLiteral("api:user_info"), longText('a')));
    }
    // Names the one file that belongs to the stored text; the later checks compare the folder with
    // it.
    const QStringList before = apartFiles();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Preferences prefs(file());
        prefs.setBeforeCommitHook([] { _exit(42); });
        prefs.setString(QStringLiteral("api:user_info"), longText('b'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42);
    // One file for the old text and one for the new. The text's file is written before the main
    // file, so the index does not name a text that is not yet complete.
    ASSERT_EQ(apartFiles().size(), 2) << "the child wrote the new text before it died";

    // Opening the store also clears the folder of files the index does not name, which removes
    // what the child left.
    Preferences after(file());
    EXPECT_EQ(after.getString(QStringLiteral("api:user_info")), longText('a'));
    EXPECT_EQ(apartFiles(), before) << "the file nothing names is gone";

    // A save that fails before its rename removes what it wrote.
    after.setBeforeCommitHook([] { throw std::runtime_error("disk gone"); });
    EXPECT_FALSE(after.setString(QStringLiteral("api:user_info"), longText('c')));
    EXPECT_EQ(after.getString(QStringLiteral("api:user_info")), longText('a'));
    EXPECT_EQ(apartFiles(), before);
}

// A text's file that is there but cannot be read (a folder in its place stands
// for an I/O error, whoever runs the test) must never read as absent, or the
// caller saves over it.
TEST_F(LongPreferencesTest, ALongTextWhoseFileCannotBeReadIsNeverTakenForAbsent)
{
    {
        Preferences prefs(file());
        ASSERT_TRUE(prefs.setString(QStringLiteral("config"), longText('a')));
    }
    const QString name = apartFiles().value(0);
    ASSERT_FALSE(name.isEmpty());
    const QString side = QDir(valuesFolder()).filePath(name);
    ASSERT_TRUE(QFile::remove(side));
    // A folder under the file's name exists but cannot be read as a file, so it differs from a
    // text that has gone.
    ASSERT_TRUE(QDir().mkpath(side));

    Preferences prefs(file());
    EXPECT_TRUE(prefs.isReadable()) << "the other values stay usable";
    EXPECT_THROW(prefs.value(QStringLiteral("config")), UnreadablePreferencesError);
    EXPECT_THROW(prefs.getString(QStringLiteral("config")), UnreadablePreferencesError);
    // Goes by the index and does not open the text's file, so the key still counts as present.
    EXPECT_TRUE(prefs.contains(QStringLiteral("config")));
    // Saving another key has to carry over the index entry of the unreadable text; the last check
    // finds the text again only because it does.
    ASSERT_TRUE(prefs.setInt(QStringLiteral("version"), 1));

    // Readable again: the text is still there.
    ASSERT_TRUE(QDir(side).removeRecursively());
    writeBytes(side, longText('a').toUtf8());
    EXPECT_EQ(Preferences(file()).getString(QStringLiteral("config")), longText('a'));
}

TEST_F(LongPreferencesTest, AnIndexNamingNoPlainFileIsADamagedFile)
{
    QDir().mkpath(path(QStringLiteral("data")));
    writeBytes(path(QStringLiteral("outside.txt")), "keep");
    // Four indices that are refused: not an object, an entry that is not a text, a path leading
    // out of the folder, and an empty name. One bad entry makes the whole file unreadable, so
    // nothing is saved over it.
    for (const QByteArray& index : { QByteArray("3"), QByteArray("{\"k\": 5}"), QByteArray("{\"k\": \"../../outside.txt\"}"),
             QByteArray("{\"k\": \"\"}") }) {
        const QByteArray bytes = "{\"config\": \"x\", \"$files\": " + index + "}";
        writeBytes(file(), bytes);
        Preferences prefs(file());
        EXPECT_FALSE(prefs.isReadable()) << index.constData();
        EXPECT_FALSE(prefs.setInt(QStringLiteral("version"), 1));
        EXPECT_EQ(fileBytes(file()), bytes);
    }
    // The file the third index pointed at was not touched, although files in the values folder may
    // be cleared on opening.
    EXPECT_EQ(fileBytes(path(QStringLiteral("outside.txt"))), QByteArray("keep"));

    // A named file that has gone reads as no value; the others stay.
    writeBytes(file(), "{\"config\": \"x\", \"$files\": {\"api:user_info\": \"api_user_info-1.txt\"}}");
    Preferences prefs(file());
    ASSERT_TRUE(prefs.isReadable());
    // A file that is absent gives no value, while one that is there but unreadable throws, as the
    // test above shows.
    EXPECT_EQ(prefs.value(QStringLiteral("api:user_info")), std::nullopt);
    EXPECT_EQ(prefs.getString(QStringLiteral("config")), QStringLiteral("x"));
    EXPECT_FALSE(prefs.setString(QStringLiteral("$files"), QStringLiteral("{}"))) << "the index is not a preference";
}
