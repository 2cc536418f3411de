// The scratch file of an export: private to the user from the first byte and
// gone with its folder on every way out.
#include "common/PrivateTempFile.h"
#include "common/AppPaths.h"

#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

using namespace vantorel;
using namespace Qt::StringLiterals;

namespace {

class PrivateTempFileTest : public test::TempHome {
protected:
    // In each text %1 becomes a path and %2 the reason of the failure.
    const FileTexts texts { .cannotWrite = u"no write %1: %2"_s,
        .cannotCreate = u"no file %1: %2"_s,
        .cannotMakePrivateFolder = u"no folder in %1: %2"_s };

    static mode_t modeOf(const QString& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        // The mask keeps the setuid, setgid and sticky bits along with the permissions, so an
        // extra one of these would fail the comparison too.
        return info.st_mode & 07777;
    }
};

TEST_F(PrivateTempFileTest, IsOwnerOnlyInAFolderOfItsOwnAndKeepsThatAfterWrites)
{
    // A permissive umask must not widen what the helper makes.
    const mode_t previous = ::umask(0);
    // Declared outside the block so that the folder can still be looked for after the file object
    // is destroyed.
    std::optional<QString> folder;
    {
        PrivateTempFile file(home(), texts);
        folder = file.folderPath();
        EXPECT_EQ(QFileInfo(*folder).absolutePath(), QFileInfo(home()).absoluteFilePath());
        EXPECT_EQ(QFileInfo(file.path()).absolutePath(), *folder);
        EXPECT_TRUE(QFileInfo(file.path()).fileName().startsWith(u"temp"_s));
        EXPECT_EQ(modeOf(*folder), mode_t(0700));
        EXPECT_EQ(modeOf(file.path()), mode_t(0600));

        file.write("token=secret\n");
        // Shorter than the first text on purpose: a write replaces the content, and no tail of
        // "token=secret" may remain.
        file.write("short");
        EXPECT_EQ(modeOf(file.path()), mode_t(0600));
        QFile reread(file.path());
        ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
        EXPECT_EQ(reread.readAll(), QByteArray("short"));
    }
    ::umask(previous);
    EXPECT_FALSE(QFileInfo::exists(*folder));
}

// Equal file names are kept apart by the folder around each one, so the second write cannot land
// in the first file.
TEST_F(PrivateTempFileTest, TwoFilesOfOneNameNeverShareAFolder)
{
    PrivateTempFile first(home(), texts, u"export.log"_s);
    PrivateTempFile second(home(), texts, u"export.log"_s);
    EXPECT_NE(first.path(), second.path());
    first.write("one");
    second.write("two");
    QFile reread(first.path());
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readAll(), QByteArray("one"));
}

TEST_F(PrivateTempFileTest, IsRemovedWhenTheWorkUsingItThrows)
{
    QString folder;
    try {
        PrivateTempFile file(home(), texts);
        folder = file.folderPath();
        file.write("half");
        throw std::runtime_error("dialog failed");
    } catch (const std::runtime_error&) {
    }
    // An empty path does not exist either, so this makes sure the file was really created before
    // its removal is checked.
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Hidden entries are listed too, so a leftover with a leading dot would also be found.
    EXPECT_TRUE(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(PrivateTempFileTest, AFolderThatCannotBeWrittenIsAFileErrorInTheTextsGiven)
{
    const QString missing = path(u"missing/below"_s);
    try {
        PrivateTempFile file(missing, texts);
        ADD_FAILURE() << "made a folder below a missing one";
    } catch (const FileError& error) {
        // Only the start is compared, because the reason after the colon comes from the system.
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(u"no folder in "_s + missing + u": "_s)) << error.what();
    }
    const QString locked = path(u"locked"_s);
    ASSERT_TRUE(QDir().mkpath(locked));
    // The folder can be read and entered but not written to, so creating something inside it
    // fails.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    // Permission bits do not stop root, so the check would fail there. The skip comes after the
    // missing folder case, which holds for every user.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    EXPECT_THROW(PrivateTempFile file(locked, texts), FileError);
}

} // namespace
