#pragma once

// A rotating star whose number of points grows from 3 to 9 and back: the
// dashboard's waiting indicator.

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The outline of a star with a fractional number of points: the radius
// blends the two whole-number stars around it, so it morphs smoothly.
QPainterPath morphingStarOutline(double points, QSizeF size, double innerRatio = 0.8, double squash = 0.5);

// Not final: QML derives from element types.
class MorphingStarIndicator : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(MorphingStarIndicator)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit MorphingStarIndicator(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void colorChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    // Turns only while it can be seen: a hidden one would redraw the window every frame.
    void animateWhile(bool seen);

    QColor m_color = Qt::blue;
    // Children, so that what runs can be seen from outside.
    QVariantAnimation m_rotation { this };
    QVariantAnimation m_morph { this };
    double m_angle = 0;
    double m_points = 3;
};

} // namespace vantorel
