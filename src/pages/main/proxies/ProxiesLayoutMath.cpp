/*
 * Works out positions and heights for the proxies page from plain numbers, without keeping state.
 * buildListLayout() stacks headers, gaps and card rows from 0 downwards, and the header offsets it
 * records feed the sticky header and the scroll targets. The results fit together only if the same
 * header height, row height and column count go into each call.
 */
#include "pages/main/proxies/ProxiesLayoutMath.h"

#include <algorithm>
#include <cmath>

namespace vantorel::proxies {

double groupHeaderHeight(const TextHeights& heights)
{
    return heights.titleMedium + 20 + 4 + heights.bodyMedium + 2;
}

double cardHeight(ProxyCardType type, const TextHeights& heights)
{
    // With bodyMedium 20, bodySmall 16 and labelSmall 14 the base is 40 + 16 + 16 + 8 + 4 = 84;
    // expand gives 104, and min, one text line less, gives 64.
    const double base = 2 * heights.bodyMedium + 16 + heights.bodySmall + 8 + 4;
    switch (type) {
    case ProxyCardType::expand:
        return base + heights.labelSmall + 6;
    case ProxyCardType::shrink:
        return base;
    case ProxyCardType::min:
        return base - heights.bodyMedium;
    }
    return base;
}

ListLayout buildListLayout(const QList<Group>& groups, const QSet<QString>& unfolded, int columns,
    double headerHeight, double rowHeight)
{
    ListLayout layout;
    // At least one column, or the row loop below would not advance.
    const int perRow = std::max(1, columns);
    double offset = 0;
    const auto add = [&](ListItem item) {
        item.offset = offset;
        offset += item.height;
        layout.items.append(item);
    };
    for (int g = 0; g < groups.size(); ++g) {
        const Group& group = groups.at(g);
        layout.headerOffsets.append(offset);
        add({ListItem::Kind::header, g, 0, 0, headerHeight, 0});
        add({ListItem::Kind::spacer, g, 0, 0, kListGap, 0});
        if (!unfolded.contains(group.name))
            continue;
        const int total = int(group.all.size());
        // Five proxies in two columns, header 50 and rows 60, put rows at 58, 126 and 194; the
        // last holds one card, and the next header starts at 262.
        for (int first = 0; first < total; first += perRow) {
            if (first > 0)
                add({ListItem::Kind::spacer, g, 0, 0, kListGap, 0});
            add({ListItem::Kind::row, g, first, std::min(perRow, total - first), rowHeight, 0});
        }
        if (total > 0)
            add({ListItem::Kind::spacer, g, 0, 0, kListGap, 0});
    }
    layout.extent = offset;
    return layout;
}

int findHeaderIndex(const QList<double>& offsets, double pixels)
{
    if (offsets.isEmpty() || pixels < offsets.first())
        return -1;
    if (pixels >= offsets.last())
        return int(offsets.size()) - 1;
    // The first offset above pixels, minus one.
    const auto it = std::upper_bound(offsets.cbegin(), offsets.cend(), pixels);
    // A position exactly on an offset belongs to that header: with offsets 0, 58 and 320, pixels
    // 58 gives index 1.
    return int(it - offsets.cbegin()) - 1;
}

ProxiesListHeaderSelectorState stickyHeaderState(const QList<double>& offsets, double pixels, double headerHeight)
{
    const int index = findHeaderIndex(offsets, pixels);
    double offset = 0;
    if (index >= 0 && index < int(offsets.size()) - 1) {
        const double next = offsets.at(index + 1);
        // The next header pushes the current one away over the last headerHeight + kListGap
        // pixels. With height 50 and the next header at 262 this starts at 204, so pixels 220
        // gives an offset of 16.
        const double start = next - headerHeight - kListGap;
        if (start < pixels && pixels < next)
            offset = pixels - start;
    }
    ProxiesListHeaderSelectorState state;
    state.offset = std::max(0.0, offset);
    state.currentIndex = index;
    return state;
}

double foldScrollTarget(double headerOffset, double headerHeight, double pixels, double viewport, double maxExtent)
{
    const double h = maxExtent <= 0 ? 0 : headerOffset;
    const double b = h + headerHeight;
    const double top = pixels;
    const double bottom = pixels + viewport;
    if (h >= top && b <= bottom)
        return pixels;
    double target = h;
    if (b > top) {
        // Leaves the header's bottom 24 above the viewport's bottom, chosen when the header is
        // below the view or nearer its lower edge. A header from 480 to 530 in a view from 100 to
        // 500 gives 530 - 400 + 24 = 154.
        const double alt = b - viewport + 24;
        if (h >= bottom || std::abs(b - top) >= std::abs(bottom - h))
            target = alt;
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(target, 0.0, std::max(0.0, maxExtent));
}

double locateRowOffset(int index, int columns, double rowHeight)
{
    // Index 5 in two columns is in row 2; with height 60 the result is 2 * 60 + 8 = 128.
    const int rows = std::max(0, index) / std::max(1, columns);
    return rows * rowHeight + std::max(0, rows - 1) * kListGap;
}

double tabLocateTarget(double rowOffset, double maxExtent)
{
    if (maxExtent <= 0)
        return -1;
    return std::min(rowOffset + 16, maxExtent);
}

double listLocateTarget(double headerOffset, double rowOffset, double maxExtent)
{
    return std::clamp(headerOffset + kListGap + rowOffset, 0.0, std::max(0.0, maxExtent));
}

} // namespace vantorel::proxies
