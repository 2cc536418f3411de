/*
 * Turns one source colour, a variant and a light or dark flag into an ARGB value for each role.
 * The constructor derives six tonal palettes; argb then picks a role's palette and asks tone for
 * the lightness to take from it. tone starts from the role's rawTone and moves it until the
 * contrast and pair rules given by specOf hold, which can call tone again for the background role.
 * Results are kept in m_tones, so roles that share a background work it out once.
 */
#include "components/color/DynamicScheme.h"

#include "components/color/TemperatureCache.h"

#include <algorithm>
#include <cmath>

namespace vantorel::color {

namespace {

using V = SchemeVariant;

// Halves go up for negative numbers too: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
int roundHalfUp(double x)
{
    return int(std::floor(x + 0.5));
}

bool isFidelity(V v)
{
    return v == V::fidelity || v == V::content;
}

// The limits apply to rounded values, so a hue of 89.6 counts as 90 and a tone of 64.5 counts as
// 65 and is left alone. Hue and chroma are passed on as they are; only the tone is set to 70.
Hct fixIfDisliked(const Hct& hct)
{
    // Dark yellow-greens read as bile; lift them to a lighter tone.
    const bool disliked = roundHalfUp(hct.hue()) >= 90 && roundHalfUp(hct.hue()) <= 111
        && roundHalfUp(hct.chroma()) > 16 && roundHalfUp(hct.tone()) < 65;
    return disliked ? Hct::from(hct.hue(), hct.chroma(), 70.0) : hct;
}

// Finds the half-open interval that holds the hue and adds that interval's rotation. With the
// expressive secondary table a hue of 30 lies in 21 to 51, so it turns by 95 to 125. The
// breakpoints must rise and must not be empty, as their count minus one is unsigned.
double rotatedHue(double sourceHue, std::initializer_list<double> breakpoints, std::initializer_list<double> rotations)
{
    const auto* b = breakpoints.begin();
    const auto* r = rotations.begin();
    // Nine breakpoints bound eight intervals, so the ninth rotation in the tables below is not
    // read.
    const size_t size = std::min(breakpoints.size() - 1, rotations.size());
    double rotation = sourceHue;
    for (size_t i = 0; i < size; ++i) {
        if (sourceHue >= b[i] && sourceHue < b[i + 1]) {
            rotation = space::sanitizeDegrees(r[i]);
            break;
        }
    }
    return space::sanitizeDegrees(sourceHue + rotation);
}

TonalPalette hc(double hue, double chroma)
{
    return TonalPalette::fromHueAndChroma(hue, chroma);
}

// The variant decides how much of the source survives: content and fidelity keep its hue and
// chroma, the others fix the chroma and some also turn the hue. The source's tone plays no part
// here.
TonalPalette primaryFor(V v, const Hct& s)
{
    switch (v) {
    case V::content:
    case V::fidelity:
        return hc(s.hue(), s.chroma());
    case V::fruitSalad:
        return hc(space::sanitizeDegrees(s.hue() - 50.0), 48.0);
    case V::monochrome:
        return hc(s.hue(), 0.0);
    case V::neutral:
        return hc(s.hue(), 12.0);
    case V::rainbow:
        return hc(s.hue(), 48.0);
    case V::tonalSpot:
        return hc(s.hue(), 36.0);
    case V::expressive:
        return hc(space::sanitizeDegrees(s.hue() + 240), 40);
    case V::vibrant:
        // More chroma than sRGB can show, so the palette gives the strongest colour the hue allows
        // at each tone.
        return hc(s.hue(), 200.0);
    }
    return hc(s.hue(), 36.0);
}

TonalPalette secondaryFor(V v, const Hct& s)
{
    switch (v) {
    case V::content:
    case V::fidelity:
        // The two terms meet at chroma 64. Below it halving wins, so the result cannot turn
        // negative: 48 gives max(16, 24) = 24. Above it the subtraction wins: 80 gives max(48, 40)
        // = 48.
        return hc(s.hue(), std::max(s.chroma() - 32.0, s.chroma() * 0.5));
    case V::fruitSalad:
        return hc(space::sanitizeDegrees(s.hue() - 50.0), 36.0);
    case V::monochrome:
        return hc(s.hue(), 0.0);
    case V::neutral:
        return hc(s.hue(), 8.0);
    case V::rainbow:
    case V::tonalSpot:
        return hc(s.hue(), 16.0);
    case V::expressive:
        return hc(rotatedHue(s.hue(), { 0, 21, 51, 121, 151, 191, 271, 321, 360 }, { 45, 95, 45, 20, 45, 90, 45, 45, 45 }),
            24.0);
    case V::vibrant:
        return hc(rotatedHue(s.hue(), { 0, 41, 61, 101, 131, 181, 251, 301, 360 }, { 18, 15, 10, 12, 15, 18, 15, 12, 12 }),
            24.0);
    }
    return hc(s.hue(), 16.0);
}

TonalPalette tertiaryFor(V v, const Hct& s)
{
    switch (v) {
    case V::content:
        // Index 2 is the last of the three colours asked for. Like the complement for fidelity, it
        // passes through fixIfDisliked before its hue and chroma seed the palette.
        return TonalPalette::fromHct(fixIfDisliked(TemperatureCache(s).analogous(3, 6)[2]));
    case V::fidelity:
        return TonalPalette::fromHct(fixIfDisliked(TemperatureCache(s).complement()));
    case V::fruitSalad:
        return hc(s.hue(), 36.0);
    case V::monochrome:
        return hc(s.hue(), 0.0);
    case V::neutral:
        return hc(s.hue(), 16.0);
    case V::rainbow:
    case V::tonalSpot:
        return hc(space::sanitizeDegrees(s.hue() + 60.0), 24.0);
    case V::expressive:
        return hc(
            rotatedHue(s.hue(), { 0, 21, 51, 121, 151, 191, 271, 321, 360 }, { 120, 120, 20, 45, 20, 15, 20, 120, 120 }),
            32.0);
    case V::vibrant:
        return hc(rotatedHue(s.hue(), { 0, 41, 61, 101, 131, 181, 251, 301, 360 }, { 35, 30, 20, 25, 30, 35, 30, 25, 25 }),
            32.0);
    }
    return hc(s.hue(), 24.0);
}

TonalPalette neutralFor(V v, const Hct& s)
{
    switch (v) {
    case V::content:
    case V::fidelity:
        // A trace of the source's chroma tints the surfaces: 48 gives 6 here and 10 in
        // neutralVariantFor.
        return hc(s.hue(), s.chroma() / 8.0);
    case V::fruitSalad:
        return hc(s.hue(), 10.0);
    case V::monochrome:
    case V::rainbow:
        return hc(s.hue(), 0.0);
    case V::neutral:
        return hc(s.hue(), 2.0);
    case V::tonalSpot:
        return hc(s.hue(), 6.0);
    case V::expressive:
        return hc(space::sanitizeDegrees(s.hue() + 15), 8);
    case V::vibrant:
        return hc(s.hue(), 10);
    }
    return hc(s.hue(), 6.0);
}

TonalPalette neutralVariantFor(V v, const Hct& s)
{
    switch (v) {
    case V::content:
    case V::fidelity:
        return hc(s.hue(), s.chroma() / 8.0 + 4.0);
    case V::fruitSalad:
        return hc(s.hue(), 16.0);
    case V::monochrome:
    case V::rainbow:
        return hc(s.hue(), 0.0);
    case V::neutral:
        return hc(s.hue(), 2.0);
    case V::tonalSpot:
        return hc(s.hue(), 8.0);
    case V::expressive:
        return hc(space::sanitizeDegrees(s.hue() + 15), 12);
    case V::vibrant:
        return hc(s.hue(), 12);
    }
    return hc(s.hue(), 8.0);
}

// Contrast wanted against the background at standard contrast (the middle
// point of each role's contrast curve).
struct Spec {
    // specOf fills this struct by position, so a field moved or inserted here shifts the meaning
    // of its return lines.
    enum Palette { P, S, T, N, NV, E } palette;
    bool isBackground = false;
    std::optional<Role> background;
    // Set for text that may lie on either of two colours, such as a fixed role and its dim
    // partner; the contrast must then hold on both.
    std::optional<Role> secondBackground;
    double contrast = 0; // 0: no contrast requirement
    // Tone pair: the partner role, and whether this role is the "nearer" one.
    std::optional<Role> pairA;
    std::optional<Role> pairB;
    // nearer makes pairA the nearer role in both modes; lighter makes it the nearer one in light
    // mode only, and pairB in dark mode.
    enum Polarity { nearer, lighter } polarity = nearer;
    // If the farther tone lands in the 50s, both tones move when this is set; otherwise only the
    // farther one does.
    bool stayTogether = false;
};

// The raw tone of each role before contrast adjustment.
double rawTone(Role role, const DynamicScheme& s);

// The least favourable of the plain and container surfaces: in dark mode surfaceBright is the
// lightest at 24, in light mode surfaceDim is the darkest at 87. Light text that reaches its
// contrast on the first, or dark text on the second, reaches it on the others too.
Role highestSurface(const DynamicScheme& s)
{
    return s.isDark() ? Role::surfaceBright : Role::surfaceDim;
}

// The one table behind both paletteOf and tone. The two roles of a pair must name the same pairA,
// pairB, background and polarity, because tone solves the whole pair separately for each of them
// and the answers have to agree.
Spec specOf(Role role, const DynamicScheme& s)
{
    const Role hs = highestSurface(s);
    using enum Role;
    switch (role) {
    case background:
    case surface:
    case surfaceDim:
    case surfaceBright:
    case surfaceContainerLowest:
    case surfaceContainerLow:
    case surfaceContainer:
    case surfaceContainerHigh:
    case surfaceContainerHighest:
    case inverseSurface:
        return { Spec::N, true };
    case surfaceVariant:
        return { Spec::NV, true };
    case onBackground:
        return { Spec::N, false, background, {}, 3 };
    case onSurface:
        return { Spec::N, false, hs, {}, 7 };
    case onSurfaceVariant:
        return { Spec::NV, false, hs, {}, 4.5 };
    case inverseOnSurface:
        return { Spec::N, false, inverseSurface, {}, 7 };
    case outline:
        return { Spec::NV, false, hs, {}, 3 };
    case outlineVariant:
        return { Spec::NV, false, hs, {}, 1 };
    case shadow:
    case scrim:
        return { Spec::N };
    case surfaceTint:
        return { Spec::P, true };
    case primary:
        return { Spec::P, true, hs, {}, 4.5, primaryContainer, primary };
    case onPrimary:
        return { Spec::P, false, primary, {}, 7 };
    case primaryContainer:
        // Any two tones have a contrast of at least 1, so this does not move the container. It
        // must still be above 0, as tone checks a pair against its background only when both roles
        // ask for contrast; with 0 here, primary would lose its 4.5.
        return { Spec::P, true, hs, {}, 1, primaryContainer, primary };
    case onPrimaryContainer:
        return { Spec::P, false, primaryContainer, {}, 4.5 };
    case inversePrimary:
        return { Spec::P, false, inverseSurface, {}, 4.5 };
    case secondary:
        return { Spec::S, true, hs, {}, 4.5, secondaryContainer, secondary };
    case onSecondary:
        return { Spec::S, false, secondary, {}, 7 };
    case secondaryContainer:
        return { Spec::S, true, hs, {}, 1, secondaryContainer, secondary };
    case onSecondaryContainer:
        return { Spec::S, false, secondaryContainer, {}, 4.5 };
    case tertiary:
        return { Spec::T, true, hs, {}, 4.5, tertiaryContainer, tertiary };
    case onTertiary:
        return { Spec::T, false, tertiary, {}, 7 };
    case tertiaryContainer:
        return { Spec::T, true, hs, {}, 1, tertiaryContainer, tertiary };
    case onTertiaryContainer:
        return { Spec::T, false, tertiaryContainer, {}, 4.5 };
    case error:
        return { Spec::E, true, hs, {}, 4.5, errorContainer, error };
    case onError:
        return { Spec::E, false, error, {}, 7 };
    case errorContainer:
        return { Spec::E, true, hs, {}, 1, errorContainer, error };
    case onErrorContainer:
        return { Spec::E, false, errorContainer, {}, 4.5 };
    case primaryFixed:
    case primaryFixedDim:
        // Both roles share this entry, and tone tells them apart by comparing the role with the
        // pair.
        return { Spec::P, true, hs, {}, 1, primaryFixed, primaryFixedDim, Spec::lighter, true };
    case onPrimaryFixed:
        return { Spec::P, false, primaryFixedDim, primaryFixed, 7 };
    case onPrimaryFixedVariant:
        return { Spec::P, false, primaryFixedDim, primaryFixed, 4.5 };
    case secondaryFixed:
    case secondaryFixedDim:
        return { Spec::S, true, hs, {}, 1, secondaryFixed, secondaryFixedDim, Spec::lighter, true };
    case onSecondaryFixed:
        return { Spec::S, false, secondaryFixedDim, secondaryFixed, 7 };
    case onSecondaryFixedVariant:
        return { Spec::S, false, secondaryFixedDim, secondaryFixed, 4.5 };
    case tertiaryFixed:
    case tertiaryFixedDim:
        return { Spec::T, true, hs, {}, 1, tertiaryFixed, tertiaryFixedDim, Spec::lighter, true };
    case onTertiaryFixed:
        return { Spec::T, false, tertiaryFixedDim, tertiaryFixed, 7 };
    case onTertiaryFixedVariant:
        return { Spec::T, false, tertiaryFixedDim, tertiaryFixed, 4.5 };
    case count:
        break;
    }
    return { Spec::N };
}

// Rounded first, so 59.4 still takes a light foreground and 59.5 does not.
bool prefersLightForeground(double tone)
{
    return roundHalfUp(tone) < 60;
}

// The tone on `bg` that reaches `ratio`, preferring the lighter side on dark tones.
double foregroundTone(double bg, double ratio)
{
    // A negative result means that no tone on that side reaches the ratio, and the extreme stands
    // in for it. On tone 90 with ratio 4.5 even white gives only about 1.3, so lighter becomes 100
    // and the dark side is chosen below.
    const double lighter = [&] { const double t = space::lighterTone(bg, ratio); return t < 0 ? 100.0 : t; }();
    const double darker = [&] { const double t = space::darkerTone(bg, ratio); return t < 0 ? 0.0 : t; }();
    const double lighterRatio = space::ratioOfTones(lighter, bg);
    const double darkerRatio = space::ratioOfTones(darker, bg);
    if (prefersLightForeground(bg)) {
        // Near tone 49 white and black both give about 4.6. If 7 is asked for, both fall short
        // almost equally, and the light side is kept even when black is slightly better.
        const bool negligible
            = std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligible ? lighter : darker;
    }
    // The mirror case for light backgrounds: dark wins if it reaches the ratio or does no worse
    // than light.
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darker : lighter;
}

// Not every tone can show the wanted chroma, so this steps one tone at a time from the start
// towards tones that can. It returns the starting tone if the chroma is already reached there.
double findDesiredChromaByTone(double hue, double chroma, double tone, bool byDecreasingTone)
{
    double answer = tone;
    Hct closest = Hct::from(hue, chroma, tone);
    if (closest.chroma() < chroma) {
        double peak = closest.chroma();
        while (closest.chroma() < chroma) {
            answer += byDecreasingTone ? -1.0 : 1.0;
            const Hct candidate = Hct::from(hue, chroma, answer);
            // Chroma has begun to fall, so the hue's strongest tone is behind and further steps
            // would only lose colour. The tone of this last step is what is returned.
            if (peak > candidate.chroma())
                break;
            // Within 0.4 counts as reached, since whole-tone steps seldom hit the chroma exactly.
            if (std::abs(candidate.chroma() - chroma) < 0.4)
                break;
            if (std::abs(candidate.chroma() - chroma) < std::abs(closest.chroma() - chroma))
                closest = candidate;
            peak = std::max(peak, candidate.chroma());
        }
    }
    return answer;
}

// Gives starting points only; tone may still move them. For content and fidelity some containers
// depend on the source colour or a palette, and the text roles on them are then derived from the
// container.
double rawTone(Role role, const DynamicScheme& s)
{
    const bool d = s.isDark();
    const V v = s.variant();
    const bool mono = v == V::monochrome;
    using enum Role;
    switch (role) {
    case background:
    case surface:
        return d ? 6 : 98;
    case surfaceDim:
        return d ? 6 : 87;
    case surfaceBright:
        return d ? 24 : 98;
    case surfaceContainerLowest:
        return d ? 4 : 100;
    case surfaceContainerLow:
        return d ? 10 : 96;
    case surfaceContainer:
        return d ? 12 : 94;
    case surfaceContainerHigh:
        return d ? 17 : 92;
    case surfaceContainerHighest:
        return d ? 22 : 90;
    case onBackground:
    case onSurface:
        return d ? 90 : 10;
    case surfaceVariant:
        return d ? 30 : 90;
    case onSurfaceVariant:
        return d ? 80 : 30;
    case inverseSurface:
        return d ? 90 : 20;
    case inverseOnSurface:
        return d ? 20 : 95;
    case outline:
        return d ? 60 : 50;
    case outlineVariant:
        return d ? 30 : 80;
    case shadow:
    case scrim:
        return 0;
    case surfaceTint:
        return d ? 80 : 40;
    case primary:
        return mono ? (d ? 100 : 0) : (d ? 80 : 40);
    case onPrimary:
        return mono ? (d ? 10 : 90) : (d ? 20 : 100);
    case primaryContainer:
        if (isFidelity(v))
            return s.source().tone();
        return mono ? (d ? 85 : 25) : (d ? 30 : 90);
    case onPrimaryContainer:
        if (isFidelity(v))
            return foregroundTone(rawTone(primaryContainer, s), 4.5);
        return mono ? (d ? 0 : 100) : (d ? 90 : 30);
    case inversePrimary:
        return d ? 40 : 80;
    case secondary:
        return d ? 80 : 40;
    case onSecondary:
        return mono ? (d ? 10 : 100) : (d ? 20 : 100);
    case secondaryContainer: {
        const double initial = d ? 30 : 90;
        if (mono)
            return d ? 30 : 85;
        if (!isFidelity(v))
            return initial;
        // Light mode starts at 90 and goes darker, dark mode starts at 30 and goes lighter, both
        // towards the middle tones, where more chroma is available.
        return findDesiredChromaByTone(s.secondaryPalette().hue(), s.secondaryPalette().chroma(), initial, !d);
    }
    case onSecondaryContainer:
        if (mono)
            return d ? 90 : 10;
        if (!isFidelity(v))
            return d ? 90 : 30;
        return foregroundTone(rawTone(secondaryContainer, s), 4.5);
    case tertiary:
        return mono ? (d ? 90 : 25) : (d ? 80 : 40);
    case onTertiary:
        return mono ? (d ? 10 : 90) : (d ? 20 : 100);
    case tertiaryContainer:
        if (mono)
            return d ? 60 : 49;
        if (!isFidelity(v))
            return d ? 30 : 90;
        // The palette colour is taken at the source's tone and only the resulting tone is used: a
        // dark yellow-green at 50 gives 70, others stay close to the source.
        return fixIfDisliked(s.tertiaryPalette().hct(s.source().tone())).tone();
    case onTertiaryContainer:
        if (mono)
            return d ? 0 : 100;
        if (!isFidelity(v))
            return d ? 90 : 30;
        return foregroundTone(rawTone(tertiaryContainer, s), 4.5);
    case error:
        return d ? 80 : 40;
    case onError:
        return d ? 20 : 100;
    case errorContainer:
        return d ? 30 : 90;
    case onErrorContainer:
        return mono ? (d ? 90 : 10) : (d ? 90 : 30);
    case primaryFixed:
        // The fixed roles do not read d. At 90 and 80 the pair is already 10 apart and outside the
        // 50s, so tone leaves it alike in light and dark mode.
        return mono ? 40.0 : 90.0;
    case primaryFixedDim:
        return mono ? 30.0 : 80.0;
    case onPrimaryFixed:
        return mono ? 100.0 : 10.0;
    case onPrimaryFixedVariant:
        return mono ? 90.0 : 30.0;
    case secondaryFixed:
        return mono ? 80.0 : 90.0;
    case secondaryFixedDim:
        return mono ? 70.0 : 80.0;
    case onSecondaryFixed:
        return 10.0;
    case onSecondaryFixedVariant:
        return mono ? 25.0 : 30.0;
    case tertiaryFixed:
        return mono ? 40.0 : 90.0;
    case tertiaryFixedDim:
        return mono ? 30.0 : 80.0;
    case onTertiaryFixed:
        return mono ? 100.0 : 10.0;
    case onTertiaryFixedVariant:
        return mono ? 90.0 : 30.0;
    case count:
        break;
    }
    return 50;
}

} // namespace

// The palettes are built from the parameters, not from m_source or m_variant, so they do not
// depend on the order of the members. The error palette is the same for every source and variant.
// No tone is worked out yet.
DynamicScheme::DynamicScheme(Hct source, SchemeVariant variant, bool dark)
    : m_source(source)
    , m_variant(variant)
    , m_dark(dark)
    , m_primary(primaryFor(variant, source))
    , m_secondary(secondaryFor(variant, source))
    , m_tertiary(tertiaryFor(variant, source))
    , m_neutral(neutralFor(variant, source))
    , m_neutralVariant(neutralVariantFor(variant, source))
    , m_error(TonalPalette::fromHueAndChroma(25.0, 84.0))
{
}

const TonalPalette& DynamicScheme::paletteOf(Role role) const
{
    switch (specOf(role, *this).palette) {
    case Spec::P:
        return m_primary;
    case Spec::S:
        return m_secondary;
    case Spec::T:
        return m_tertiary;
    case Spec::N:
        return m_neutral;
    case Spec::NV:
        return m_neutralVariant;
    case Spec::E:
        return m_error;
    }
    return m_neutral;
}

// Although const, a first call for a role writes m_tones. The recursion ends because backgrounds
// lead in a few steps to a role without one: onPrimary asks for primary, which asks for the
// highest surface, which has none.
double DynamicScheme::tone(Role role) const
{
    auto& cached = m_tones[size_t(role)];
    if (cached)
        return *cached;
    const Spec spec = specOf(role, *this);
    double answer = 0;
    if (spec.pairA) {
        // Two roles kept a tone delta apart (a colour and its container).
        const bool aIsNearer = spec.polarity == Spec::nearer || !m_dark;
        const Role nearer = aIsNearer ? *spec.pairA : *spec.pairB;
        const Role farther = aIsNearer ? *spec.pairB : *spec.pairA;
        const Spec n = specOf(nearer, *this);
        const Spec f = specOf(farther, *this);
        const double delta = 10;
        // The farther role is the lighter one in dark mode and the darker one in light mode.
        // Multiplying by dir makes the wanted gap positive in both, so one comparison serves.
        const double dir = m_dark ? 1 : -1;
        double nTone = rawTone(nearer, *this);
        double fTone = rawTone(farther, *this);
        // Contrast comes first, and the gap is then opened from the corrected tones. In light mode
        // primary at 40 on surfaceDim at 87 gives about 4.6, enough for 4.5, so it stays.
        if (spec.background && n.contrast > 0 && f.contrast > 0) {
            const double bg = tone(*spec.background);
            if (space::ratioOfTones(bg, nTone) < n.contrast)
                nTone = foregroundTone(bg, n.contrast);
            if (space::ratioOfTones(bg, fTone) < f.contrast)
                fTone = foregroundTone(bg, f.contrast);
        }
        if ((fTone - nTone) * dir < delta) {
            // The farther tone gives way first, and the nearer one moves only when the range runs
            // out. In light mode with fidelity and a source tone of 5, the container starts at 5
            // and primary is clamped from -5 to 0; the gap is only 5, so the container goes to 10.
            fTone = std::clamp(nTone + delta * dir, 0.0, 100.0);
            if ((fTone - nTone) * dir < delta)
                nTone = std::clamp(fTone - delta * dir, 0.0, 100.0);
        }
        const auto avoidMiddle = [&] {
            if (dir > 0) {
                nTone = 60;
                fTone = std::max(fTone, nTone + delta * dir);
            } else {
                nTone = 49;
                fTone = std::min(fTone, nTone + delta * dir);
            }
        };
        // Tones from 50 up to 60 are avoided. In light mode with fidelity and a source tone of 55,
        // the container moves to 49 and primary from 40 to 39, which keeps the gap of 10.
        if (50 <= nTone && nTone < 60) {
            avoidMiddle();
        } else if (50 <= fTone && fTone < 60) {
            if (spec.stayTogether)
                avoidMiddle();
            else
                fTone = dir > 0 ? 60 : 49;
        }
        // Only the requested role's tone is cached; the partner solves the same pair again when
        // asked.
        answer = role == nearer ? nTone : fTone;
    } else {
        answer = rawTone(role, *this);
        if (spec.background && spec.contrast > 0) {
            // The background's final tone, not its raw one, so text follows a container that the
            // pair rules have moved.
            const double bg = tone(*spec.background);
            const double ratio = spec.contrast;
            if (space::ratioOfTones(bg, answer) < ratio)
                answer = foregroundTone(bg, ratio);
            if (spec.isBackground && 50 <= answer && answer < 60)
                answer = space::ratioOfTones(49, bg) >= ratio ? 49 : 60;
            if (spec.secondBackground) {
                const double bg1 = bg;
                const double bg2 = tone(*spec.secondBackground);
                const double upper = std::max(bg1, bg2);
                const double lower = std::min(bg1, bg2);
                // One tone has to satisfy both backgrounds. In monochrome, onPrimaryFixed at 100
                // gives about 9.3 on tone 30 but only 6.5 on tone 40, short of 7, so a new tone is
                // sought.
                if (!(space::ratioOfTones(upper, answer) >= ratio && space::ratioOfTones(lower, answer) >= ratio)) {
                    // Measured from the lighter background upwards and from the darker one
                    // downwards, so a tone that is found clears both. -1 means there is none.
                    const double light = space::lighterTone(upper, ratio);
                    const double dark = space::darkerTone(lower, ratio);
                    int available = (light != -1 ? 1 : 0) + (dark != -1 ? 1 : 0);
                    // One dark background is enough to choose light text, with white as the
                    // fallback. In the monochrome case no tone reaches 7 on 40, so the answer
                    // stays 100.
                    if (prefersLightForeground(bg1) || prefersLightForeground(bg2))
                        answer = light < 0 ? 100 : light;
                    else if (available == 1)
                        answer = light != -1 ? light : dark;
                    else
                        answer = dark < 0 ? 0 : dark;
                }
            }
        }
    }
    cached = answer;
    return answer;
}

quint32 DynamicScheme::argb(Role role) const
{
    // The same entry of specOf decides the palette here and the rules inside tone, so hue and
    // lightness of a role stay in step.
    return paletteOf(role).tone(tone(role));
}

RoleColors DynamicScheme::all() const
{
    RoleColors colors {};
    // Relies on the roles being numbered from 0 without gaps; a role's number is its index in the
    // result.
    for (int i = 0; i < kRoleCount; ++i)
        colors[size_t(i)] = argb(Role(i));
    return colors;
}

} // namespace vantorel::color
