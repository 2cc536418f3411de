#pragma once

// The two placement passes of the card grids: by columns for the plain grid,
// and by measured sizes on a skyline for the slide of the reorderable grid.
// Pure functions, so the layout can be checked without a window.

#include <QList>
#include <QPointF>
#include <QSizeF>

namespace vantorel {

// Heights within this of each other count as level.
inline constexpr double kLevelTolerance = 1.0000000001;

struct CardGridPlacement {
    QList<QPointF> positions;
    QList<double> widths;
    double height = 0;
};

// Column grid: each child at the top of the lowest run of columns wide enough
// for its span. heightOf(i, width) gives child i's height at that width.
template <class HeightOf>
CardGridPlacement layoutCardGrid(const QList<int>& spans, double width, int columns, double mainSpacing,
    double crossSpacing, HeightOf heightOf);

CardGridPlacement layoutCardGrid(const QList<int>& spans, const QList<double>& heights, double width, int columns,
    double mainSpacing, double crossSpacing);

// Skyline pass of the slide step: positions of items of the given sizes laid
// out in display order inside a grid of the given size.
QList<QPointF> layoutSkyline(const QList<QSizeF>& sizes, QSizeF gridSize, double mainSpacing, double crossSpacing);

} // namespace vantorel

#include "pages/main/CardGridLayout_impl.h"
