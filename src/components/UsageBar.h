#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// A linear progress bar (the subscription usage bar's track and fill).
// Not final: QML derives from element types.
class UsageBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(UsageBar)
    Q_PROPERTY(double value MEMBER m_value NOTIFY changed)
    Q_PROPERTY(QColor trackColor MEMBER m_track NOTIFY changed)
    Q_PROPERTY(QColor barColor MEMBER m_bar NOTIFY changed)
public:
    explicit UsageBar(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    double m_value = 0;
    QColor m_track;
    QColor m_bar;
};

} // namespace vantorel
