#pragma once

#include "model/profile/Profile.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantorel {

// What the profile operations need of the app's state and controller: the
// list state of profilesProvider, currentProfileIdProvider, the profiles
// table, the proxy session, the debounced apply and the isUpdatingProvider
// flags. StateProfilesHost builds it from the providers and the database.
class ProfilesHost {
public:
    virtual ~ProfilesHost() = default;

    virtual QList<Profile> profiles() const = 0;
    // Replaces the list state only; writes nothing to the database.
    virtual void setProfiles(QList<Profile> profiles) = 0;
    virtual std::optional<qint64> currentProfileId() const = 0;
    virtual void setCurrentProfileId(std::optional<qint64> id) = 0;
    // Insert-or-replace of the row; started, not awaited.
    virtual void writeProfileRow(const Profile& profile) = 0;
    // Deletion of the row; started, not awaited.
    virtual void deleteProfileRow(qint64 id) = 0;
    // Stops the proxy session (updateRunningStatus with false).
    virtual void stopProxySession() = 0;
    // The debounced apply of the current profile.
    virtual void scheduleApplyProfile() = 0;
    // The isUpdatingProvider flag of the key.
    virtual void setUpdating(const QString& key, bool updating) = 0;
};

} // namespace vantorel
