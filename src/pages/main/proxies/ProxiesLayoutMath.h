#pragma once

// The arithmetic of the proxies page: measured heights, the flat list of the
// list layout with its header offsets, the sticky header, the fold scroll and
// the locate offset. Pure functions, so the views only bind to the results.

#include "model/Enums.h"
#include "model/protocol/Group.h"
#include "model/state/ProxiesListHeaderSelectorState.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vantorel::proxies {

// Heights of the one-character text "X" in the theme's styles at the current
// text scale.
struct TextHeights final {
    double titleMedium = 0;
    double bodyMedium = 0;
    double bodySmall = 0;
    double labelSmall = 0;
};

inline constexpr double kListGap = 8;

double groupHeaderHeight(const TextHeights& heights);
double cardHeight(ProxyCardType type, const TextHeights& heights);

// One item of the list layout.
struct ListItem final {
    enum class Kind { header, spacer, row };
    Kind kind = Kind::spacer;
    // Index of the group among the shown groups.
    int group = -1;
    // For a row: index of its first proxy in the group and how many it holds.
    int first = 0;
    int count = 0;
    double height = 0;
    double offset = 0;
    friend bool operator==(const ListItem&, const ListItem&) = default;
};

struct ListLayout final {
    QList<ListItem> items;
    // One offset per shown group, in order.
    QList<double> headerOffsets;
    double extent = 0;
};

ListLayout buildListLayout(const QList<Group>& groups, const QSet<QString>& unfolded, int columns,
    double headerHeight, double cardHeight);

// -1 without offsets or above the first; the last index from the last offset on.
int findHeaderIndex(const QList<double>& offsets, double pixels);

ProxiesListHeaderSelectorState stickyHeaderState(const QList<double>& offsets, double pixels, double headerHeight);

// Where the list jumps so that the header at headerOffset is in view; the
// current position when it already is. maxExtent 0 means the list cannot scroll.
double foldScrollTarget(double headerOffset, double headerHeight, double pixels, double viewport, double maxExtent);

// Offset of the row holding index (-1 counts as 0). The first row gives 0,
// not -8: the gap before a row exists only from the second row on.
double locateRowOffset(int index, int columns, double cardHeight);

// The grid position of the tab layout's locate; none (-1) when the grid cannot scroll.
double tabLocateTarget(double rowOffset, double maxExtent);
// The list position of the list layout's locate, clamped to [0, maxExtent].
double listLocateTarget(double headerOffset, double rowOffset, double maxExtent);

} // namespace vantorel::proxies
