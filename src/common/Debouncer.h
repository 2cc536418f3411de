#pragma once

// Waits until calls for a FunctionTag stop and then runs the last one, the
// given duration after it, on its clock (the app's: timers of the thread's
// event loop). A pending call dies with the Debouncer, and work given an
// owner never runs once that owner is gone.
//
// Exit: beginExit() cancels every pending call and refuses new ones, so no
// debounced reaction runs during or after the exit sequence, except the
// pending save of the configuration (FunctionTag::savePreferences), which it
// runs at once so a change made just before quitting is not lost.

#include "common/Clock.h"
#include "model/Enums.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace vantorel {

class Debouncer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Debouncer)

public:
    static constexpr std::chrono::milliseconds kDefaultWindow { 600 };

    explicit Debouncer(QObject* parent = nullptr);
    explicit Debouncer(Clock& clock, QObject* parent = nullptr);
    ~Debouncer() override;

    // The app's instance, created on first use on the user-interface thread.
    static Debouncer& instance();

    void debounce(FunctionTag tag, std::function<void()> work, std::chrono::milliseconds duration = kDefaultWindow,
        QObject* owner = nullptr);
    // The work is called with this call's arguments (those of the last call of a burst).
    template <class... Args>
    void debounceWith(FunctionTag tag, std::function<void(Args...)> work, std::tuple<Args...> arguments,
        std::chrono::milliseconds duration = kDefaultWindow, QObject* owner = nullptr)
    {
        debounce(
            tag, [work = std::move(work), arguments = std::move(arguments)]() { std::apply(work, arguments); },
            duration, owner);
    }

    // The tag is idle again at once; its pending work never runs.
    void cancelDebounce(FunctionTag tag);
    bool isWaiting(FunctionTag tag) const { return m_pending.contains(tag); }

    // Runs the pending configuration save now (if any), drops every other pending
    // call and ignores all later calls. Called first thing by the exit sequence.
    void beginExit();
    bool isExiting() const { return m_exiting; }

private:
    struct Pending {
        std::shared_ptr<Clock::Alarm> alarm;
        std::function<void()> work;
        quint64 call = 0;
    };
    void fire(FunctionTag tag, quint64 call);

    Clock& m_clock;
    QHash<FunctionTag, Pending> m_pending;
    quint64 m_calls = 0;
    bool m_exiting = false;
};

} // namespace vantorel
