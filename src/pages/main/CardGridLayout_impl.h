/*
 * Lays children out in equal columns, keeping for each column the y where its next child may
 * start. Each child is measured at its final width, put at the top of the lowest run that fits its
 * span, and then pushes those columns down, so earlier children are never moved by later ones.
 */
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <limits>

namespace vantorel {

template <class HeightOf>
CardGridPlacement layoutCardGrid(const QList<int>& spans, double width, int columns, double mainSpacing,
    double crossSpacing, HeightOf heightOf)
{
    CardGridPlacement out;
    const int n = std::max(columns, 1);
    // One gap is added to the width because each stride carries a gap. With width 400, spacing 16
    // and 8 columns the stride is 52; a span of 4 is 4 × 52 − 16 = 192 wide, and two of them with
    // their gap fill 400.
    const double stride = (width + crossSpacing) / n;
    QList<double> running(n, 0.0);
    for (qsizetype index = 0; index < spans.size(); ++index) {
        // A span of 0 or less counts as 1, and one above the column count takes the full width, so
        // a run always exists.
        const int k = std::clamp(spans[index] <= 0 ? 1 : spans[index], 1, n);
        const double childWidth = k * stride - crossSpacing;
        const double h = heightOf(index, childWidth);
        int bestColumn = 0;
        double bestY = std::numeric_limits<double>::infinity();
        for (int i = 0; i < n; ++i) {
            const double y = running[i];
            if (y > bestY || std::abs(y - bestY) < kLevelTolerance)
                continue;
            int count = 0;
            for (int j = 0; j < n; ++j) {
                // A new run starting here would have too few columns left.
                if (count == 0 && n - j < k)
                    break;
                if (running[j] <= y || std::abs(running[j] - y) < kLevelTolerance) {
                    if (++count == k) {
                        bestColumn = j - k + 1;
                        bestY = y;
                        break;
                    }
                } else {
                    count = 0;
                }
            }
        }
        out.positions.append(QPointF(bestColumn * stride, bestY));
        out.widths.append(childWidth);
        // The whole run restarts from one level, which also evens out differences within the
        // tolerance.
        for (int c = bestColumn; c < bestColumn + k; ++c)
            running[c] = bestY + h + mainSpacing;
    }
    double highest = 0;
    for (double r : running)
        highest = std::max(highest, r);
    // An empty grid would be -mainSpacing high; the constraints raise it to 0.
    out.height = std::max(highest - mainSpacing, 0.0);
    return out;
}

} // namespace vantorel
