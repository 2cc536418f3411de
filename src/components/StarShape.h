#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// A filled star with rounded points and valleys: the backdrop of the empty-state pictures.
// Not final: QML derives from element types.
class StarShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(StarShape)
    Q_PROPERTY(int points MEMBER m_points NOTIFY shapeChanged)
    Q_PROPERTY(double innerRadiusRatio MEMBER m_innerRatio NOTIFY shapeChanged)
    Q_PROPERTY(double pointRounding MEMBER m_pointRounding NOTIFY shapeChanged)
    Q_PROPERTY(double valleyRounding MEMBER m_valleyRounding NOTIFY shapeChanged)
    Q_PROPERTY(double starRotation MEMBER m_rotation NOTIFY shapeChanged)
    Q_PROPERTY(double squash MEMBER m_squash NOTIFY shapeChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY shapeChanged)
public:
    explicit StarShape(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    // The outline in a box of the given size (for tests and painting).
    QPainterPath outline(const QSizeF& size) const;

Q_SIGNALS:
    void shapeChanged();

private:
    int m_points = 5;
    double m_innerRatio = 0.4;
    double m_pointRounding = 0;
    double m_valleyRounding = 0;
    double m_rotation = 0;
    double m_squash = 0;
    QColor m_color;
};

} // namespace vantorel
