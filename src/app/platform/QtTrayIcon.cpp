/*
 * Shows the app in the system tray with Qt's own tray and menu classes, and turns clicks into
 * TrayEvent calls on a single handler. The factory at the end decides whether a tray can exist and
 * returns null when it cannot. The icon becomes visible with the first setIcon call, and each new
 * menu replaces the entries of the one before. Builds without Qt Widgets keep only a factory that
 * returns null.
 */
#include "app/platform/QtTrayIcon.h"

#if defined(QT_WIDGETS_LIB)

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace vantorel {

namespace {

// Stands in for the icon image when the app carries none: a ring in the
// menu bar's own colour.
QIcon drawnIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 8-wide pen straddles the outline: the ring's rectangle runs from 8 to 56, so its stroke
    // covers 4 to 60 of the 64 pixels. The same pen widens the filled dot from 24..40 to 20..44.
    painter.setPen(QPen(Qt::black, 8));
    painter.drawEllipse(QRectF(8, 8, 48, 48));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(24, 24, 16, 16));
    return QIcon(pixmap);
}

class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon()
        : m_menu(std::make_unique<QMenu>())
        , m_tray(std::make_unique<QSystemTrayIcon>())
    {
        m_tray->setContextMenu(m_menu.get());
        QObject::connect(
            m_tray.get(), &QSystemTrayIcon::activated, m_tray.get(), [this](QSystemTrayIcon::ActivationReason reason) {
                if (!m_handler)
                    return;
                if (reason == QSystemTrayIcon::Trigger)
                    m_handler(TrayEvent::leftButtonDown, 0);
                else if (reason == QSystemTrayIcon::Context)
                    m_handler(TrayEvent::rightButtonDown, 0);
            });
    }

    void setIcon(const QString& assetPath, bool isTemplate) override
    {
        const QString resource = u":/" + assetPath;
        QIcon icon = QFile::exists(resource) ? QIcon(resource) : drawnIcon();
        // A mask icon is drawn by its alpha alone, which lets macOS recolour it for a light or
        // dark menu bar.
        icon.setIsMask(isTemplate);
        m_tray->setIcon(icon);
        m_tray->show();
    }
    void setToolTip(const QString& text) override { m_tray->setToolTip(text); }
    void setContextMenu(const QList<TrayMenuItem>& items) override
    {
        m_menu->clear();
        for (const TrayMenuItem& item : items) {
            if (item.kind == TrayMenuItem::Kind::separator) {
                m_menu->addSeparator();
                continue;
            }
            QAction* action = m_menu->addAction(item.label);
            action->setEnabled(!item.disabled);
            // The id is copied because the item reference ends with the loop, while the click
            // comes later.
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, m_menu.get(), [this, id] {
                if (m_handler)
                    m_handler(TrayEvent::menuItemClicked, id);
            });
        }
    }
    bool supportsTitle() const override { return false; }
    void setTitle(const QString&) override { }
    // QSystemTrayIcon opens its context menu on the right click by itself.
    void popUpContextMenu() override { }
    void destroy() override
    {
        // Hiding comes first; dropping the handler then makes later clicks and menu choices do
        // nothing, as both connections test it.
        m_tray->hide();
        m_handler = {};
    }
    void setEventHandler(EventHandler handler) override { m_handler = std::move(handler); }

private:
    // The menu outlives the icon that shows it.
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    EventHandler m_handler;
};

} // namespace

std::unique_ptr<TrayIcon> createSystemTrayIcon()
{
    // The cast fails for a plain QGuiApplication and when no application object exists yet, so
    // this must be called after the QApplication has been created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    return std::make_unique<QtTrayIcon>();
}

} // namespace vantorel

#else

namespace vantorel {

std::unique_ptr<TrayIcon> createSystemTrayIcon()
{
    return nullptr;
}

} // namespace vantorel

#endif
