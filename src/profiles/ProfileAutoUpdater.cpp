/*
 * Keeps subscription profiles fresh. A pass walks a copy of the profile list, picks the due ones
 * by isDue and sends each through refreshProfileNow, which downloads, then merges the result into
 * the record as it stands at that moment. runPass wraps a pass, publishes its failures and re-arms
 * the timer if the timer started it. The object can be destroyed while a coroutine waits, so
 * members are touched after an await only once a QPointer shows it still exists.
 */
#include "profiles/ProfileAutoUpdater.h"

#include "common/AppLog.h"
#include "common/DebugLogFile.h"
#include "profiles/ProfileError.h"
#include "profiles/ProfileFetcher.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfileOperations.h"
#include "profiles/ProfilesHost.h"
#include "profiles/StateProfilesHost.h"

#include <QFile>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace vantorel {

ProfileAutoUpdater::ProfileAutoUpdater(ProfileOperations& operations, ProfileFetcher& fetcher, QObject* parent,
    std::chrono::milliseconds passInterval, Clock clock)
    : QObject(parent)
    , m_operations(operations)
    , m_fetcher(fetcher)
    , m_clock(std::move(clock))
{
    // Single shot, so the interval counts from the end of a pass and a slow pass can't overlap the
    // next timed one.
    m_timer.setSingleShot(true);
    m_timer.setInterval(passInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { runPass(true); });
}

ProfileAutoUpdater::~ProfileAutoUpdater() = default;

bool ProfileAutoUpdater::isDue(const Profile& profile, const DateTime& now)
{
    // An interval of zero or less would refresh the profile on every pass.
    if (!profile.autoUpdate || profile.url.isEmpty() || profile.autoUpdateDuration.microseconds <= 0)
        return false;
    if (!profile.lastUpdateDate)
        return true;
    // Times are in microseconds and the comparison is strict: updated at 0 with an interval of
    // 60000000, the profile is not due at 60000000 but is at 60000001.
    const qint64 dueAt = profile.lastUpdateDate->microsecondsSinceEpoch() + profile.autoUpdateDuration.microseconds;
    return dueAt < now.microsecondsSinceEpoch();
}

QCoro::Task<Profile> ProfileAutoUpdater::refreshProfileNow(Profile profile, bool showUpdating)
{
    QPointer<ProfileAutoUpdater> self(this);
    ProfilesHost& host = m_operations.host();
    const QString key = StateProfilesHost::profileUpdatingKey(profile.id);
    if (showUpdating)
        host.setUpdating(key, true);
    std::optional<Profile> updated;
    std::exception_ptr failure;
    try {
        updated = co_await m_fetcher.updateProfileFromUrl(profile);
    } catch (...) {
        // The exception is held back so that the check for a destroyed object comes first, before
        // the host is used.
        failure = std::current_exception();
    }
    if (!self)
        throw ProfileError(u"The profile update was cancelled"_s);
    if (failure) {
        host.setUpdating(key, false);
        std::rethrow_exception(failure);
    }

    // The user may have changed or deleted the profile during the download:
    // only what the download decides goes into the record as it is now.
    const std::optional<Profile> current = findProfileById(host.profiles(), profile.id);
    if (!current) {
        host.setUpdating(key, false);
        // The download has already saved its content under this id, so the file is removed again
        // or it would be left without a record. The caller still gets the downloaded profile.
        QFile::remove(m_operations.files().profileFilePath(profile.id));
        co_return *updated;
    }
    // Based on the current record, so settings edited meanwhile survive. The downloaded label is
    // used only if the current one is blank.
    Profile merged = *current;
    if (merged.label.trimmed().isEmpty())
        merged.label = updated->label;
    merged.subscriptionInfo = updated->subscriptionInfo;
    merged.lastUpdateDate = updated->lastUpdateDate;
    const Profile stored = m_operations.putProfile(merged);
    if (host.currentProfileId() == stored.id)
        host.scheduleApplyProfile();
    host.setUpdating(key, false);
    co_return stored;
}

QCoro::Task<QList<UpdatingMessage>> ProfileAutoUpdater::autoUpdateProfiles()
{
    QPointer<ProfileAutoUpdater> self(this);
    const QList<Profile> profiles = m_operations.host().profiles();
    QList<UpdatingMessage> failures;
    for (const Profile& profile : profiles) {
        if (!self)
            break;
        // The clock is read anew for each profile, because the downloads before it may have taken
        // a while.
        if (!isDue(profile, m_clock()))
            continue;
        // Deleted since the pass began: nothing to refresh.
        if (!findProfileById(m_operations.host().profiles(), profile.id))
            continue;
        QString error;
        try {
            co_await refreshProfileNow(profile);
        } catch (const std::exception& e) {
            error = errorText(e);
        } catch (...) {
            error = u"unknown error"_s;
        }
        if (error.isEmpty())
            continue;
        // A profile without a label is reported by its id.
        const QString label = profile.label.isEmpty() ? QString::number(profile.id) : profile.label;
        failures.append(UpdatingMessage {label, error});
        logAppMessage(error, LogLevel::warning);
        logWarning(u"[profiles] update of profile "_s + QString::number(profile.id) + u" failed: "_s + error);
    }
    co_return failures;
}

void ProfileAutoUpdater::startStartUpPass()
{
    runPass(false); // detached: it ends on its own
}

void ProfileAutoUpdater::scheduleProfileAutoUpdate()
{
    // Clears an earlier cancel, so a pass still running may arm the timer again. Starting an
    // active timer restarts its wait.
    m_cancelled = false;
    m_timer.start();
}

// Stops only future passes; one already running goes on to its end.
void ProfileAutoUpdater::cancel()
{
    m_cancelled = true;
    m_timer.stop();
}

QCoro::Task<> ProfileAutoUpdater::runPass(bool rearm)
{
    QPointer<ProfileAutoUpdater> self(this);
    QList<UpdatingMessage> failures;
    try {
        failures = co_await autoUpdateProfiles();
    } catch (const std::exception& error) {
        logWarning(u"[profiles] update pass failed: "_s + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    // Stored before the signal, so a slot that calls lastFailures() sees this pass.
    m_lastFailures = failures;
    Q_EMIT passFinished(failures);
    if (rearm && !m_cancelled)
        scheduleProfileAutoUpdate();
}

} // namespace vantorel
