#pragma once

#include <QQuickItem>
#include <QString>

namespace vantorel::test {

// The first item of that object name at or below the item, searched through
// the item tree: delegates of views and repeaters are not in the object tree.
inline QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item || item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The item and every item below it in the item tree, parents first.
inline QList<QQuickItem*> itemsBelow(QQuickItem* item)
{
    QList<QQuickItem*> items;
    if (item)
        items.append(item);
    for (qsizetype i = 0; i < items.size(); ++i)
        items += items.at(i)->childItems();
    return items;
}

} // namespace vantorel::test
