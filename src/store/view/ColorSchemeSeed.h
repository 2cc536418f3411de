#pragma once

#include "model/RecordSupport.h"
#include "model/config/ThemeProps.h"
#include "model/state/Brightness.h"

namespace vantorel {

// What the colour scheme of one brightness is generated from; the views'
// theme turns it into the scheme, so equal seeds give the same scheme.
struct ColorSchemeSeed final {
    static constexpr quint32 kDefaultSeed = 0xFF2979FF;

    // 32-bit ARGB, sRGB.
    quint32 seed = kDefaultSeed;
    Brightness brightness = Brightness::light;
    SchemeVariant variant = SchemeVariant::content;

    int alpha() const { return int((seed >> 24) & 0xFF); }
    int red() const { return int((seed >> 16) & 0xFF); }
    int green() const { return int((seed >> 8) & 0xFF); }
    int blue() const { return int(seed & 0xFF); }

    friend bool operator==(const ColorSchemeSeed&, const ColorSchemeSeed&) = default;
    QString toString() const;
};

inline size_t qHash(const ColorSchemeSeed& r, size_t seed = 0)
{
    return hashRecord(seed, u"ColorSchemeSeed", r.seed, r.brightness, r.variant);
}

} // namespace vantorel
