#pragma once

#include "store/state/Subscription.h"

#include <functional>

namespace vantorel {

// A provider tied to change signals: after each change the provider announces,
// the object emits its signals.
//
//     keep(announce(c.scriptsProvider, this, &ScriptsViewModel::scriptsChanged));
//
// The object owns the subscription, so no signal comes after it is gone.
template <class Provider, class Object, class... Signals>
Subscription announce(Provider& provider, Object* object, Signals... signals)
{
    static_assert(sizeof...(Signals) > 0, "announce needs a signal");
    return provider.listen([object, signals...](const auto&, const auto&) { (std::invoke(signals, object), ...); });
}

// One part of a provider's value and the signal that stands for it.
template <class Read, class Signal> struct FieldSignal {
    Read read;
    Signal signal;
};

// `read` is a data member, a member function or a function of the value.
template <class Read, class Signal> FieldSignal<Read, Signal> onField(Read read, Signal signal)
{
    return { read, signal };
}

// As announce, but each signal only when its part of the value changed:
//
//     keep(announceFields(c.networkSettingProvider, this,
//         onField(&NetworkProps::systemProxy, &NetworkSettingsModel::systemProxyChanged),
//         onField(&NetworkProps::bypassDomain, &NetworkSettingsModel::bypassDomainChanged)));
//
// A state changed in place (modifyInPlace) hands in the same value twice, so
// it announces nothing here: tie it with announce.
template <class Provider, class Object, class... Fields>
Subscription announceFields(Provider& provider, Object* object, Fields... fields)
{
    static_assert(sizeof...(Fields) > 0, "announceFields needs a field");
    return provider.listen([object, fields...](const auto& previous, const auto& next) {
        const auto changed = [&](const auto& field) {
            if (std::invoke(field.read, previous) != std::invoke(field.read, next))
                std::invoke(field.signal, object);
        };
        (changed(fields), ...);
    });
}

} // namespace vantorel
