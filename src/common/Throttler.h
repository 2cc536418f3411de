#pragma once

// Runs a unit of work at most once per window per FunctionTag and drops the
// calls that arrive while the window is open. Timers run on the thread's event
// loop; a pending call dies with the Throttler, and work given an owner never
// runs once that owner is gone.

#include "model/Enums.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

namespace vantorel {

class Throttler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Throttler)

public:
    static constexpr std::chrono::milliseconds kDefaultWindow { 600 };

    explicit Throttler(QObject* parent = nullptr);
    ~Throttler() override;

    // The app's instance, created on first use on the user-interface thread.
    static Throttler& instance();

    // True when the call was dropped. With leading the work runs now and the window
    // then only blocks; without, the work runs once when the window ends.
    bool throttle(FunctionTag tag, std::function<void()> work, std::chrono::milliseconds duration = kDefaultWindow,
        bool leading = false, QObject* owner = nullptr);
    // The tag is idle again at once; pending work does not run.
    void cancel(FunctionTag tag);
    void cancelRenderPauseThrottle() { cancel(FunctionTag::renderPause); }
    bool isWaiting(FunctionTag tag) const { return m_timers.value(tag) != nullptr; }

private:
    QHash<FunctionTag, QTimer*> m_timers;
};

} // namespace vantorel
