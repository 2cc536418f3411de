#include "app/RenderPauseController.h"

#include "common/Throttler.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace vantorel {

RenderPauseController::RenderPauseController(
    FrameGate gate, AppLog appLog, Throttler* throttler, std::chrono::milliseconds delay, QObject* parent)
    : QObject(parent)
    , m_gate(std::move(gate))
    , m_appLog(std::move(appLog))
    , m_throttler(throttler)
    , m_delay(delay)
{
}

RenderPauseController::~RenderPauseController() = default;

Throttler& RenderPauseController::throttler() const
{
    return m_throttler ? *m_throttler : Throttler::instance();
}

RenderPauseController::FrameGate RenderPauseController::windowGate(QQuickWindow* window)
{
    QPointer<QQuickWindow> target(window);
    return [target](bool paused) {
        if (!target)
            return false;
        // Without visible content nothing is synchronised or drawn, whatever
        // asks for a frame; a window still on screen would show blank, so it
        // is never paused.
        if (paused && target->isVisible() && target->windowState() != Qt::WindowMinimized)
            return false;
        target->contentItem()->setVisible(!paused);
        if (!paused)
            target->requestUpdate();
        return true;
    };
}

void RenderPauseController::scheduleRenderPause()
{
    // Trailing: later schedules while one is pending are dropped, not restarted.
    throttler().throttle(FunctionTag::renderPause, [this] { pauseRendering(); }, m_delay, false, this);
}

void RenderPauseController::pauseRendering()
{
    if (m_paused)
        return;
    if (m_gate && !m_gate(true))
        return;
    m_paused = true;
    if (m_appLog)
        m_appLog(QStringLiteral("pause"));
}

void RenderPauseController::resetRenderPause()
{
    if (!m_paused)
        return;
    m_paused = false;
    if (m_gate)
        m_gate(false);
    if (m_appLog)
        m_appLog(QStringLiteral("resume"));
}

void RenderPauseController::resumeRendering()
{
    throttler().cancelRenderPauseThrottle();
    resetRenderPause();
}

} // namespace vantorel
