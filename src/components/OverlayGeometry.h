#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

namespace vantorel {

// Where overlays go in a window of a given size, and whether the scene graph
// can blur (the software renderer has no shaders: overlays then use a plain
// translucent surface).
class OverlayGeometry final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(OverlayGeometry)
    // A Gaussian blur effect (Qt5Compat) with source, radius, samples and
    // deviation; made here so that views need not import the compatibility module.
    Q_PROPERTY(QQmlComponent* blurComponent READ blurComponent CONSTANT)

public:
    explicit OverlayGeometry(QObject* parent = nullptr);

    // A dialog's content box: W - 40 capped at 300 wide, H - 40 capped at 500 high.
    Q_INVOKABLE static QSizeF dialogContentSize(double windowWidth, double windowHeight);
    // The popup's top-left corner: its top-right at the anchor moved 48 right
    // and 8 up, then kept 16 inside the right and bottom edges and at 0 or more.
    Q_INVOKABLE static QPointF popupPosition(QPointF anchor, QSizeF popup, QSizeF window);
    // The left edge of a side sheet of width w entering with progress p.
    Q_INVOKABLE static double sideSheetX(double windowWidth, double sheetWidth, double progress);
    // The toast card's width: the available width, at most 500.
    Q_INVOKABLE static double toastWidth(double availableWidth);
    // True when the item's window renders through a shader-capable backend.
    Q_INVOKABLE static bool blurAvailable(QQuickItem* item);

    QQmlComponent* blurComponent();

private:
    QPointer<QQmlComponent> m_blur;
};

} // namespace vantorel
