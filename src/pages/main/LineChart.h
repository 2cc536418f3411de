#pragma once

// A smoothed line over a soft gradient fill, blended from the old line to the
// new one over its duration (zero: at once).

#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// Both coordinates mapped to [0, 1]; fewer than two points give none; a
// coordinate that is the same for all points becomes 0.
QList<QPointF> normaliseLinePoints(const QList<QPointF>& points);
// The line path of normalised points in a canvas (upper 70 %).
QPainterPath linePath(const QList<QPointF>& normalised, QSizeF size);

// Not final: QML derives from element types.
class LineChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(LineChart)
    Q_PROPERTY(QVariantList points READ points WRITE setPoints NOTIFY pointsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    explicit LineChart(QQuickItem* parent = nullptr);

    QVariantList points() const { return m_points; }
    void setPoints(const QVariantList& points);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int duration() const { return m_animation.duration(); }
    void setDuration(int ms);

    QList<QPointF> drawnPoints() const;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void pointsChanged();
    void colorChanged();
    void durationChanged();

private:
    QVariantList m_points;
    QColor m_color = Qt::blue;
    QList<QPointF> m_old;
    QList<QPointF> m_new;
    QVariantAnimation m_animation;
    double m_t = 1;
    QLinearGradient m_gradient;
    QSizeF m_gradientSize;
    QColor m_gradientColor;
};

} // namespace vantorel
