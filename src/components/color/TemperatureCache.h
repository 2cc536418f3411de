#pragma once

#include "components/color/Hct.h"

#include <QList>

namespace vantorel::color {

// Colour temperature relations of one input colour: its complement and its
// analogous colours, as the content-based scheme variants pick them.
class TemperatureCache final {
public:
    explicit TemperatureCache(Hct input);

    Hct complement();
    QList<Hct> analogous(int count = 5, int divisions = 12);

private:
    double relativeTemperature(int index) const;
    double temperatureOf(int index) const { return m_temps[qsizetype(index)]; }

    Hct m_input;
    // Index 0..360 are the input's chroma and tone at each whole hue; 361 is the input.
    QList<Hct> m_hcts;
    QList<double> m_temps;
    int m_coldest = 0;
    int m_warmest = 0;
};

} // namespace vantorel::color
