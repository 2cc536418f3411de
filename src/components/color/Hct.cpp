/*
 * Converts packed 8-bit sRGB colours to hue, chroma and tone and back, and works out tones that
 * meet a contrast ratio. The forward path linearizes the channels, adapts them to fixed viewing
 * conditions and reads off hue and chroma, while tone comes from luminance alone. The way back
 * tries a Newton solver first and, when that reports a colour outside sRGB, searches the edge of
 * the RGB cube at the wanted luminance. Both directions rely on the same viewing conditions,
 * computed once and then only read. An Hct is measured from its final 8-bit colour, whichever way
 * it was made.
 */
#include "components/color/Hct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vantorel::color {

namespace {

using Vec3 = std::array<double, 3>;
constexpr double kPi = std::numbers::pi;

double signum(double x)
{
    return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0);
}

// Matrix times column vector: each inner array of m is a row that yields one output component.
Vec3 multiply(const Vec3& v, const std::array<Vec3, 3>& m)
{
    return { v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2], v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2],
        v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2] };
}

// The cube root gives way to a straight line below e, so zero maps to 16/116 and the tone formulas
// return 0 for black.
double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (kappa * t + 16) / 116;
}

// Undoes labF, choosing the branch by the cube of its input: for tone 0, ft is 16/116, its cube
// about 0.0026 is below e, and the linear branch gives 0.
double labInvf(double ft)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double ft3 = ft * ft * ft;
    return ft3 > e ? ft3 : (116 * ft - 16) / kappa;
}

// Takes linear light on a 0..100 scale to a 0..255 channel value but keeps the fraction, which
// bisectToLimit needs to place a point between rounding steps.
double delinearizedUnrounded(double component)
{
    const double n = component / 100.0;
    const double d = n <= 0.0031308 ? n * 12.92 : 1.055 * std::pow(n, 1.0 / 2.4) - 0.055;
    return d * 255.0;
}

int delinearized(double component)
{
    // JavaScript-style rounding (halves up) keeps results identical to the reference.
    return std::clamp(int(std::floor(delinearizedUnrounded(component) + 0.5)), 0, 255);
}

quint32 argbFromRgb(int r, int g, int b)
{
    // Alpha is set to 255 in each result, so a packed colour is never 0 and findResultByJ can use
    // 0 for failure.
    return 0xFF000000u | (quint32(r & 255) << 16) | (quint32(g & 255) << 8) | quint32(b & 255);
}

quint32 argbFromLinrgb(const Vec3& l)
{
    return argbFromRgb(delinearized(l[0]), delinearized(l[1]), delinearized(l[2]));
}

// A grey of the given tone; tones below 0 or above 100 end as black or white through the clamp in
// delinearized.
quint32 argbFromLstar(double lstar)
{
    const int c = delinearized(space::yFromLstar(lstar));
    return argbFromRgb(c, c, c);
}

constexpr std::array<Vec3, 3> kSrgbToXyz { { { 0.41233895, 0.35762064, 0.18051042 }, { 0.2126, 0.7152, 0.0722 },
    { 0.01932141, 0.11916382, 0.95034478 } } };
constexpr Vec3 kWhiteD65 { 95.047, 100.0, 108.883 };

// The default viewing conditions of the colour appearance model.
struct Viewing {
    // makeViewing fills these by position, and all but the last are doubles, so reordering them
    // here alone would swap values without a compile error.
    double n, aw, nbb, ncb, c, nc, fl, fLRoot, z;
    Vec3 rgbD;
};

