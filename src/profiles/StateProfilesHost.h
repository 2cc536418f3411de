/*
 * Gives the profile operations one interface over app state that is owned elsewhere. Reads and
 * changes of the list, the current id and the updating flags go straight to the state providers,
 * so a read that follows a change sees it. Row writes and session steps take other roads, the DAO
 * and the callbacks, and are defined in the source file.
 */
#pragma once

#include "profiles/ProfilesHost.h"
#include "store/state/Family.h"
#include "store/state/StateProvider.h"

#include <functional>

namespace vantorel {

namespace db {
class ProfilesDao;
}

// ProfilesHost over state providers and the profiles table.
class StateProfilesHost final : public ProfilesHost {
public:
    // The shapes of the provider container's profilesProvider, currentProfileIdProvider and isUpdatingProvider.
    using ProfilesState = StateProvider<QList<Profile>, ElementWiseChangeRule<QList<Profile>>>;
    using CurrentIdState = StateProvider<std::optional<qint64>>;
    using UpdatingFamily = Family<QString, StateProvider<bool>>;

    // Either callback may be left empty; its step is then skipped.
    struct Actions {
        std::function<void()> stopProxySession;
        std::function<void()> scheduleApplyProfile;
    };

    // The three states are kept by reference and must outlive the host. The DAO may be null, in
    // which case rows are not written or deleted.
    StateProfilesHost(ProfilesState& profiles, CurrentIdState& currentProfileId, UpdatingFamily& updating,
        db::ProfilesDao* dao, Actions actions);

    QList<Profile> profiles() const override { return m_profiles.value(); }
    // Replaces the whole list, so a caller changes a copy of profiles() and passes it back.
    void setProfiles(QList<Profile> profiles) override { m_profiles.set(std::move(profiles)); }
    std::optional<qint64> currentProfileId() const override { return m_currentProfileId.value(); }
    void setCurrentProfileId(std::optional<qint64> id) override { m_currentProfileId.set(id); }
    void writeProfileRow(const Profile& profile) override;
    void deleteProfileRow(qint64 id) override;
    void stopProxySession() override;
    void scheduleApplyProfile() override;
    void setUpdating(const QString& key, bool updating) override { m_updating(key).set(updating); }

    // "profile_" followed by the id.
    static QString profileUpdatingKey(qint64 id);
    // A family whose flags start false.
    static std::unique_ptr<UpdatingFamily> makeUpdatingFamily();

private:
    ProfilesState& m_profiles;
    CurrentIdState& m_currentProfileId;
    UpdatingFamily& m_updating;
    // Not owned; tested before each use.
    db::ProfilesDao* m_dao;
    Actions m_actions;
};

} // namespace vantorel
