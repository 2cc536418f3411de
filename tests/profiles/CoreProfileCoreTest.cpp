// Json.h before anything that declares our qHash overloads.
#include "common/Json.h"

#include "../core/CoreLinkFixture.h"
#include "ProfilesFixture.h"

#include "profiles/CoreProfileCore.h"
#include "profiles/ProfileError.h"
#include "profiles/ProfileList.h"

using namespace Qt::StringLiterals;

namespace vantorel::test {
namespace {

// Profile files checked by the stand-in core as a real child process.
class CoreProfileCoreTest : public CoreLinkTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below use path(), home() and
        // service() from it.
        CoreLinkTest::SetUp();
        QDir().mkpath(path(u"tmp"_s));
        m_paths = std::make_unique<AppPaths>(home(), path(u"tmp"_s), std::nullopt);
        m_codec = std::make_unique<DataCodec>(nullptr, [] { return QString(); });
        m_codec->setKey(m_key);
        makeConnection(shortLimits());
        m_core = std::make_unique<CoreProfileCore>(service());
        // ProfileFiles is built from the three members declared above it, so as the last member it
        // is also destroyed first.
        m_files = std::make_unique<ProfileFiles>(*m_paths, *m_codec, *m_core);
    }

    // Returns the text of the ProfileError that ends the save. An exception of another type leaves
    // the helper and fails the test, while a save that succeeds is recorded as a failure and gives
    // an empty string.
    QString saveFailure(const Profile& profile, const QByteArray& content)
    {
        try {
            waitForTask(m_files->saveProfileContent(profile, content));
        } catch (const ProfileError& error) {
            return error.text();
        }
        ADD_FAILURE() << "the save succeeded";
        return {};
    }

    std::unique_ptr<AppPaths> m_paths;
    std::unique_ptr<DataCodec> m_codec;
    std::unique_ptr<CoreProfileCore> m_core;
    std::unique_ptr<ProfileFiles> m_files;
};

TEST_F(CoreProfileCoreTest, TheCoreJudgesBeforeTheFileIsReplaced)
{
    startAndInit();
    const Profile profile = newProfileWithId(11, u"Home"_s);
    waitForTask(m_files->saveProfileContent(profile, sampleConfiguration()));
    EXPECT_EQ(waitForTask(m_files->readProfileText(11)), sampleConfiguration());

    const QString rejected = saveFailure(profile, "just some text");
    EXPECT_TRUE(rejected.startsWith(u"yaml:"_s)) << rejected.toStdString();
    // The rejected text must not have replaced the content saved before it.
    EXPECT_EQ(waitForTask(m_files->readProfileText(11)), sampleConfiguration());
    EXPECT_TRUE(QDir(path(u"tmp"_s)).isEmpty());
}

TEST_F(CoreProfileCoreTest, NoCoreMeansNoSave)
{
    // startAndInit() is not called in this test, so the wait for a connection can only run out,
    // here after 200 ms.
    CoreLimits quick = shortLimits();
    quick.connectionWait = std::chrono::milliseconds(200);
    makeConnection(quick);
    // SetUp() built these on the earlier connection, so both are rebuilt, the core first because
    // the files are built from it.
    m_core = std::make_unique<CoreProfileCore>(service());
    m_files = std::make_unique<ProfileFiles>(*m_paths, *m_codec, *m_core);
    EXPECT_EQ(saveFailure(newProfileWithId(12, u"Home"_s), sampleConfiguration()),
        ProfileFiles::noValidationAnswerText());
    EXPECT_FALSE(m_files->profileFileExists(12));
    EXPECT_TRUE(QDir(path(u"tmp"_s)).isEmpty());
}

} // namespace
} // namespace vantorel::test