Viewing makeViewing()
{
    const Vec3& xyz = kWhiteD65;
    // Tone 50 has a luminance of about 18.42, which makes this about 11.73.
    const double adaptingLuminance = (200.0 / kPi) * space::yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;
    const double rW = xyz[0] * 0.401288 + xyz[1] * 0.650173 + xyz[2] * -0.051461;
    const double gW = xyz[0] * -0.250268 + xyz[1] * 1.204414 + xyz[2] * 0.045854;
    const double bW = xyz[0] * -0.002079 + xyz[1] * 0.048952 + xyz[2] * 0.953127;
    // With a surround of 2.0, f is 1.0 and c comes out as 0.69.
    const double f = 0.8 + surround / 10.0;
    const double c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0) : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    // d blends full adaptation with none: at 1 each white channel would be scaled to 100, at 0 the
    // factors would all be 1. Here d is about 0.85.
    const Vec3 rgbD { d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d };
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    const double fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    const double n = space::yFromLstar(backgroundLstar) / xyz[1];
    const double z = 1.48 + std::sqrt(n);
    const double nbb = 0.725 / std::pow(n, 0.2);
    const Vec3 factors { std::pow(fl * rgbD[0] * rW / 100.0, 0.42), std::pow(fl * rgbD[1] * gW / 100.0, 0.42),
        std::pow(fl * rgbD[2] * bW / 100.0, 0.42) };
    const Vec3 rgbA { 400.0 * factors[0] / (factors[0] + 27.13), 400.0 * factors[1] / (factors[1] + 27.13),
        400.0 * factors[2] / (factors[2] + 27.13) };
    // The response to the white point. camHueChroma divides by it, which puts white at a lightness
    // j of about 100.
    const double aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * nbb;
    return { n, aw, nbb, nbb, c, f, fl, std::pow(fl, 0.25), z, rgbD };
}

const Viewing& viewing()
{
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once even with several threads.
    static const Viewing v = makeViewing();
    return v;
}

// CAM16 hue (degrees) and chroma of an sRGB colour.
void camHueChroma(quint32 argb, double& hue, double& chroma)
{
    const Viewing& vc = viewing();
    const double r = space::linearized(int((argb >> 16) & 255));
    const double g = space::linearized(int((argb >> 8) & 255));
    const double b = space::linearized(int(argb & 255));
    const double x = 0.41233895 * r + 0.35762064 * g + 0.18051042 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.01932141 * r + 0.11916382 * g + 0.95034478 * b;
    const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
    const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
    const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;
    const double rD = vc.rgbD[0] * rC;
    const double gD = vc.rgbD[1] * gC;
    const double bD = vc.rgbD[2] * bC;
    // The power is taken of the absolute value because a negative base with a fractional exponent
    // gives NaN; signum puts the sign back below.
    const double rAF = std::pow(vc.fl * std::abs(rD) / 100.0, 0.42);
    const double gAF = std::pow(vc.fl * std::abs(gD) / 100.0, 0.42);
    const double bAF = std::pow(vc.fl * std::abs(bD) / 100.0, 0.42);
    const double rA = signum(rD) * 400.0 * rAF / (rAF + 27.13);
    const double gA = signum(gD) * 400.0 * gAF / (gAF + 27.13);
    const double bA = signum(bD) * 400.0 * bAF / (bAF + 27.13);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double bb = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
    hue = space::sanitizeDegrees(std::atan2(bb, a) * 180.0 / kPi);
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    // Adding 360 does not alter the cosine beyond rounding, which is why findResultByJ gets the
    // same factor without this step.
    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = (50000.0 / 13.0) * eHue * vc.nc * vc.ncb;
    // The 0.305 keeps the divisor above zero for black, where u is 0; t and chroma then come out
    // as 0.
    const double t = p1 * std::sqrt(a * a + bb * bb) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    chroma = alpha * std::sqrt(j / 100.0);
}

