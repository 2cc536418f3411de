/*
 * Carries out the parts of the host that leave the state providers: row writes through the DAO and
 * session steps through callbacks. Row writes return at once, and logFailure watches their
 * futures. A missing DAO or callback turns the call into a no-op.
 */
#include "profiles/StateProfilesHost.h"

#include "common/DebugLogFile.h"
#include "store/db/ProfilesDao.h"

#include <QFutureWatcher>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

// The write is not awaited; a failure only reaches the debug log.
template <class T> void logFailure(QFuture<T> future, QString what)
{
    // Lives on the heap because it must outlast this call; it deletes itself once the future has
    // finished.
    auto* watcher = new QFutureWatcher<T>();
    QObject::connect(watcher, &QFutureWatcher<T>::finished, watcher, [watcher, what] {
        try {
            // The future is already finished here, so this does not block; it is called because it
            // rethrows an exception stored in the future.
            watcher->waitForFinished();
        } catch (const std::exception& error) {
            logWarning(what + u" failed: "_s + QString::fromUtf8(error.what()));
        } catch (...) {
            logWarning(what + u" failed"_s);
        }
        // Deferred, as the watcher is still emitting the signal that runs this code.
        watcher->deleteLater();
    });
    // Set after connecting, so that a future that finishes early cannot have its signal missed.
    watcher->setFuture(std::move(future));
}

} // namespace

StateProfilesHost::StateProfilesHost(ProfilesState& profiles, CurrentIdState& currentProfileId,
    UpdatingFamily& updating, db::ProfilesDao* dao, Actions actions)
    : m_profiles(profiles)
    , m_currentProfileId(currentProfileId)
    , m_updating(updating)
    , m_dao(dao)
    , m_actions(std::move(actions))
{
}

void StateProfilesHost::writeProfileRow(const Profile& profile)
{
    if (m_dao)
        logFailure(m_dao->upsertProfile(profile), u"[profiles] writing profile "_s + QString::number(profile.id));
}

void StateProfilesHost::deleteProfileRow(qint64 id)
{
    if (m_dao)
        logFailure(m_dao->deleteProfileRow(id), u"[profiles] deleting profile "_s + QString::number(id));
}

void StateProfilesHost::stopProxySession()
{
    if (m_actions.stopProxySession)
        m_actions.stopProxySession();
}

void StateProfilesHost::scheduleApplyProfile()
{
    if (m_actions.scheduleApplyProfile)
        m_actions.scheduleApplyProfile();
}

QString StateProfilesHost::profileUpdatingKey(qint64 id)
{
    return u"profile_"_s + QString::number(id);
}

std::unique_ptr<StateProfilesHost::UpdatingFamily> StateProfilesHost::makeUpdatingFamily()
{
    // The name of each flag includes its key, for example isUpdatingProvider(profile_7).
    return std::make_unique<UpdatingFamily>(u"isUpdatingProvider"_s,
        [](const QString& key) { return std::make_unique<StateProvider<bool>>(u"isUpdatingProvider("_s + key + u')', false); });
}

} // namespace vantorel
