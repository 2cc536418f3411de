#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QQuickWindow;

namespace vantorel {

class Throttler;

// Stops frame production while the window is hidden or minimised and starts it
// again when the window comes back. A pause waits 5 s, so that showing the
// window again within that time never pauses at all.
class RenderPauseController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenderPauseController)
public:
    static constexpr std::chrono::milliseconds kPauseDelay{5000};

    // What stops and restarts the frames (true: stop), and the in-app log.
    // Answers whether the window took the change; a window on screen is not paused.
    using FrameGate = std::function<bool(bool paused)>;
    using AppLog = std::function<void(const QString&)>;

    // throttler: nullptr for the app's own.
    RenderPauseController(FrameGate gate, AppLog appLog, Throttler* throttler = nullptr,
        std::chrono::milliseconds delay = kPauseDelay, QObject* parent = nullptr);
    ~RenderPauseController() override;

    // The window's scene stops being built and drawn; drawing again asks for a new frame.
    static FrameGate windowGate(QQuickWindow* window);

    void scheduleRenderPause();
    void pauseRendering();
    void resetRenderPause();
    void resumeRendering();
    bool isPaused() const { return m_paused; }

private:
    Throttler& throttler() const;

    FrameGate m_gate;
    AppLog m_appLog;
    Throttler* m_throttler;
    std::chrono::milliseconds m_delay;
    bool m_paused = false;
};

} // namespace vantorel
