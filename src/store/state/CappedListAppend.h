#pragma once

#include "common/CappedList.h"
#include "store/state/StateProvider.h"

#include <utility>

namespace vantorel {

// Appends to the capped list a provider holds. The items are shared, so the
// append alone reaches every reader; the new list over them is what tells the
// listeners (a page that shows the list) that it changed.
template <class T, class Rule> void appendTo(StateProvider<CappedList<T>, Rule>& provider, T item)
{
    provider.update([&item](const CappedList<T>& list) {
        CappedList<T> next = list.shareItems();
        next.add(std::move(item));
        return next;
    });
}

// The same for many items, announced once.
template <class T, class Rule> void appendAllTo(StateProvider<CappedList<T>, Rule>& provider, QList<T> items)
{
    provider.update([&items](const CappedList<T>& list) {
        CappedList<T> next = list.shareItems();
        for (T& item : items)
            next.add(std::move(item));
        return next;
    });
}

} // namespace vantorel
