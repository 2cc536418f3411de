#pragma once

#include "common/Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantorel {

// A slow breathing value: 0 to 1 and back, eased, over 2.4 s, repeating
// while running. It steps 20 times a second instead of on every display
// frame: each frame redraws the whole window, and a breathing of a few
// pixels looks the same at this rate for a third of the frames.
class SteppedPulse : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(SteppedPulse)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    static constexpr int kHalfPeriodMs = 1200;
    static constexpr int kStepMs = 50;

    // clock: nullptr for the app's own.
    explicit SteppedPulse(QObject* parent = nullptr, Clock* clock = nullptr);
    ~SteppedPulse() override;

    bool running() const { return m_running; }
    void setRunning(bool running);
    double value() const { return m_value; }

    // The value at a time into the cycle (any time: the cycle repeats).
    static double valueAt(qint64 ms);

Q_SIGNALS:
    void runningChanged();
    void valueChanged();

private:
    void step();
    qint64 phaseNow() const;

    Clock& m_clock;
    std::unique_ptr<Clock::Alarm> m_alarm;
    bool m_running = false;
    // The clock's time the run started at, and where in the cycle the last
    // run stopped, so that a restart goes on from there.
    Clock::Duration m_startedAt {};
    qint64 m_phaseMs = 0;
    double m_value = 0;
};

} // namespace vantorel
