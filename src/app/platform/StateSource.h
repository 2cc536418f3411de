#pragma once

#include "store/state/Subscription.h"

#include <functional>

namespace vantorel {

// Listening to one state value, whatever holds it (a provider, a selector or a
// test's own provider): the call returns the subscription that ends it.
template <class T>
using StateSource
    = std::function<Subscription(std::function<void(const T& previous, const T& next)>, bool fireImmediately)>;

template <class T, class Holder> StateSource<T> sourceOf(Holder& holder)
{
    return [&holder](std::function<void(const T&, const T&)> onChange, bool now) {
        return holder.listen(std::move(onChange), now);
    };
}

} // namespace vantorel