// Solving hue, chroma and tone back to sRGB.
namespace solver {

// Folds the RGB to XYZ, cone, adaptation and fl / 100 steps of camHueChroma into one matrix. The
// viewing conditions are baked in, so a change in makeViewing needs new values here and in the
// inverse below.
constexpr std::array<Vec3, 3> kScaledDiscountFromLinrgb { {
    { 0.001200833568784504, 0.002389694492170889, 0.0002795742885861124 },
    { 0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398 },
    { 0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076 },
} };
constexpr std::array<Vec3, 3> kLinrgbFromScaledDiscount { {
    { 1373.2198709594231, -1100.4251190754821, -7.278681089101213 },
    { -271.815969077903, 559.6580465940733, -32.46047482791194 },
    { 1.9622899599665666, -57.173814538844006, 308.7233197812385 },
} };
constexpr Vec3 kYFromLinrgb { 0.2126, 0.7152, 0.0722 };

// Linear-RGB values (0..100) where an 8-bit channel crosses a half step.
const std::array<double, 255>& criticalPlanes()
{
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> p {};
        for (int i = 0; i < 255; ++i) {
            // Entry i lies midway between channel values i and i + 1, where rounding switches from
            // one to the other. Entry 0 is 0.5 / 255 / 12.92 * 100, about 0.015.
            const double n = (i + 0.5) / 255.0;
            p[size_t(i)] = (n <= 0.040449936 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4)) * 100.0;
        }
        return p;
    }();
    return planes;
}

double sanitizeRadians(double angle)
{
    // fmod keeps the sign of its first argument, so four full turns are added first to make the
    // hue differences used here non-negative.
    return std::fmod(angle + kPi * 8, kPi * 2);
}

