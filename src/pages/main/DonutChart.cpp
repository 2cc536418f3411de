/*
 * Keeps a list of sectors and draws it as a ring, blending from the old list to the new one when
 * values or colours change. Both data setters go through rebuild, which freezes what is drawn now
 * as the starting point, stores the new target and restarts the animation. Each animation step
 * moves m_t and asks for a repaint. The paint takes the blended sectors from drawnData and the
 * angles from donutArcs.
 */
#include "pages/main/DonutChart.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace vantorel {

QString DonutSector::toString() const
{
    return u"DonutSector{_value: " + QString::number(m_value) + u'}';
}

namespace {

// Maps 1 to 1, 10 to 2 and 100 to 3. Anything below 0.1 becomes 0, which keeps zero and negative
// values away from the logarithm.
double logLevel(double v)
{
    return v >= 0.1 ? std::log10(v) + 1 : 0;
}

} // namespace

QList<DonutSector> deriveDonutData(const QList<DonutSector>& oldData, const QList<DonutSector>& newData, double t)
{
    // Sectors are paired by index, so lists of different length cannot be blended and the new one
    // shows at once.
    if (newData.isEmpty() || oldData.size() != newData.size())
        return newData;
    QList<DonutSector> out;
    out.reserve(newData.size());
    for (qsizetype i = 0; i < newData.size(); ++i) {
        const double a = logLevel(oldData[i].value());
        const double b = logLevel(newData[i].value());
        const double m = a + (b - a) * t;
        // Halfway from 1 to 100 the levels 1 and 3 give 2, which turns back into 10 rather than
        // the linear 50.5. The colour is the new one from the start.
        out.append(DonutSector::stored(m > 0 ? std::pow(10.0, m - 1) : 0, newData[i].color()));
    }
    return out;
}

QList<DonutArc> donutArcs(const QList<DonutSector>& data, QSizeF size, double stroke)
{
    QList<DonutArc> arcs;
    double sum = 0;
    for (const DonutSector& d : data)
        sum += d.value();
    // Written as a negation so that a NaN sum also ends here.
    if (data.isEmpty() || !(sum > 0))
        return arcs;
    const double r = std::min(size.width() / 2, size.height() / 2);
    // Diameter of the stroke's centre line: a 100 x 100 canvas with stroke 10 gives 90, so the
    // outer edge just touches the canvas.
    const double d = (r - stroke / 2) * 2;
    if (!(d > 0))
        return arcs;
    // Seen from the centre, a round cap covers asin(stroke / d). Two caps meet in a gap, and the
    // factor 1.2 leaves some space between them.
    const double g = 2 * 1.2 * std::asin(std::min(stroke / d, 1.0));
    const double n = double(data.size());
    double a = g / 2 - std::numbers::pi / 2;
    for (const DonutSector& item : data) {
        // The gaps come off the full circle first and the values share the rest. With too many
        // sectors nothing is left and no arc is made.
        const double sweep = item.value() / sum * (2 * std::numbers::pi - n * g);
        if (!(sweep > 0))
            continue;
        arcs.append(DonutArc { a, sweep, item.color() });
        a += sweep + g;
    }
    return arcs;
}

DonutChart::DonutChart(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setDuration(300);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        update();
    });
}

void DonutChart::setValues(const QList<double>& values)
{
    if (values == m_values)
        return;
    m_values = values;
    rebuild();
    Q_EMIT dataChanged();
}

void DonutChart::setColors(const QList<QColor>& colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    rebuild();
    Q_EMIT dataChanged();
}

void DonutChart::setDuration(int ms)
{
    if (ms == m_animation.duration())
        return;
    m_animation.setDuration(std::max(ms, 0));
    Q_EMIT durationChanged();
}

void DonutChart::setStroke(double stroke)
{
    if (stroke == m_stroke)
        return;
    m_stroke = stroke;
    update();
    Q_EMIT strokeChanged();
}

void DonutChart::rebuild()
{
    QList<DonutSector> next;
    for (qsizetype i = 0; i < m_values.size(); ++i)
        next.append(DonutSector(m_values[i], m_colors.value(i, Qt::gray)));
    if (next == m_new)
        return;
    // An update during the tween starts from what is drawn now, not from the
    // old data, so the ring does not jump.
    m_old = drawnData();
    m_new = next;
    // No real m_t is -1, so the cache is recomputed even if m_t ends up at the value it had
    // before.
    m_cachedT = -1;
    m_animation.stop();
    if (m_animation.duration() > 0 && !m_old.isEmpty()) {
        m_t = 0;
        m_animation.start();
    } else {
        m_t = 1;
    }
    update();
}

QList<DonutSector> DonutChart::drawnData() const
{
    if (m_cachedT != m_t) {
        m_cached = deriveDonutData(m_old, m_new, m_t);
        m_cachedT = m_t;
    }
    return m_cached;
}

void DonutChart::paint(QPainter* painter)
{
    // A copy: a change of the data while painting cannot disturb the loop.
    const QList<DonutSector> data = drawnData();
    const QSizeF canvas = size();
    const double d = (std::min(canvas.width(), canvas.height()) / 2 - m_stroke / 2) * 2;
    const QRectF circle(canvas.width() / 2 - d / 2, canvas.height() / 2 - d / 2, d, d);
    for (const DonutArc& arc : donutArcs(data, canvas, m_stroke)) {
        QPen pen(arc.color, m_stroke);
        pen.setCapStyle(Qt::RoundCap);
        painter->setPen(pen);
        // Qt counts angles anticlockwise in 1/16 degree from three o'clock.
        const int start = int(std::lround(-arc.startRadians * 180 / std::numbers::pi * 16));
        const int span = int(std::lround(-arc.sweepRadians * 180 / std::numbers::pi * 16));
        painter->drawArc(circle, start, span);
    }
}

} // namespace vantorel
