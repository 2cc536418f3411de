/*
 * Draws a star as one closed path whose corners alternate between an outer and an inner radius,
 * each corner bent into a quadratic curve. Changing a property emits shapeChanged, which schedules
 * a repaint; paint() then rebuilds the outline from the current size and fields.
 */
#include "components/StarShape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantorel {

StarShape::StarShape(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &StarShape::shapeChanged, this, [this] { update(); });
}

QPainterPath StarShape::outline(const QSizeF& size) const
{
    // Fewer than two points would leave no polygon and could divide by zero below.
    const int n = std::max(2, m_points);
    const double outer = std::min(size.width(), size.height()) / 2;
    const QPointF centre(size.width() / 2, size.height() / 2);
    // Squash moves the valleys out toward the sides of the regular polygon.
    const double polygonInner = std::cos(std::numbers::pi / n);
    const double ratio = std::clamp(m_innerRatio, 0.0, 1.0);
    // With 5 points, ratio 0.4 and squash 0.5: 0.4 + (0.809 - 0.4) × 0.5 puts the valleys at about
    // 0.605 of the outer radius.
    const double inner = outer * (ratio + (polygonInner - ratio) * std::clamp(m_squash, 0.0, 1.0));
    QList<QPointF> vertices;
    for (int i = 0; i < 2 * n; ++i) {
        // The quarter turn back puts the first point at the top; the rotation is in radians.
        const double angle = m_rotation - std::numbers::pi / 2 + i * std::numbers::pi / n;
        const double r = i % 2 == 0 ? outer : inner;
        vertices.append(centre + QPointF(std::cos(angle) * r, std::sin(angle) * r));
    }
    QPainterPath path;
    const auto lerp = [](QPointF a, QPointF b, double t) { return a + (b - a) * t; };
    const qsizetype count = vertices.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF prev = vertices[(i + count - 1) % count];
        const QPointF v = vertices[i];
        const QPointF next = vertices[(i + 1) % count];
        // At most half an edge is cut at either end, so neighbouring curves can meet mid-edge but
        // never overlap.
        const double rounding = std::clamp(i % 2 == 0 ? m_pointRounding : m_valleyRounding, 0.0, 1.0) * 0.5;
        const QPointF in = lerp(v, prev, rounding);
        const QPointF out = lerp(v, next, rounding);
        if (i == 0)
            path.moveTo(in);
        else
            path.lineTo(in);
        path.quadTo(v, out);
    }
    path.closeSubpath();
    return path;
}

void StarShape::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawPath(outline(size()));
}

} // namespace vantorel
