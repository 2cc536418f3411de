/*
 * Builds a table of the input's chroma and tone at every whole hue, rates each entry's temperature
 * once in the constructor, and answers both queries from that table. complement() looks across the
 * hue circle for the opposite relative temperature, while analogous() divides the circle into
 * steps of equal temperature change. Table indices double as hues, so a rounded hue can be used
 * directly as an index.
 */
#include "components/color/TemperatureCache.h"

#include <cmath>
#include <numbers>

namespace vantorel::color {

namespace {

// Works from Lab hue and chroma, not from those of Hct. The cosine peaks at Lab hue 50, and a
// colour without chroma comes out at -0.5.
double rawTemperature(const Hct& color)
{
    double lab[3];
    space::labFromArgb(color.argb(), lab);
    const double hue = space::sanitizeDegrees(std::atan2(lab[2], lab[1]) * 180.0 / std::numbers::pi);
    const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    return -0.5
        + 0.02 * std::pow(chroma, 1.07) * std::cos(space::sanitizeDegrees(hue - 50.0) * std::numbers::pi / 180.0);
}

// Handles arcs that cross 0 degrees: from 350 to 20, both 355 and 10 are inside. When a equals b,
// every angle counts as inside.
bool isBetween(double angle, double a, double b)
{
    return a < b ? (a <= angle && angle <= b) : (a <= angle || angle <= b);
}

int roundHalfUp(double x)
{
    return int(std::floor(x + 0.5));
}

} // namespace

TemperatureCache::TemperatureCache(Hct input)
    : m_input(input)
{
    for (int hue = 0; hue <= 360; ++hue)
        m_hcts.append(Hct::from(hue, input.chroma(), input.tone()));
    m_hcts.append(input);
    for (const Hct& h : std::as_const(m_hcts))
        m_temps.append(rawTemperature(h));
    // A stable sort by temperature puts the first of equals first, so the
    // coldest is the first minimum and the warmest the last maximum.
    for (int i = 0; i < m_hcts.size(); ++i) {
        if (m_temps[i] < m_temps[m_coldest])
            m_coldest = i;
        if (m_temps[i] >= m_temps[m_warmest])
            m_warmest = i;
    }
}

double TemperatureCache::relativeTemperature(int index) const
{
    const double range = temperatureOf(m_warmest) - temperatureOf(m_coldest);
    // Without this a table of equal temperatures would divide by zero.
    if (range == 0.0)
        return 0.5;
    return (temperatureOf(index) - temperatureOf(m_coldest)) / range;
}

Hct TemperatureCache::complement()
{
    const double coldestHue = m_hcts[m_coldest].hue();
    const double coldestTemp = temperatureOf(m_coldest);
    const double warmestHue = m_hcts[m_warmest].hue();
    const double range = temperatureOf(m_warmest) - coldestTemp;
    const bool coldToWarm = isBetween(m_input.hue(), coldestHue, warmestHue);
    const double startHue = coldToWarm ? warmestHue : coldestHue;
    const double endHue = coldToWarm ? coldestHue : warmestHue;
    double smallestError = 1000.0;
    int answer = roundHalfUp(m_input.hue());
    // The last index, 361, is the input itself; an input at 0.2 of the range looks for a hue at
    // 0.8.
    const double target = 1.0 - relativeTemperature(int(m_hcts.size()) - 1);
    for (double addend = 0.0; addend <= 360.0; addend += 1.0) {
        const double hue = space::sanitizeDegrees(startHue + addend);
        // Only the arc from startHue to endHue that does not hold the input is searched.
        if (!isBetween(hue, startHue, endHue))
            continue;
        const int candidate = roundHalfUp(hue);
        const double relative = (temperatureOf(candidate) - coldestTemp) / range;
        const double error = std::abs(target - relative);
        if (error < smallestError) {
            smallestError = error;
            answer = candidate;
        }
    }
    return m_hcts[answer];
}

QList<Hct> TemperatureCache::analogous(int count, int divisions)
{
    const int startHue = roundHalfUp(m_input.hue());
    QList<int> all { startHue };
    double lastTemp = relativeTemperature(startHue);
    double absoluteTotal = 0.0;
    for (int i = 0; i < 360; ++i) {
        const int hue = (startHue + i) % 360;
        const double temp = relativeTemperature(hue);
        // Sums the changes in either direction, so warming and cooling stretches both add to the
        // length that is divided.
        absoluteTotal += std::abs(temp - lastTemp);
        lastTemp = temp;
    }
    int hueAddend = 1;
    const double step = absoluteTotal / divisions;
    double total = 0.0;
    lastTemp = relativeTemperature(startHue);
    while (all.size() < divisions) {
        const int hue = (startHue + hueAddend) % 360;
        const double temp = relativeTemperature(hue);
        total += std::abs(temp - lastTemp);
        bool satisfied = total >= all.size() * step;
        int indexAddend = 1;
        // One hue can fill several divisions when the temperature jumps by more than a step.
        while (satisfied && all.size() < divisions) {
            all.append(hue);
            satisfied = total >= (all.size() + indexAddend) * step;
            ++indexAddend;
        }
        lastTemp = temp;
        ++hueAddend;
        // After a full turn the remaining places are filled with the last hue, which guarantees
        // that the loop ends.
        if (hueAddend > 360) {
            while (all.size() < divisions)
                all.append(hue);
            break;
        }
    }
    const auto at = [&](int index) {
        const int n = int(all.size());
        // Wraps negative indices too: with 12 entries, -1 becomes 11.
        return m_hcts[all[((index % n) + n) % n]];
    };
    QList<Hct> answers { m_input };
    // With count 5 this gives two colours on each side: at(-2), at(-1), the input, at(1), at(2).
    const int increase = (count - 1) / 2;
    for (int i = 1; i <= increase; ++i)
        answers.prepend(at(-i));
    const int decrease = count - increase - 1;
    for (int i = 1; i <= decrease; ++i)
        answers.append(at(i));
    return answers;
}

} // namespace vantorel::color
