/*
 * Applies profile changes to the host's list state first and then starts the database and file
 * work. Both ways of adding go through putProfile, so list and row receive the same record.
 * Deleting also settles which profile is current afterwards.
 */
#include "profiles/ProfileOperations.h"

#include "common/DebugLogFile.h"
#include "profiles/ProfileError.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfilesHost.h"

using namespace Qt::StringLiterals;

namespace vantorel {

ProfileOperations::ProfileOperations(ProfilesHost& host, ProfileFiles& files)
    : m_host(host)
    , m_files(files)
{
}

Profile ProfileOperations::putProfile(const Profile& profile)
{
    auto [list, stored] = putProfileIntoList(m_host.profiles(), profile);
    m_host.setProfiles(std::move(list));
    // Writes the stored record, not the argument, because its label may have been renumbered.
    m_host.writeProfileRow(stored);
    return stored;
}

Profile ProfileOperations::addProfileAndSelect(const Profile& profile)
{
    Profile stored = putProfile(profile);
    // Looked up in the list rather than tested for presence: a current id that matches no profile
    // counts as none, and the new profile is selected.
    if (findProfileById(m_host.profiles(), m_host.currentProfileId()))
        return stored;
    m_host.setCurrentProfileId(stored.id);
    return stored;
}

void ProfileOperations::deleteProfile(qint64 id)
{
    QList<Profile> list = m_host.profiles();
    list.removeIf([id](const Profile& profile) { return profile.id == id; });
    m_host.setProfiles(list);
    m_host.deleteProfileRow(id);
    removeFiles(id); // detached: it ends on its own
    if (m_host.currentProfileId() != id)
        return;
    // Without profiles there is nothing to run, so the session stops; otherwise the first
    // remaining profile becomes current.
    if (list.isEmpty()) {
        m_host.setCurrentProfileId(std::nullopt);
        m_host.stopProxySession();
    } else {
        m_host.setCurrentProfileId(list.first().id);
    }
}

QCoro::Task<> ProfileOperations::removeFiles(qint64 id)
{
    // Nobody awaits this task, so a failure caught here goes to the log instead of being lost.
    try {
        co_await m_files.deleteProfileFiles(id);
    } catch (const std::exception& error) {
        logError(u"[profiles] removing the files of profile "_s + QString::number(id) + u" failed"_s,
            errorText(error));
    }
}

} // namespace vantorel
