/*
 * Checks the operations that change the profile list and what must follow from them. A put goes
 * through the host into both the list and the database, adding can select the new profile, and
 * deleting picks another current profile or stops when none is left. The tests read the host's
 * state right after a call, but wait for the file work of a deletion, which goes on in the
 * background.
 */
#include "ProfilesFixture.h"

#include "profiles/ProfileList.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace vantorel::test {
namespace {

class ProfileOperationsTest : public ProfilesFixture {
protected:
    // Keeps the order of the host's list, so a comparison checks positions as well as names.
    QList<QString> labels() const
    {
        QList<QString> result;
        for (const Profile& profile : m_host->profiles())
            result.append(profile.label);
        return result;
    }
};

TEST_F(ProfileOperationsTest, PutStoresInTheListAndTheDatabaseWithUniqueLabels)
{
    m_operations->putProfile(newProfileWithId(1, u"Home"_s));
    m_operations->putProfile(newProfileWithId(2, u"Home"_s));
    m_operations->putProfile(newProfileWithId(3, u"Home"_s));
    // The first profile is stored again under its own label. It must stay "Home" and at index 0,
    // as a profile does not collide with itself.
    Profile renamed = m_host->profiles().at(0);
    renamed.url = u"https://example.test/a"_s;
    m_operations->putProfile(renamed);

    EXPECT_EQ(labels(), (QList<QString> {u"Home"_s, u"Home(1)"_s, u"Home(2)"_s}));
    EXPECT_EQ(m_host->profiles().at(0).url, u"https://example.test/a"_s);
    const QList<Profile> rows = databaseProfiles();
    ASSERT_EQ(rows.size(), 3);
    // Compares whole profiles in order, so the rows must survive the way into the database and
    // back unchanged.
    EXPECT_EQ(rows, m_host->profiles());
}

TEST_F(ProfileOperationsTest, AddAndSelectKeepsAValidCurrentProfile)
{
    m_operations->addProfileAndSelect(newProfileWithId(1, u"A"_s));
    EXPECT_EQ(m_host->currentProfileId(), 1);
    // The current id still belongs to a profile, so adding another does not take over the
    // selection.
    m_operations->addProfileAndSelect(newProfileWithId(2, u"B"_s));
    EXPECT_EQ(m_host->currentProfileId(), 1);

    // A current id whose profile is gone.
    m_host->setCurrentProfileId(99);
    m_operations->addProfileAndSelect(newProfileWithId(3, u"C"_s));
    EXPECT_EQ(m_host->currentProfileId(), 3);
}

TEST_F(ProfileOperationsTest, DeletingMovesTheCurrentProfileOn)
{
    for (qint64 id : {1, 2, 3})
        m_operations->putProfile(newProfileWithId(id, u"P"_s + QString::number(id)));
    // Only profile 2 gets a file. The deletions of 1 and 3 thus also cover profiles without one.
    waitForTask(m_files->saveProfileContent(m_host->profiles().at(1), sampleConfiguration()));
    m_host->setCurrentProfileId(2);

    m_operations->deleteProfile(3); // not current
    EXPECT_EQ(m_host->currentProfileId(), 2);
    m_operations->deleteProfile(2); // current, others remain
    // Profile 3 is gone already, so 1 is the only one left to move to.
    EXPECT_EQ(m_host->currentProfileId(), 1);
    EXPECT_EQ(m_stopCalls, 0);
    m_operations->deleteProfile(1); // the last one
    EXPECT_EQ(m_host->currentProfileId(), std::nullopt);
    // The stop action runs when the last profile goes, not when the current one merely changes.
    EXPECT_EQ(m_stopCalls, 1);

    EXPECT_TRUE(m_host->profiles().isEmpty());
    // deleteProfile returns before the core has been asked to remove the provider folders, so the
    // test runs the event loop until all three requests are in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_core.deletedPaths.size() == 3; }));
    EXPECT_FALSE(QFileInfo::exists(m_files->profileFilePath(2)));
    EXPECT_TRUE(m_core.deletedPaths.contains(m_files->providerFolderPath(2)));
    EXPECT_TRUE(databaseProfiles().isEmpty());
}

TEST_F(ProfileOperationsTest, UpdatingFlagsStartFalse)
{
    // Reading a key that nobody has set gives false. The key for id 5 is "profile_5", the same
    // entry that is set by its text below.
    EXPECT_FALSE((*m_updating)(StateProfilesHost::profileUpdatingKey(5)).value());
    m_host->setUpdating(u"profile_5"_s, true);
    EXPECT_TRUE((*m_updating)(u"profile_5"_s).value());
}

} // namespace
} // namespace vantorel::test
