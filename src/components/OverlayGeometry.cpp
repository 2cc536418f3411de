/*
 * Computes sizes and positions for dialogs, popups, side sheets and toasts, and tells views
 * whether they can blur. The geometry functions are static and depend only on their arguments,
 * while the blur component is made on first use and kept.
 */
#include "components/OverlayGeometry.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>

namespace vantorel {

OverlayGeometry::OverlayGeometry(QObject* parent)
    : QObject(parent)
{
}

QSizeF OverlayGeometry::dialogContentSize(double windowWidth, double windowHeight)
{
    // A window 320 wide gives 280, one 800 wide gives 300, and one under 40 gives 0 instead of a
    // negative size.
    return { std::clamp(windowWidth - 40, 0.0, 300.0), std::clamp(windowHeight - 40, 0.0, 500.0) };
}

QPointF OverlayGeometry::popupPosition(QPointF anchor, QSizeF popup, QSizeF window)
{
    double x = anchor.x() + 48 - popup.width();
    double y = anchor.y() - 8;
    // The outer max() comes last, so a popup too large for the window starts at 0. With the anchor
    // at x = 300, a popup 200 wide and a window 360 wide, 148 is cut to 144.
    x = std::max(0.0, std::min(x, window.width() - 16 - popup.width()));
    y = std::max(0.0, std::min(y, window.height() - 16 - popup.height()));
    return { x, y };
}

double OverlayGeometry::sideSheetX(double windowWidth, double sheetWidth, double progress)
{
    // Progress 0 puts the sheet just outside the right edge and 1 shows it whole: 400 wide in a
    // window of 1000, x goes from 1000 to 600.
    return windowWidth - sheetWidth * progress;
}

double OverlayGeometry::toastWidth(double availableWidth)
{
    return std::clamp(availableWidth, 0.0, 500.0);
}

bool OverlayGeometry::blurAvailable(QQuickItem* item)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window)
        return false;
    QSGRendererInterface* renderer = window->rendererInterface();
    if (!renderer)
        return false;
    return renderer->graphicsApi() != QSGRendererInterface::Software
        && renderer->graphicsApi() != QSGRendererInterface::Unknown;
}

} // namespace vantorel

namespace vantorel {

QQmlComponent* OverlayGeometry::blurComponent()
{
    if (!m_blur) {
        QQmlEngine* engine = qmlEngine(this);
        // Nothing is stored without an engine, so a later call tries again.
        if (!engine)
            return nullptr;
        m_blur = new QQmlComponent(engine, this);
        m_blur->setData("import QtQuick\nimport Qt5Compat.GraphicalEffects\nGaussianBlur { samples: 16 }\n", QUrl());
    }
    return m_blur;
}

} // namespace vantorel
