#pragma once

#include <QQuickPaintedItem>

namespace vantorel::host {

// The translucent strip behind the title area at the top of the window. It lies
// beneath the app's content and keeps the window's full width.
class TitleStrip final : public QQuickPaintedItem {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleStrip)
public:
    static constexpr int kHeight = 28;

    explicit TitleStrip(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

private:
    void followParentWidth();
};

} // namespace vantorel::host
