/*
 * Turns the reported running state into a progress between 0 and 1, which value() bends through
 * the curve. A report that differs from m_isStart queues a run for the next event loop pass, while
 * setIsStart() changes just the flag and leaves the call of run() to its user.
 */
#include "shell/StartButtonAnimation.h"

#include "store/ProviderContainer.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vantorel {

StartButtonAnimation::StartButtonAnimation(QObject* parent)
    : QObject(parent)
{
    m_curve.addCubicBezierSegment(QPointF(0.175, 0.885), QPointF(0.32, 1.275), QPointF(1, 1));
    m_animation.setDuration(kDurationMs);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        Q_EMIT valueChanged();
    });
    connect(&m_animation, &QAbstractAnimation::stateChanged, this, &StartButtonAnimation::runningChanged);
}

StartButtonAnimation::~StartButtonAnimation() = default;

void StartButtonAnimation::setContext(ShellContext* context)
{
    if (m_context == context)
        return;
    m_subscriptions.clear();
    m_context = context;
    // A null context leaves the flag and the progress as they were; a new one takes over its state
    // at once, without animating.
    if (m_context) {
        auto& isStart = m_context->container().isStartProvider;
        m_isStart = isStart.value();
        m_animation.stop();
        m_progress = m_isStart ? 1 : 0;
        m_subscriptions.push_back(isStart.listen([this](const bool&, const bool& next) { onReported(next); }));
        Q_EMIT isStartChanged();
        Q_EMIT valueChanged();
    }
    Q_EMIT contextChanged();
}

void StartButtonAnimation::setIsStart(bool isStart)
{
    if (isStart == m_isStart)
        return;
    m_isStart = isStart;
    Q_EMIT isStartChanged();
}

void StartButtonAnimation::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void StartButtonAnimation::onReported(bool isStart)
{
    if (isStart == m_isStart)
        return;
    m_isStart = isStart;
    Q_EMIT isStartChanged();
    QPointer<StartButtonAnimation> self(this);
    // The flags are read when the timer fires, so of several quick reports the last one decides
    // the direction.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->run(self->m_isStart && self->m_shown);
    });
}

void StartButtonAnimation::run(bool forwards)
{
    m_animation.stop();
    const double target = forwards ? 1.0 : 0.0;
    if (m_progress == target)
        return;
    // Starting from the present progress avoids a jump on reversal: turned back at 0.25, it goes
    // from 0.25 to 0 in 50 ms.
    m_animation.setStartValue(m_progress);
    m_animation.setEndValue(target);
    // The rest of the way takes its share of the full length.
    m_animation.setDuration(std::max(1, int(kDurationMs * std::abs(target - m_progress))));
    m_animation.start();
}

} // namespace vantorel
