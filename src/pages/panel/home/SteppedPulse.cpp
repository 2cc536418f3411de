/*
 * Maps clock time to an eased value that rises for one half period and falls for the next. While
 * it runs, a one-shot alarm calls step(), which arms the following alarm and then publishes the
 * value for the current phase. Stopping banks the phase and drops the alarm, so ticking costs
 * nothing until the next start.
 */
#include "SteppedPulse.h"

#include <QEasingCurve>
#include <QPointF>

namespace vantorel {

namespace {

// The Home page's ease in and out of each half.
const QEasingCurve& halfCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve made(QEasingCurve::BezierSpline);
        made.addCubicBezierSegment(QPointF(0.445, 0.05), QPointF(0.55, 0.95), QPointF(1, 1));
        return made;
    }();
    return curve;
}

} // namespace

SteppedPulse::SteppedPulse(QObject* parent, Clock* clock)
    : QObject(parent)
    , m_clock(clock ? *clock : Clock::steady())
{
}

SteppedPulse::~SteppedPulse() = default;

qint64 SteppedPulse::phaseNow() const
{
    return m_phaseMs + (m_clock.now() - m_startedAt).count();
}

void SteppedPulse::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        m_startedAt = m_clock.now();
        m_alarm = m_clock.after(Clock::Duration(kStepMs), [this] { step(); });
    } else {
        m_phaseMs = phaseNow();
        m_alarm.reset();
    }
    Q_EMIT runningChanged();
}

double SteppedPulse::valueAt(qint64 ms)
{
    // The second modulo folds negative times into the cycle: -300 becomes 2100.
    const qint64 inCycle = ((ms % (2 * kHalfPeriodMs)) + 2 * kHalfPeriodMs) % (2 * kHalfPeriodMs);
    const double half = double(inCycle % kHalfPeriodMs) / kHalfPeriodMs;
    const double eased = halfCurve().valueForProgress(half);
    return inCycle < kHalfPeriodMs ? eased : 1.0 - eased;
}

void SteppedPulse::step()
{
    m_alarm = m_clock.after(Clock::Duration(kStepMs), [this] { step(); });
    const double next = valueAt(phaseNow());
    // qFuzzyCompare is useless next to zero, so both sides are shifted by 1.
    if (qFuzzyCompare(next + 1.0, m_value + 1.0))
        return;
    m_value = next;
    Q_EMIT valueChanged();
}

} // namespace vantorel
