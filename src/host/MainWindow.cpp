/*
 * Builds a window whose minimum, maximum and current size are the same square, with a TitleStrip
 * in its content item. Size changes that still get through reach keepFixedSize, which resizes the
 * window back.
 */
#include "host/MainWindow.h"

#include "common/AppVersion.h"
#include "host/TitleStrip.h"

namespace vantorel::host {

MainWindow::MainWindow(QWindow* parent)
    : QQuickWindow(parent)
{
    setTitle(productName());
    setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
             | Qt::WindowCloseButtonHint);
    const QSize fixed(kSize, kSize);
    setMinimumSize(fixed);
    setMaximumSize(fixed);
    resize(fixed);
    m_strip = new TitleStrip(contentItem());
    // Some window systems ignore the size hints; snap back to the fixed size.
    connect(this, &QWindow::widthChanged, this, &MainWindow::keepFixedSize);
    connect(this, &QWindow::heightChanged, this, &MainWindow::keepFixedSize);
}

MainWindow::~MainWindow() = default;

void MainWindow::keepFixedSize()
{
    // This test ends the cycle: resize emits the signals that call this method again.
    if (width() != kSize || height() != kSize)
        resize(kSize, kSize);
}

} // namespace vantorel::host
