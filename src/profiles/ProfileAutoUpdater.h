#pragma once

#include "model/DateTime.h"
#include "model/profile/Profile.h"
#include "model/state/UpdatingMessage.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace vantorel {

class ProfileFetcher;
class ProfileOperations;

// Refreshing subscription profiles, on demand and on a schedule: a pass once
// the core is ready at start-up, then a pass 20 minutes after the timer is
// armed, the timer being re-armed when each pass ends.
class ProfileAutoUpdater final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileAutoUpdater)

public:
    static constexpr std::chrono::minutes kPassInterval { 20 };
    using Clock = std::function<DateTime()>;

    ProfileAutoUpdater(ProfileOperations& operations, ProfileFetcher& fetcher, QObject* parent = nullptr,
        std::chrono::milliseconds passInterval = kPassInterval, Clock clock = &DateTime::now);
    ~ProfileAutoUpdater() override;

    // Whether a pass at `now` refreshes the profile: automatic updates on, a
    // URL, a positive interval, and never updated or the interval run out.
    static bool isDue(const Profile& profile, const DateTime& now);

    // Downloads, saves and stores the profile; applies the configuration again
    // when it is the current one. Throws the download's or the save's error;
    // nothing is stored then. A profile deleted meanwhile is not brought back.
    QCoro::Task<Profile> refreshProfileNow(Profile profile, bool showUpdating = false);
    // One pass over the profiles in list order, one at a time. A failure is
    // logged and kept for lastFailures(); the profile keeps its content and is
    // tried again at the next pass.
    QCoro::Task<QList<UpdatingMessage>> autoUpdateProfiles();

    // The start-up pass; to be started once the core answers requests, since
    // every save needs its validation. Not awaited.
    void startStartUpPass();
    // Arms the one-shot pass timer (at most one is armed).
    void scheduleProfileAutoUpdate();
    void cancel();
    bool isScheduled() const { return m_timer.isActive(); }

    // The failures of the last finished pass.
    const QList<UpdatingMessage>& lastFailures() const { return m_lastFailures; }

Q_SIGNALS:
    void passFinished(const QList<vantorel::UpdatingMessage>& failures);

private:
    QCoro::Task<> runPass(bool rearm);

    ProfileOperations& m_operations;
    ProfileFetcher& m_fetcher;
    Clock m_clock;
    QTimer m_timer;
    QList<UpdatingMessage> m_lastFailures;
    // Set by cancel(): a pass running then does not arm the timer again.
    bool m_cancelled = false;
};

} // namespace vantorel
