#pragma once

#include <QList>

namespace vantorel {

// The items in order, cut into lists of at most size items (the last holds
// what is left); an empty list gives no batches.
template <class T> QList<QList<T>> splitIntoBatches(const QList<T>& items, qsizetype size = 100)
{
    QList<QList<T>> batches;
    for (qsizetype start = 0; start < items.size(); start += size)
        batches.append(items.mid(start, size));
    return batches;
}

} // namespace vantorel
