#pragma once

#include "store/state/StateProvider.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace vantorel {

// A loading indicator that, once switched on, stays on for at least one second
// so that quick work does not make it flicker. Lives on the user-interface thread.
class LoadingFlag final {
public:
    static constexpr std::chrono::milliseconds kMinimumOn { 1000 };

    explicit LoadingFlag(QString name)
        : m_state(std::move(name), false)
    {
    }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;

    StateProvider<bool>& provider() { return m_state; }
    bool value() const { return m_state.value(); }
    Subscription listen(StateProvider<bool>::OnChange onChange, bool fireImmediately = false)
    {
        return m_state.listen(std::move(onChange), fireImmediately);
    }

    void beginLoading()
    {
        m_timer.reset();
        m_started.start();
        ++m_generation;
        m_state.set(true);
    }

    void finishLoadingAfterMinimum()
    {
        if (m_started.isValid()) {
            const qint64 elapsed = m_started.elapsed();
            if (elapsed < kMinimumOn.count()) {
                const quint64 generation = m_generation;
                m_timer = std::make_unique<QTimer>();
                m_timer->setSingleShot(true);
                m_timer->setTimerType(Qt::PreciseTimer);
                QObject::connect(m_timer.get(), &QTimer::timeout, [this, generation] {
                    if (generation == m_generation)
                        m_state.set(false);
                });
                m_timer->start(std::chrono::milliseconds(kMinimumOn.count() - elapsed));
                return;
            }
        }
        m_state.set(false);
    }

private:
    StateProvider<bool> m_state;
    QElapsedTimer m_started;
    // Which begin the pending timer belongs to.
    quint64 m_generation = 0;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace vantorel
