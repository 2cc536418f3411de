#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vantorel {

class RenderPauseController;
class WindowManagerPlugin;

// The main window's operations: show, hide, the fixed 720 × 720 form, and the
// close button turned into a request that the app decides on.
class DesktopWindow final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopWindow)
public:
    static constexpr int kSize = 720;

    DesktopWindow(WindowManagerPlugin& windows, RenderPauseController& renderPause, QObject* parent = nullptr);
    ~DesktopWindow() override;

    QQuickWindow* window() const;

    // The fixed form; from then on closing the window only sends closeRequested.
    void setupWindow(int osMajorVersion);
    // Closing the window only sends closeRequested (also part of setupWindow).
    void interceptClose();

    void showMainWindow();
    void hideMainWindow();
    void toggleWindowVisibility();
    bool isVisible() const;
    bool isMinimized() const;

    // Another launch's arguments: the window comes to the front, and the first
    // profile link among them goes on as appLinkReceived.
    void handleActivation(const QStringList& args);
    // The first argument that is a URI with the scheme "clash" or "clashmeta".
    static std::optional<QUrl> pickAppLink(const QStringList& args);

    void showInitFailureWindow();
    // Closes the window for good (the exit sequence).
    void closeForExit();

Q_SIGNALS:
    void closeRequested();
    void focused();
    void minimized();
    void restored();
    void resized(QSize size);
    void appLinkReceived(const QUrl& link);
    // A line for the in-app log ("window visible check: …").
    void appLog(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onWindowStateChanged(Qt::WindowState state);

    WindowManagerPlugin& m_windows;
    RenderPauseController& m_renderPause;
    bool m_closingForExit = false;
    bool m_interceptingClose = false;
    bool m_wasMinimized = false;
};

} // namespace vantorel
