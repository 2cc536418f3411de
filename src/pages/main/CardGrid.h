#pragma once

// The plain card grid: places its visible children by column, each at the top
// of the lowest run of columns wide enough for its "span" property.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// Not final: QML derives from element types.
class CardGrid : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CardGrid)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY layoutChanged)
    Q_PROPERTY(double mainAxisSpacing READ mainAxisSpacing WRITE setMainAxisSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double crossAxisSpacing READ crossAxisSpacing WRITE setCrossAxisSpacing NOTIFY layoutChanged)

public:
    explicit CardGrid(QQuickItem* parent = nullptr);

    int columns() const { return m_columns; }
    void setColumns(int columns);
    double mainAxisSpacing() const { return m_mainSpacing; }
    void setMainAxisSpacing(double spacing);
    double crossAxisSpacing() const { return m_crossSpacing; }
    void setCrossAxisSpacing(double spacing);

    // Lays out now (also done before each frame after a change).
    Q_INVOKABLE void relayout();

Q_SIGNALS:
    void layoutChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    int m_columns = 8;
    double m_mainSpacing = 14;
    double m_crossSpacing = 14;
    bool m_laying = false;
};

} // namespace vantorel
