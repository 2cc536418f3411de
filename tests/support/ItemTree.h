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

} // namespace vantorel::test
