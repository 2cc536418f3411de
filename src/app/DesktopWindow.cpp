/*
 * Drives the main window handed out by the window manager plugin and reports what happens to it as
 * signals. setupWindow fixes the form and installs an event filter, which turns a close into
 * closeRequested until closeForExit lets one through. Showing the window resumes rendering and
 * hiding it schedules a pause, so the two need to stay paired. The window is looked up afresh for
 * each operation and may be null; the steps that need it are then skipped.
 */
#include "app/DesktopWindow.h"

#include "app/RenderPauseController.h"
#include "app/platform/WindowManagerPlugin.h"
#include "common/DebugLogFile.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace vantorel {

DesktopWindow::DesktopWindow(WindowManagerPlugin& windows, RenderPauseController& renderPause, QObject* parent)
    : QObject(parent)
    , m_windows(windows)
    , m_renderPause(renderPause)
{
}

DesktopWindow::~DesktopWindow()
{
    if (QQuickWindow* w = window())
        w->removeEventFilter(this);
}

QQuickWindow* DesktopWindow::window() const
{
    return m_windows.window();
}

void DesktopWindow::setupWindow(int osMajorVersion)
{
    QQuickWindow* w = window();
    if (!w)
        return;
    Qt::WindowFlags flags = w->flags();
    flags &= ~Qt::WindowMaximizeButtonHint;
    // Before macOS 11 the standard title bar stays; later ones keep only its buttons.
    if (osMajorVersion > 10)
        flags |= Qt::WindowTitleHint;
    w->setFlags(flags);
    w->setWindowStates(Qt::WindowNoState);
    const QSize fixed(kSize, kSize);
    w->resize(fixed);
    // Equal minimum and maximum sizes are what pin the form; resize alone would leave the edges
    // free to drag.
    w->setMinimumSize(fixed);
    w->setMaximumSize(fixed);
    interceptClose();
    // activeChanged fires on losing focus as well as on gaining it, so the state is checked and
    // only a gain is passed on.
    connect(w, &QWindow::activeChanged, this, [this, w] {
        if (w->isActive())
            Q_EMIT focused();
    });
    connect(w, &QWindow::windowStateChanged, this, &DesktopWindow::onWindowStateChanged);
    // Width and height report separately, so a change of both sides emits resized twice.
    connect(w, &QWindow::widthChanged, this, [this, w] { Q_EMIT resized(w->size()); });
    connect(w, &QWindow::heightChanged, this, [this, w] { Q_EMIT resized(w->size()); });
}

void DesktopWindow::interceptClose()
{
    QQuickWindow* w = window();
    // Without a window the flag stays false, so a later call can still install the filter. Once it
    // is set, further calls do nothing.
    if (!w || m_interceptingClose)
        return;
    m_interceptingClose = true;
    w->installEventFilter(this);
}

// Sends restored only after a minimize: minimized then normal gives both signals, while maximized
// then normal gives neither.
void DesktopWindow::onWindowStateChanged(Qt::WindowState state)
{
    if (state == Qt::WindowMinimized) {
        m_wasMinimized = true;
        Q_EMIT minimized();
    } else if (m_wasMinimized) {
        m_wasMinimized = false;
        Q_EMIT restored();
    }
}

bool DesktopWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::Close && !m_closingForExit) {
        // The app decides: hide or quit (and while quitting, nothing). Queued,
        // so that a quit can close the window once this close is over.
        event->ignore();
        QMetaObject::invokeMethod(this, &DesktopWindow::closeRequested, Qt::QueuedConnection);
        // True ends the event here, so the window itself never handles the close.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void DesktopWindow::showMainWindow()
{
    // Comes before the window check, so rendering resumes even when there is no window to show.
    m_renderPause.resumeRendering();
    QQuickWindow* w = window();
    if (!w)
        return;
    if (w->windowStates() & Qt::WindowMinimized)
        w->setWindowStates(w->windowStates() & ~Qt::WindowMinimized);
    m_windows.focus();
    // Back in the task bar (where the platform has a way to leave it, the Tool flag).
    if (w->flags() & Qt::Tool)
        w->setFlags(w->flags() & ~Qt::Tool);
}

void DesktopWindow::hideMainWindow()
{
    m_renderPause.scheduleRenderPause();
    m_windows.hide();
}

bool DesktopWindow::isVisible() const
{
    return m_windows.isVisible();
}

bool DesktopWindow::isMinimized() const
{
    QQuickWindow* w = window();
    return w && (w->windowStates() & Qt::WindowMinimized);
}

void DesktopWindow::toggleWindowVisibility()
{
    const bool visible = isVisible();
    Q_EMIT appLog(QStringLiteral("window visible check: ") + (visible ? QStringLiteral("true") : QStringLiteral("false")));
    // A minimized window can still count as visible, so it is tested separately and brought back
    // instead of hidden.
    if (!visible || isMinimized())
        showMainWindow();
    else
        hideMainWindow();
}

std::optional<QUrl> DesktopWindow::pickAppLink(const QStringList& args)
{
    for (const QString& arg : args) {
        const QUrl url(arg, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            continue;
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("clash") || scheme == QLatin1String("clashmeta"))
            return url;
    }
    return std::nullopt;
}

void DesktopWindow::handleActivation(const QStringList& args)
{
    showMainWindow();
    if (const std::optional<QUrl> link = pickAppLink(args))
        Q_EMIT appLinkReceived(*link);
}

void DesktopWindow::showInitFailureWindow()
{
    QQuickWindow* w = window();
    if (!w)
        return;
    try {
        if (w->isVisible())
            return;
        w->resize(kSize, kSize);
        // The centre minus half the side gives the top-left corner: an available area of 1920 ×
        // 1040 at the origin has its centre at (959, 519), so the window goes to (599, 159).
        if (QScreen* screen = w->screen())
            w->setPosition(screen->availableGeometry().center() - QPoint(kSize / 2, kSize / 2));
        if (w->windowStates() & Qt::WindowMinimized)
            w->setWindowStates(Qt::WindowNoState);
        m_windows.focus();
    } catch (const std::exception& error) {
        logWarning(QStringLiteral("[window] show init failure window failed: ") + QString::fromUtf8(error.what()));
    }
}

void DesktopWindow::closeForExit()
{
    // Set before close(), because the close event passes through eventFilter during that call and
    // would otherwise be ignored and turned into closeRequested.
    m_closingForExit = true;
    if (QQuickWindow* w = window())
        w->close();
}

} // namespace vantorel
