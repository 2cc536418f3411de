/*
 * Scales points to the unit square, blends them from the previous set and paints them as a smooth
 * line over a fading fill. A call to setPoints makes the last target the new starting set and
 * restarts the animation, whose steps move m_t and request repaints. The paint gets the blended
 * points from drawnPoints and builds its path with linePath.
 */
#include "pages/main/LineChart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantorel {

QList<QPointF> normaliseLinePoints(const QList<QPointF>& points)
{
    if (points.size() < 2)
        return {};
    double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPointF& p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    auto scale = [](double v, double lo, double hi) {
        // Values 10, 20 and 30 become 0, 0.5 and 1. If all are equal this is 0 / 0, a NaN, which
        // is turned into 0.
        const double r = (v - lo) / (hi - lo);
        return std::isnan(r) ? 0.0 : r;
    };
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF& p : points)
        out.append(QPointF(scale(p.x(), minX, maxX), scale(p.y(), minY, maxY)));
    return out;
}

QPainterPath linePath(const QList<QPointF>& normalised, QSizeF size)
{
    QPainterPath path;
    if (normalised.isEmpty())
        return path;
    const double w = size.width();
    const double h = 0.7 * size.height();
    // Canvas y grows downwards, hence the flip: at height 100 a value of 1 lands at 0 and a value
    // of 0 at 70.
    auto at = [w, h](const QPointF& p) { return QPointF(p.x() * w, (1 - p.y()) * h); };
    path.moveTo(at(normalised.first()));
    // Inner points are control points and the curves end at the midpoints between them, so the
    // line bends smoothly but does not pass through the inner points. Two points skip the loop and
    // give a straight line.
    for (qsizetype j = 1; j + 1 < normalised.size(); ++j) {
        const QPointF c = at(normalised[j]);
        const QPointF mid = (c + at(normalised[j + 1])) / 2;
        path.quadTo(c, mid);
    }
    path.lineTo(at(normalised.last()));
    return path;
}

LineChart::LineChart(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        update();
    });
}

void LineChart::setPoints(const QVariantList& points)
{
    m_points = points;
    QList<QPointF> raw;
    raw.reserve(points.size());
    for (const QVariant& p : points)
        raw.append(p.toPointF());
    // Has to happen before m_new is replaced, or the blend would have no start.
    m_old = m_new;
    m_new = normaliseLinePoints(raw);
    m_animation.stop();
    if (m_animation.duration() > 0) {
        m_t = 0;
        m_animation.start();
    } else {
        m_t = 1;
    }
    update();
    Q_EMIT pointsChanged();
}

void LineChart::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void LineChart::setDuration(int ms)
{
    if (ms == m_animation.duration())
        return;
    m_animation.setDuration(std::max(ms, 0));
    Q_EMIT durationChanged();
}

QList<QPointF> LineChart::drawnPoints() const
{
    QList<QPointF> out;
    out.reserve(m_new.size());
    // Points are paired by index. One without an old partner appears at its final place at once,
    // and surplus old points vanish.
    for (qsizetype j = 0; j < m_new.size(); ++j)
        out.append(j < m_old.size() ? m_old[j] + (m_new[j] - m_old[j]) * m_t : m_new[j]);
    return out;
}

void LineChart::paint(QPainter* painter)
{
    const QList<QPointF> points = drawnPoints();
    if (points.isEmpty())
        return;
    const QSizeF canvas = size();
    const QPainterPath line = linePath(points, canvas);
    QPainterPath fill = line;
    // Runs down past the bottom edge and back to the left, so the closed shape covers the area
    // under the line.
    fill.lineTo(canvas.width(), canvas.height() + 4);
    fill.lineTo(0, canvas.height() + 4);
    fill.closeSubpath();
    // The gradient depends only on size and colour, so animation frames reuse it.
    if (m_gradientSize != canvas || m_gradientColor != m_color) {
        m_gradient = QLinearGradient(QPointF(canvas.width() / 2, 0), QPointF(canvas.width() / 2, canvas.height() + 4));
        QColor top = m_color;
        top.setAlpha(97);
        QColor bottom = m_color;
        bottom.setAlpha(15);
        m_gradient.setColorAt(0, top);
        m_gradient.setColorAt(1, bottom);
        m_gradientSize = canvas;
        m_gradientColor = m_color;
    }
    painter->setPen(Qt::NoPen);
    painter->fillPath(fill, m_gradient);
    QPen pen(m_color, 2);
    painter->strokePath(line, pen);
}

} // namespace vantorel
