/*
 * Draws a rotating star whose outline morphs between 3 and 9 points. Two endless animations write
 * m_angle and m_points, and paint() rebuilds the outline from both on each redraw. Visibility and
 * window changes reach animateWhile(), which starts, pauses and resumes the two animations
 * together.
 */
#include "pages/main/MorphingStarIndicator.h"

#include <QEasingCurve>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace vantorel {

namespace {

// Radius factor of a whole-number star at angle a: 1 at the points, the inner
// ratio in the valleys, with a rounded (cosine) profile between.
double starRadius(int points, double a, double innerRatio, double squash)
{
    // The cosine is 1 at each point and -1 in each valley, so wave runs from 1 to 0. The exponent
    // above 1 narrows the points: with ratio 0.8 and squash 0.5, wave 0.5 gives 0.8 + 0.2 * 0.354,
    // about 0.87, rather than 0.9.
    const double wave = 0.5 + 0.5 * std::cos(points * a);
    return innerRatio + (1 - innerRatio) * std::pow(wave, 1 + squash);
}

} // namespace

QPainterPath morphingStarOutline(double points, QSizeF size, double innerRatio, double squash)
{
    QPainterPath path;
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double radius = std::min(size.width(), size.height()) / 2;
    // For 3.25 points, lower is 3 and blend 0.25, so the radius is three quarters of the 3-star
    // and one quarter of the 4-star. At a whole number the second star has weight 0.
    const int lower = int(std::floor(points));
    const double blend = points - lower;
    constexpr int kSteps = 180;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = 2 * std::numbers::pi * i / kSteps;
        const double r = (1 - blend) * starRadius(lower, a, innerRatio, squash)
            + blend * starRadius(lower + 1, a, innerRatio, squash);
        // Angle 0 is at the top and grows clockwise. Every star has a point there, so the top
        // stays at full radius through the morph.
        const QPointF p = centre + QPointF(std::sin(a), -std::cos(a)) * (r * radius);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

MorphingStarIndicator::MorphingStarIndicator(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_rotation.setStartValue(0.0);
    m_rotation.setEndValue(360.0);
    m_rotation.setDuration(3000);
    m_rotation.setLoopCount(-1);
    connect(&m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toDouble();
        update();
    });
    // Forwards then backwards, with the ease-in-out curve each way.
    m_morph.setDuration(2000);
    m_morph.setLoopCount(-1);
    m_morph.setStartValue(3.0);
    m_morph.setKeyValueAt(0.5, 9.0);
    m_morph.setEndValue(3.0);
    connect(&m_morph, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The animation itself runs linearly, so the curve is applied to each leg here. Only
        // m_points is set; the repaint comes from the rotation, which runs alongside.
        const double linear = (v.toDouble() - 3.0) / 6.0;
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        m_points = 3.0 + 6.0 * curve.valueForProgress(linear);
    });
}

void MorphingStarIndicator::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged)
        animateWhile(isVisible() && window());
    else if (change == ItemSceneChange)
        animateWhile(isVisible() && data.window);
}

void MorphingStarIndicator::animateWhile(bool seen)
{
    // Pausing keeps the current angle and shape for the resume. A call that matches the present
    // state does nothing, so repeated notifications are harmless.
    for (QVariantAnimation* animation : { &m_rotation, &m_morph }) {
        if (!seen && animation->state() == QAbstractAnimation::Running)
            animation->pause();
        else if (seen && animation->state() == QAbstractAnimation::Paused)
            animation->resume();
        else if (seen && animation->state() == QAbstractAnimation::Stopped)
            animation->start();
    }
}

void MorphingStarIndicator::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void MorphingStarIndicator::paint(QPainter* painter)
{
    const QSizeF canvas = size();
    painter->translate(canvas.width() / 2, canvas.height() / 2);
    painter->rotate(m_angle);
    painter->translate(-canvas.width() / 2, -canvas.height() / 2);
    painter->fillPath(morphingStarOutline(m_points, canvas), m_color);
}

} // namespace vantorel
