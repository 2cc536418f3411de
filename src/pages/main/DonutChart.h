#pragma once

// A ring of coloured arcs with gaps, tweened between its old and new data on a
// logarithmic scale.

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// One sector: stores value + 1, so that a zero still gets a visible sector.
struct DonutSector final {
    DonutSector(double value, QColor color)
        : m_value(value + 1)
        , m_color(color)
    {
    }
    // A sector of an already stored value (derived data: no second + 1).
    static DonutSector stored(double storedValue, QColor color)
    {
        DonutSector d(0, color);
        d.m_value = storedValue;
        return d;
    }
    double value() const { return m_value; }
    QColor color() const { return m_color; }
    QString toString() const;
    friend bool operator==(const DonutSector&, const DonutSector&) = default;

private:
    double m_value;
    QColor m_color;
};

// The data drawn at t between old and new.
QList<DonutSector> deriveDonutData(const QList<DonutSector>& oldData, const QList<DonutSector>& newData, double t);

struct DonutArc {
    double startRadians;
    double sweepRadians;
    QColor color;
};
// The arcs of the data in a canvas of the given size with the given stroke.
QList<DonutArc> donutArcs(const QList<DonutSector>& data, QSizeF size, double stroke);

// Not final: QML derives from element types.
class DonutChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(DonutChart)
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY dataChanged)
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY dataChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(double stroke READ stroke WRITE setStroke NOTIFY strokeChanged)

public:
    explicit DonutChart(QQuickItem* parent = nullptr);

    QList<double> values() const { return m_values; }
    void setValues(const QList<double>& values);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    int duration() const { return m_animation.duration(); }
    void setDuration(int ms);
    double stroke() const { return m_stroke; }
    void setStroke(double stroke);

    // What the next paint draws.
    QList<DonutSector> drawnData() const;
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void dataChanged();
    void durationChanged();
    void strokeChanged();

private:
    void rebuild();

    QList<double> m_values;
    QList<QColor> m_colors;
    QList<DonutSector> m_old;
    QList<DonutSector> m_new;
    QVariantAnimation m_animation;
    double m_t = 1;
    double m_stroke = 10;
    mutable double m_cachedT = -1;
    mutable QList<DonutSector> m_cached;
};

} // namespace vantorel
