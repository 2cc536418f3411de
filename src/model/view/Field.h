#pragma once

#include "model/RecordSupport.h"
#include "model/state/FunctionValue.h"

#include <optional>

namespace vantorel {

// One editable field of the generic input dialogs.
struct Field final {
    QString label;
    QString value;
    // The error text for a text, nothing when the text is valid; compares by identity.
    std::optional<FunctionValue<std::optional<QString>(const QString&)>> validator;

    friend bool operator==(const Field&, const Field&) = default;
    QString toString() const;
};

inline size_t qHash(const Field& r, size_t seed = 0)
{
    return hashRecord(seed, u"Field", r.label, r.value, r.validator);
}

} // namespace vantorel