double chromaticAdaptation(double component)
{
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

// The same hue as in camHueChroma, but in radians from -pi to pi and straight from linear RGB.
double hueOf(const Vec3& linrgb)
{
    const Vec3 sd = multiply(linrgb, kScaledDiscountFromLinrgb);
    const double rA = chromaticAdaptation(sd[0]);
    const double gA = chromaticAdaptation(sd[1]);
    const double bA = chromaticAdaptation(sd[2]);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

// True when, turning upwards from a, b is met before c. In degrees, 350, 10, 20 holds since 20 <
// 30. If a equals c it is always false.
bool inCyclicOrder(double a, double b, double c)
{
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, int axis)
{
    // The coordinate on this axis must differ between the two points, or this divides by zero.
    // Points between two ends of equal luminance keep that luminance, as it is linear in RGB.
    const double t = (coordinate - source[size_t(axis)]) / (target[size_t(axis)] - source[size_t(axis)]);
    return { source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
        source[2] + (target[2] - source[2]) * t };
}

bool bounded(double x)
{
    return 0.0 <= x && x <= 100.0;
}

// The n-th vertex of the plane of constant Y cut by the RGB cube; -1s when absent.
Vec3 nthVertex(double y, int n)
{
    const double kR = kYFromLinrgb[0], kG = kYFromLinrgb[1], kB = kYFromLinrgb[2];
    // Each n picks one of the twelve cube edges: two channels are fixed at 0 or 100 and the third
    // is solved from y. For y = 50, n = 0 needs red at about 235 and is absent, while n = 4 gives
    // green at about 69.9.
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    if (n < 4) {
        const double r = (y - coordA * kG - coordB * kB) / kR;
        return bounded(r) ? Vec3 { r, coordA, coordB } : Vec3 { -1, -1, -1 };
    }
    if (n < 8) {
        const double g = (y - coordB * kR - coordA * kB) / kG;
        return bounded(g) ? Vec3 { coordB, g, coordA } : Vec3 { -1, -1, -1 };
    }
    const double b = (y - coordA * kR - coordB * kG) / kB;
    return bounded(b) ? Vec3 { coordA, coordB, b } : Vec3 { -1, -1, -1 };
}

// Walks the vertices and narrows the pair left, right so that the arc from left up to right still
// holds the target hue.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue)
{
    Vec3 left { -1, -1, -1 };
    Vec3 right = left;
    double leftHue = 0, rightHue = 0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const Vec3 mid = nthVertex(y, n);
        if (mid[0] < 0)
            continue;
        const double midHue = hueOf(mid);
        if (!initialized) {
            left = right = mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        // After the first vertex both ends are equal and inCyclicOrder would reject everything, so
        // uncut lets the second one through.
        if (uncut || inCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (inCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightHue = midHue;
            } else {
                left = mid;
                leftHue = midHue;
            }
        }
    }
    return { left, right };
}

// Narrows the segment one axis at a time until its ends lie at neighbouring rounding steps, giving
// a colour on the cube's surface with the wanted hue and luminance.
Vec3 bisectToLimit(double y, double targetHue)
{
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    for (int axis = 0; axis < 3; ++axis) {
        const auto ax = size_t(axis);
        if (left[ax] == right[ax])
            continue;
        int lPlane, rPlane;
        // Plane numbers are rounded outwards so the segment lies between them. They can reach -1
        // at channel value 0 and 255 at 100, outside the table.
        if (left[ax] < right[ax]) {
            lPlane = int(std::floor(delinearizedUnrounded(left[ax]) - 0.5));
            rPlane = int(std::ceil(delinearizedUnrounded(right[ax]) - 0.5));
        } else {
            lPlane = int(std::ceil(delinearizedUnrounded(left[ax]) - 0.5));
            rPlane = int(std::floor(delinearizedUnrounded(right[ax]) - 0.5));
        }
        // The widest gap, -1 to 255, is 256 planes, and eight halvings bring it to 1.
        for (int i = 0; i < 8; ++i) {
            if (std::abs(rPlane - lPlane) <= 1)
                break;
            // With a gap above 1 the middle plane is strictly between the two, so the index stays
            // within 0..254.
            const int mPlane = int(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, criticalPlanes()[size_t(mPlane)], right, axis);
            const double midHue = hueOf(mid);
            if (inCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    return { (left[0] + right[0]) / 2, (left[1] + right[1]) / 2, (left[2] + right[2]) / 2 };
}

double inverseChromaticAdaptation(double adapted)
{
    const double a = std::abs(adapted);
    // Solves 400x / (x + 27.13) for x. The maximum keeps the base from going negative when a
    // exceeds 400, which pow would turn into NaN.
    const double base = std::max(0.0, 27.13 * a / (400.0 - a));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// Newton iterations on J; 0 when the answer lies outside sRGB.
quint32 findResultByJ(double hueRadians, double chroma, double y)
{
    const Viewing& vc = viewing();
    // A starting guess from luminance: y = 18.42 gives about 47.
    double j = std::sqrt(y) * 11.0;
    const double tInnerCoeff = 1 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jn = j / 100.0;
        // Reverses the last step of camHueChroma, with zero chroma or lightness set apart to avoid
        // dividing by zero.
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jn);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jn, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        // Gamma is the length of the vector (a, b), found from t, p2 and the hue angle by
        // reversing the forward formula for t.
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        // These three lines invert the linear equations for p2, a and b in camHueChroma; with a
        // and b at 0 all three responses are equal.
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled { inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
            inverseChromaticAdaptation(bA) };
        const Vec3 linrgb = multiply(scaled, kLinrgbFromScaledDiscount);
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return 0;
        const double fnj = kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1] + kYFromLinrgb[2] * linrgb[2];
        if (fnj <= 0)
            return 0;
        // The fifth round takes its result whatever the remaining error. Channels may exceed 100
        // by 0.01 for rounding, and delinearized clamps that excess.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return 0;
            return argbFromLinrgb(linrgb);
        }
        // Treats luminance as growing with the square of j, so its slope is 2 * fnj / j. With j =
        // 40, fnj = 16 and y = 20, the next j is 45.
        j = j - (fnj - y) * j / (2 * fnj);
    }
    return 0;
}

quint32 solveToArgb(double hueDegrees, double chroma, double lstar)
{
    // Near-zero chroma has no usable hue, and the ends of the tone range are black and white, so a
    // grey answers these directly.
    if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999)
        return argbFromLstar(lstar);
    hueDegrees = space::sanitizeDegrees(hueDegrees);
    const double hueRadians = hueDegrees / 180 * kPi;
    const double y = space::yFromLstar(lstar);
    if (const quint32 exact = findResultByJ(hueRadians, chroma, y); exact != 0)
        return exact;
    // Outside sRGB, hue and tone are kept and chroma gives way.
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}

} // namespace solver

} // namespace

