/*
 * Checks how profile content gets to disk and back. A save hands the plain text to the core for
 * validation in a temporary folder, and only accepted content replaces the encrypted profile file.
 * The tests therefore look at three places after each step: what the fake core saw, what is left
 * in the temporary folder, and the raw bytes in the profiles folder. Reading, file information and
 * deletion are checked on the same files, including ones that do not exist.
 */
#include "ProfilesFixture.h"

#include "core/DataCodecError.h"
#include "profiles/ProfileError.h"
#include "profiles/ProfileList.h"

using namespace Qt::StringLiterals;

namespace vantorel::test {
namespace {

class ProfileFilesTest : public ProfilesFixture {
protected:
    Profile save(const Profile& profile, const QByteArray& content)
    {
        return waitForTask(m_files->saveProfileContent(profile, content));
    }
    // Expects the save to throw and returns the error's text for comparison. A save that succeeds
    // is recorded as a test failure, and the empty result lets the test run on.
    QString saveFailure(const Profile& profile, const QByteArray& content)
    {
        try {
            save(profile, content);
        } catch (const std::exception& error) {
            return errorText(error);
        }
        ADD_FAILURE() << "the save succeeded";
        return {};
    }
    // Reads the bytes as they are on disk, without decoding, unlike storedText.
    QByteArray rawFile(qint64 id)
    {
        QFile file(m_files->profileFilePath(id));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ProfileFilesTest, ValidatedContentIsStoredEncryptedWithItsTime)
{
    const Profile profile = newProfileWithId(7, u"Home"_s);
    const Profile saved = save(profile, sampleConfiguration());
    ASSERT_TRUE(saved.lastUpdateDate);
    // Starts from the input and takes over the new time alone, so the comparison catches a change
    // in any other compared field.
    Profile expected = profile;
    expected.lastUpdateDate = saved.lastUpdateDate;
    EXPECT_EQ(saved, expected) << "only the time changes";

    // The core saw the text as given, in a private folder that is gone now.
    ASSERT_EQ(m_core.validatedContents.size(), 1);
    EXPECT_EQ(m_core.validatedContents.first(), sampleConfiguration());
    EXPECT_TRUE(QFileInfo(m_core.validatedPaths.first()).fileName().startsWith(u"temp"_s));
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    // None of the six group and other bits may be set. A folder with mode 0700 passes, while 0750
    // would leave the group's read and execute bits in the result.
    EXPECT_EQ(m_core.folderPermissions.first() & others, QFileDevice::Permissions());
    EXPECT_TRUE(m_core.folderPermissions.first().testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(temporaryEntries().isEmpty());

    const QByteArray raw = rawFile(7);
    EXPECT_TRUE(DataCodec::isEncoded(raw));
    // The word appears in the plain sample, so finding it here would mean that readable text
    // reached the disk.
    EXPECT_FALSE(raw.contains("proxies"));
    EXPECT_EQ(storedText(7), sampleConfiguration());
    // Nothing but the file itself is left in the profiles folder.
    EXPECT_EQ(QDir(m_paths->getProfilesDirPath()).entryList(QDir::Files), QStringList {u"7.yaml"_s});
}

TEST_F(ProfileFilesTest, RejectedSilentOrBrokenValidationKeepsTheFormerFile)
{
    const Profile first = save(newProfileWithId(7, u"Home"_s), sampleConfiguration(2, u"old"_s));
    // Kept as raw bytes, because even encoding the same text again might give a different file.
    const QByteArray before = rawFile(7);

    EXPECT_EQ(saveFailure(first, "not: [a configuration"), u"yaml: line 1: not a proxy configuration"_s);
    // In this mode the core gives no answer at all, which has to count as a refusal and not as
    // acceptance.
    m_core.mode = FakeProfileCore::Mode::silent;
    EXPECT_EQ(saveFailure(first, sampleConfiguration(3, u"new"_s)), ProfileFiles::noValidationAnswerText());
    m_core.mode = FakeProfileCore::Mode::throwing;
    EXPECT_EQ(saveFailure(first, sampleConfiguration(3, u"new"_s)), u"core link broke"_s);

    EXPECT_EQ(rawFile(7), before);
    EXPECT_TRUE(temporaryEntries().isEmpty()) << temporaryEntries().join(u", "_s).toStdString();
    // One path from the first save and one from each of the three refused ones. The fake notes the
    // path before it answers, so silent and throwing calls count too.
    EXPECT_EQ(m_core.validatedPaths.size(), 4);
}

TEST_F(ProfileFilesTest, AFailedWriteLeavesNoPartialFile)
{
    // A folder where the file should go: the write cannot replace it.
    QDir().mkpath(m_files->profileFilePath(8));
    // The sample passes validation, so the error comes from the write itself.
    EXPECT_THROW(save(newProfileWithId(8, u"Home"_s), sampleConfiguration()), FileError);
    EXPECT_TRUE(QFileInfo(m_files->profileFilePath(8)).isDir());
    // The filter lists plain files only. The folder named 8.yaml does not show up, but a
    // half-written file beside it would.
    EXPECT_EQ(QDir(m_paths->getProfilesDirPath()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(temporaryEntries().isEmpty());
}

TEST_F(ProfileFilesTest, ReadersTakePlainAndEncodedFiles)
{
    const QString plainPath = m_files->profileFilePath(1);
    // The file is written directly here, not through a save, so its folder has to be made first.
    QDir().mkpath(QFileInfo(plainPath).absolutePath());
    writeTextFile(plainPath, u"proxies: []\n"_s);
    EXPECT_TRUE(waitForTask(m_files->decryptProfileFile(plainPath)));
    EXPECT_EQ(storedText(1), "proxies: []\n");

    save(newProfileWithId(2), sampleConfiguration());
    EXPECT_TRUE(waitForTask(m_files->decryptProfileFile(m_files->profileFilePath(2))));
    // Nothing was stored for id 3. A missing file gives false and no exception.
    EXPECT_FALSE(waitForTask(m_files->decryptProfileFile(m_files->profileFilePath(3))));

    // Another key cannot read it.
    const QByteArray otherKey(32, 'k');
    QFile foreign(m_files->profileFilePath(4));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(DataCodec::encodeWithKey("proxies: []", otherKey));
    foreign.close();
    EXPECT_FALSE(waitForTask(m_files->decryptProfileFile(m_files->profileFilePath(4))));

    // Edges of the format.
    waitForTask(m_codec->ensureKey());
    const QByteArray empty = DataCodec::encodeWithKey("", m_codec->key());
    // Encoded empty text is 33 bytes long. One byte less is an error, not empty text, while "abcd"
    // is not in the encoded form and comes back as it is.
    ASSERT_EQ(empty.size(), 33);
    EXPECT_EQ(waitForTask(m_files->dataCodecDecode(empty)), QByteArray());
    EXPECT_THROW(waitForTask(m_files->dataCodecDecode(empty.left(32))), DataCodecError);
    EXPECT_EQ(waitForTask(m_files->dataCodecDecode("abcd")), "abcd");
}

TEST_F(ProfileFilesTest, FileInfoNeverCreatesAFile)
{
    const Profile profile = newProfileWithId(9, u"Home"_s);
    // Asking about a missing file must give an empty result and leave the disk as it was.
    EXPECT_FALSE(m_files->loadProfileFileInfo(profile));
    EXPECT_FALSE(QFileInfo::exists(m_files->profileFilePath(9)));

    save(profile, sampleConfiguration());
    const std::optional<FileInfo> info = m_files->loadProfileFileInfo(profile);
    ASSERT_TRUE(info);
    // The size is that of the encoded file on disk, not of the plain text.
    EXPECT_EQ(info->size, QFileInfo(m_files->profileFilePath(9)).size());
}

TEST_F(ProfileFilesTest, DeletingRemovesTheFileAndAsksTheCoreForTheProviders)
{
    save(newProfileWithId(5), sampleConfiguration());
    waitForTask(m_files->deleteProfileFiles(5));
    EXPECT_FALSE(QFileInfo::exists(m_files->profileFilePath(5)));
    waitForTask(m_files->deleteProfileFiles(6)); // no file: no error
    // The core is asked for both provider folders, in call order, even though id 6 never had a
    // profile file.
    EXPECT_EQ(m_core.deletedPaths,
        (QStringList {m_paths->providerDirPath(u"5"_s), m_paths->providerDirPath(u"6"_s)}));
}

} // namespace
} // namespace vantorel::test
