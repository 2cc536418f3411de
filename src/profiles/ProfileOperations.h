#pragma once

#include "model/profile/Profile.h"

#include <QCoroTask>

namespace vantorel {

class ProfileFiles;
class ProfilesHost;

// Storing, selecting and deleting profiles: the list state changes at once,
// the database and file work is started and not awaited.
class ProfileOperations final {
public:
    ProfileOperations(ProfilesHost& host, ProfileFiles& files);

    ProfilesHost& host() const { return m_host; }
    ProfileFiles& files() const { return m_files; }

    // Stores a new or changed profile with a unique label; returns it as stored.
    Profile putProfile(const Profile& profile);
    // Stores the profile and makes it current unless a current profile exists.
    Profile addProfileAndSelect(const Profile& profile);
    // Removes the profile from the list and the database, starts the removal
    // of its files and moves the current profile on when it was the current one.
    void deleteProfile(qint64 id);

private:
    QCoro::Task<> removeFiles(qint64 id);

    ProfilesHost& m_host;
    ProfileFiles& m_files;
};

} // namespace vantorel
