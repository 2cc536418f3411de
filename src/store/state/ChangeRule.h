#pragma once

#include "common/OrderedMap.h"
#include "common/OrderedSet.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <type_traits>

namespace vantorel {

// Whether a new state counts as "the same" as the previous one, so that it is
// not announced. Values and records compare by ==; a real that is not a number
// never equals anything (so setting it always announces). Collections count as
// new objects: setting a list always announces, even with equal items.
template <class T> struct IsCollection : std::false_type {};
template <class U> struct IsCollection<QList<U>> : std::true_type {};
template <class K, class V> struct IsCollection<QMap<K, V>> : std::true_type {};
template <class K, class V> struct IsCollection<QHash<K, V>> : std::true_type {};
template <class U> struct IsCollection<QSet<U>> : std::true_type {};
template <class K, class V> struct IsCollection<OrderedMap<K, V>> : std::true_type {};
template <class U> struct IsCollection<OrderedSet<U>> : std::true_type {};

template <class T> struct DefaultChangeRule {
    static bool same(const T& previous, const T& next)
    {
        if constexpr (IsCollection<T>::value)
            return false;
        else
            return previous == next;
    }
};

// For the few lists whose contents decide: same length and equal items at each position.
template <class T> struct ElementWiseChangeRule {
    static bool same(const T& previous, const T& next) { return previous == next; }
};

// For the asynchronously loaded lists: the last loaded lists decide, element
// by element (a state still loading or failed counts as its last loaded list;
// two states without one are equal), except that leaving the loading state
// always counts: a first load that failed must reach those waiting for it.
// T is an AsyncValue<QList<...>>.
template <class T> struct LoadedValueChangeRule {
    static bool same(const T& previous, const T& next)
    {
        return previous.value == next.value && previous.isLoading() == next.isLoading();
    }
};

// For values without a useful equality (capped lists, callables): every set announces.
template <class T> struct AlwaysChangeRule {
    static bool same(const T&, const T&) { return false; }
};

} // namespace vantorel
