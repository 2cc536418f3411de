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

SteppedPulse::SteppedPulse(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &SteppedPulse::step);
}

void SteppedPulse::setRunning(bool running)
{
    if (running == this->running())
        return;
    if (running) {
        m_clock.start();
        m_timer.start();
    } else {
        m_phaseMs += m_clock.elapsed();
        m_timer.stop();
    }
    Q_EMIT runningChanged();
}

double SteppedPulse::valueAt(qint64 ms)
{
    const qint64 inCycle = ((ms % (2 * kHalfPeriodMs)) + 2 * kHalfPeriodMs) % (2 * kHalfPeriodMs);
    const double half = double(inCycle % kHalfPeriodMs) / kHalfPeriodMs;
    const double eased = halfCurve().valueForProgress(half);
    return inCycle < kHalfPeriodMs ? eased : 1.0 - eased;
}

void SteppedPulse::step()
{
    const double next = valueAt(m_phaseMs + m_clock.elapsed());
    if (qFuzzyCompare(next + 1.0, m_value + 1.0))
        return;
    m_value = next;
    Q_EMIT valueChanged();
}

} // namespace vantorel
