/*
 * Declares a menu row for use from both QML and C++. QML writes the properties and nests child
 * items, which the default property puts into subItems, while C++ can use appendSubItem() and
 * setAction(). The enabled state has no setter, since it follows from the sub-items, the action
 * and the connections to pressed().
 */
#pragma once

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantorel {

// One action of a popup menu. A row without sub-items that nothing handles
// (no onPressed in QML, no C++ action) is disabled.
class PopupMenuItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PopupMenuItem)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
    Q_PROPERTY(bool isDanger READ isDanger WRITE setDanger NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<vantorel::PopupMenuItem> subItems READ subItemsProperty NOTIFY changed)
    Q_PROPERTY(bool hasSubItems READ hasSubItems NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY changed)
    Q_CLASSINFO("DefaultProperty", "subItems")

public:
    explicit PopupMenuItem(QObject* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QString icon() const { return m_icon; }
    void setIcon(const QString& icon);
    bool isDanger() const { return m_danger; }
    void setDanger(bool danger);
    QQmlListProperty<PopupMenuItem> subItemsProperty();
    const QList<PopupMenuItem*>& subItems() const { return m_subItems; }
    void appendSubItem(PopupMenuItem* item);
    bool hasSubItems() const { return !m_subItems.isEmpty(); }
    void setAction(std::function<void()> action);
    bool isEnabled() const;

    // Runs the action (and the QML handler).
    void trigger();

Q_SIGNALS:
    // Shared by all the properties, so a receiver cannot tell from it which one changed.
    void changed();
    void pressed();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    QString m_label;
    QString m_icon;
    bool m_danger = false;
    // Raw pointers: an item adopted by appendSubItem() is a child of this row, while others belong
    // to their own parent.
    QList<PopupMenuItem*> m_subItems;
    std::function<void()> m_action;
};

} // namespace vantorel
