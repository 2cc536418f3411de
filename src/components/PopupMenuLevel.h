#pragma once

#include "components/OverlayRoute.h"
#include "components/PopupMenuItem.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// (OverlayRoute is included for the QML type information.)

// One level of a popup menu: its rows, and the submenu it shows in place.
class PopupMenuLevel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PopupMenuLevel)
    // A list of PopupMenuItem (a QML list or an array).
    Q_PROPERTY(QVariant items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(bool inSubmenu READ inSubmenu NOTIFY submenuChanged)
    Q_PROPERTY(QVariantList submenuItems READ submenuItems NOTIFY submenuChanged)
    Q_PROPERTY(QString submenuTitle READ submenuTitle NOTIFY submenuChanged)
    // The popup's route, closed before a chosen action runs.
    Q_PROPERTY(vantorel::OverlayRoute* route READ route WRITE setRoute NOTIFY routeChanged)

public:
    explicit PopupMenuLevel(QObject* parent = nullptr);

    QVariant items() const;
    void setItems(const QVariant& items);
    void setItemList(const QList<PopupMenuItem*>& items);
    bool inSubmenu() const { return m_inSubmenu; }
    QVariantList submenuItems() const;
    QString submenuTitle() const { return m_submenuTitle; }
    OverlayRoute* route() const;
    void setRoute(OverlayRoute* route);

    // A tap on row `index`: opens its submenu, or closes the popup and runs it.
    Q_INVOKABLE void tap(int index);
    // The submenu's back arrow.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void itemsChanged();
    void submenuChanged();
    void routeChanged();

private:
    QList<QPointer<PopupMenuItem>> m_items;
    QList<QPointer<PopupMenuItem>> m_submenu;
    QString m_submenuTitle;
    bool m_inSubmenu = false;
    QObject* m_route = nullptr;
    QPointer<QObject> m_routeGuard;
};

} // namespace vantorel
