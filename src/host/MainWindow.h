#pragma once

#include <QQuickWindow>

namespace vantorel::host {

class TitleStrip;

// The app's one window: a fixed 720 × 720 points that the user cannot resize,
// with the title strip at its top.
class MainWindow final : public QQuickWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)
public:
    static constexpr int kSize = 720;

    explicit MainWindow(QWindow* parent = nullptr);
    ~MainWindow() override;

    TitleStrip* titleStrip() const { return m_strip; }

private:
    void keepFixedSize();

    TitleStrip* m_strip = nullptr;
};

} // namespace vantorel::host