namespace space {

// Takes a channel of 0..255 to linear light of 0..100; the cutoff is 0.0031308 * 12.92, matching
// the one in delinearizedUnrounded.
double linearized(int component)
{
    const double n = component / 255.0;
    return n <= 0.040449936 ? n / 12.92 * 100.0 : std::pow((n + 0.055) / 1.055, 2.4) * 100.0;
}

double yFromLstar(double lstar)
{
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

double lstarFromArgb(quint32 argb)
{
    const Vec3 rgb { linearized(int((argb >> 16) & 255)), linearized(int((argb >> 8) & 255)), linearized(int(argb & 255)) };
    // Only the middle row, luminance, matters for tone.
    return 116.0 * labF(multiply(rgb, kSrgbToXyz)[1] / 100.0) - 16.0;
}

// The caller provides room for three values. Dividing by the white point makes white come out with
// a and b near 0.
void labFromArgb(quint32 argb, double lab[3])
{
    const Vec3 rgb { linearized(int((argb >> 16) & 255)), linearized(int((argb >> 8) & 255)), linearized(int(argb & 255)) };
    const Vec3 xyz = multiply(rgb, kSrgbToXyz);
    const double fx = labF(xyz[0] / kWhiteD65[0]);
    const double fy = labF(xyz[1] / kWhiteD65[1]);
    const double fz = labF(xyz[2] / kWhiteD65[2]);
    lab[0] = 116.0 * fy - 16;
    lab[1] = 500.0 * (fx - fy);
    lab[2] = 200.0 * (fy - fz);
}

double sanitizeDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    // fmod leaves negative input negative, so a turn is added: -30 becomes 330, and 725 becomes 5.
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double ratioOfTones(double a, double b)
{
    // Tones outside 0..100 are clamped, which keeps the result between 1 and 21, the ratio of
    // white to black at 105 / 5.
    const double y1 = yFromLstar(std::clamp(a, 0.0, 100.0));
    const double y2 = yFromLstar(std::clamp(b, 0.0, 100.0));
    const double lighter = std::max(y1, y2);
    const double darker = std::min(y1, y2);
    return (lighter + 5.0) / (darker + 5.0);
}

namespace {
double ratioOfYs(double y1, double y2)
{
    const double lighter = y1 > y2 ? y1 : y2;
    const double darker = lighter == y2 ? y1 : y2;
    return (lighter + 5.0) / (darker + 5.0);
}
} // namespace

double lighterTone(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = yFromLstar(tone);
    // The contrast formula solved for the lighter luminance: tone 0 at ratio 4.5 gives 17.5, a
    // tone of about 48.9.
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double real = ratioOfYs(lightY, darkY);
    if (real < ratio && std::abs(real - ratio) > 0.04)
        return -1;
    // The added 0.4 leaves slack beyond the exact ratio, but also means that a target right at the
    // limit, such as tone 0 at ratio 21, returns -1.
    const double value = lstarFromY(lightY) + 0.4;
    return value < 0 || value > 100 ? -1 : value;
}

double darkerTone(double tone, double ratio)
{
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = yFromLstar(tone);
    // The same formula solved for the darker side: tone 100 at ratio 4.5 gives about 18.3, a tone
    // near 49.9, lowered to 49.5 below.
    const double darkY = (lightY + 5.0) / ratio - 5.0;
    const double real = ratioOfYs(lightY, darkY);
    if (real < ratio && std::abs(real - ratio) > 0.04)
        return -1;
    const double value = lstarFromY(darkY) - 0.4;
    return value < 0 || value > 100 ? -1 : value;
}

} // namespace space

Hct::Hct(quint32 argb)
    : m_argb(argb)
{
    camHueChroma(argb, m_hue, m_chroma);
    m_tone = space::lstarFromArgb(argb);
}

Hct Hct::fromArgb(quint32 argb)
{
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone)
{
    // The solved colour is measured again, so hue, chroma and tone can differ slightly from the
    // request, and chroma by much when it was out of reach.
    return Hct(solver::solveToArgb(hue, chroma, tone));
}

} // namespace vantorel::color
