#pragma once

#include "app/platform/PlatformPlugin.h"

#include <QPointer>
#include <QQuickWindow>

namespace vantorel {

// Window control for the app: the window stays hidden at launch until the app
// shows it (or keeps it hidden for a silent launch).
class WindowManagerPlugin final : public PlatformPlugin {
public:
    static QString key() { return QStringLiteral("window_manager"); }

    void registerWith(const PluginRegistrar& registrar) override;

    // The hidden-at-launch step: the first call hides the window and marks it
    // configured; later calls do nothing.
    void hideAtLaunch();
    bool isConfigured() const { return m_configured; }

    void show();
    void hide();
    void focus();
    bool isVisible() const;
    QQuickWindow* window() const { return m_window; }

private:
    QPointer<QQuickWindow> m_window;
    bool m_configured = false;
};

} // namespace vantorel
