#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// One global hot-key binding.
struct HotKeyAction final {
    HotAction action = HotAction::start;
    // Identifier of the key; absent while unbound.
    std::optional<qint64> key;
    OrderedSet<KeyboardModifier> modifiers;

    friend bool operator==(const HotKeyAction&, const HotKeyAction&) = default;
    QString toString() const;

    Json toJson() const;
    // "action" is required; repeated modifier names collapse.
    static HotKeyAction fromJson(const Json& json);
};

inline size_t qHash(const HotKeyAction& r, size_t seed = 0)
{
    return hashRecord(seed, u"HotKeyAction", r.action, r.key, r.modifiers);
}

} // namespace vantorel
