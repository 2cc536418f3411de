#pragma once

#include "model/RecordSupport.h"
#include "model/state/Brightness.h"

#include <optional>

namespace vantorel {

// Style of the system bars; every field unset is the platform default.
// Colours are ARGB integers.
struct SystemUiOverlayStyle final {
    std::optional<quint32> statusBarColor;
    std::optional<Brightness> statusBarBrightness;
    std::optional<Brightness> statusBarIconBrightness;
    std::optional<quint32> systemNavigationBarColor;
    std::optional<Brightness> systemNavigationBarIconBrightness;

    friend bool operator==(const SystemUiOverlayStyle&, const SystemUiOverlayStyle&) = default;
    QString toString() const;
};

inline size_t qHash(const SystemUiOverlayStyle& r, size_t seed = 0)
{
    return hashRecord(seed, u"SystemUiOverlayStyle", r.statusBarColor, r.statusBarBrightness, r.statusBarIconBrightness, r.systemNavigationBarColor, r.systemNavigationBarIconBrightness);
}

} // namespace vantorel
