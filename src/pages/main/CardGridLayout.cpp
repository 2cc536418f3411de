/*
 * Places items of measured size on a skyline: a left-to-right list of segments, each with the y at
 * which free space starts below it. Every item goes to the lowest run of segments that holds its
 * width, then the skyline is raised under it before the next item is placed, so the order of sizes
 * decides the result. The other function here adapts a ready list of heights to the column layout.
 */
#include "pages/main/CardGridLayout.h"

#include <cmath>
#include <limits>

namespace vantorel {

CardGridPlacement layoutCardGrid(const QList<int>& spans, const QList<double>& heights, double width, int columns,
    double mainSpacing, double crossSpacing)
{
    // A child with no entry in heights gets height 0, so a short list is allowed.
    return layoutCardGrid(spans, width, columns, mainSpacing, crossSpacing,
        [&heights](qsizetype index, double) { return index < heights.size() ? heights[index] : 0.0; });
}

QList<QPointF> layoutSkyline(const QList<QSizeF>& sizes, QSizeF gridSize, double mainSpacing, double crossSpacing)
{
    // A segment starts where the one before it ends, the first at 0, so only the right edge is
    // stored. The last right edge stays gridWidth.
    struct Point {
        double right;
        double height;
    };
    const double gridWidth = gridSize.width();
    QList<Point> skyline { { gridWidth, 0.0 } };
    QList<QPointF> positions;
    for (const QSizeF& size : sizes) {
        const double w = size.width();
        double bestX = 0;
        double bestY = std::numeric_limits<double>::infinity();
        for (const Point& candidate : skyline) {
            const double y = candidate.height;
            // Levels within the tolerance of the best so far are skipped, so of equal places the
            // leftmost wins.
            if (y > bestY || std::abs(y - bestY) < kLevelTolerance)
                continue;
            double runStart = 0;
            for (const Point& segment : skyline) {
                const bool level = segment.height <= y || std::abs(segment.height - y) < kLevelTolerance;
                if (!level) {
                    runStart = segment.right;
                } else if (runStart + w >= gridWidth + kLevelTolerance) {
                    break;
                } else if (segment.right - runStart >= w - kLevelTolerance) {
                    bestX = runStart;
                    bestY = y;
                    break;
                }
            }
        }
        // Only an item wider than the grid by the tolerance or more finds no run; it goes to (0,
        // 0).
        if (std::isinf(bestY))
            bestY = 0;
        positions.append(QPointF(bestX, bestY));
        // In a grid 100 wide with spacing 10, a 40 × 20 item at (0, 0) gives right 50 and bottom
        // 30, so the skyline becomes (50, 30), (100, 0) and a second such item goes to (50, 0).
        const double right = std::min(bestX + w + crossSpacing, gridWidth);
        const double bottom = gridSize.height() > 0 ? std::min(bestY + size.height() + mainSpacing, gridSize.height())
                                                    : bestY + size.height() + mainSpacing;
        // Cut the segment holding bestX at bestX, put (right, bottom), drop the points between.
        QList<Point> next;
        bool placed = false;
        double left = 0;
        for (const Point& p : skyline) {
            const double l = left;
            left = p.right;
            if (p.right <= bestX) {
                next.append(p);
                continue;
            }
            if (l < bestX)
                next.append({ bestX, p.height });
            if (p.right <= right)
                continue;
            if (!placed) {
                next.append({ right, bottom });
                placed = true;
            }
            next.append(p);
        }
        if (!placed)
            next.append({ right, bottom });
        skyline = next;
    }
    return positions;
}

} // namespace vantorel
