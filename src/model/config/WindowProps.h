#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// Saved window geometry; width and height are 0 until first saved.
struct WindowProps final {
    Real width = 0.0;
    Real height = 0.0;
    // Absent lets the system place the window.
    std::optional<Real> top;
    std::optional<Real> left;

    friend bool operator==(const WindowProps&, const WindowProps&) = default;
    QString toString() const;

    // Width and height are written as reals.
    Json toJson() const;
    static WindowProps fromJson(const Json& json);
};

inline size_t qHash(const WindowProps& r, size_t seed = 0)
{
    return hashRecord(seed, u"WindowProps", r.width, r.height, r.top, r.left);
}

} // namespace vantorel
