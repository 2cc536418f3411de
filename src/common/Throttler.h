#pragma once

// Runs a unit of work at most once per window per FunctionTag and drops the
// calls that arrive while the window is open. Windows end on its clock (the
// app's: timers of the thread's event loop); a pending call dies with the
// Throttler, and work given an owner never runs once that owner is gone.

#include "common/Clock.h"
#include "model/Enums.h"

#include <QHash>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace vantorel {

class Throttler final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Throttler)

public:
    static constexpr std::chrono::milliseconds kDefaultWindow { 600 };

    explicit Throttler(QObject* parent = nullptr);
    explicit Throttler(Clock& clock, QObject* parent = nullptr);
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
    bool isWaiting(FunctionTag tag) const { return m_windows.contains(tag); }

private:
    struct Window {
        std::shared_ptr<Clock::Alarm> end;
        quint64 call = 0;
    };

    Clock& m_clock;
    QHash<FunctionTag, Window> m_windows;
    quint64 m_calls = 0;
};

} // namespace vantorel
