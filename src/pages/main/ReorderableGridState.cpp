/*
 * Keeps the cards in item order (m_items, m_spans, m_heights) and, apart from that, the order they
 * are displayed in (m_order), which holds item indexes by slot. A drag or a delete first changes
 * only m_order, and relayout() turns it into positions, so the cards can slide while their indexes
 * stay valid. The lists themselves change in publish(), once the drop or the slide has ended,
 * which also sets m_order back to item order. A drag runs through startDrag(), hover steps,
 * endDrag() and finishDrop(), in that order.
 */
#include "pages/main/ReorderableGridState.h"

#include "common/Debouncer.h"
#include "pages/main/CardGridLayout.h"
#include "pages/main/MainPageServices.h"

#include <QCoroSignal>
#include <QRectF>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vantorel {

ReorderableGridState::ReorderableGridState(QObject* parent)
    : QObject(parent)
    , m_removal(new QTimer(this))
{
    m_removal->setSingleShot(true);
    m_removal->setInterval(kSlideMs);
    connect(m_removal, &QTimer::timeout, this, &ReorderableGridState::finishRemoval);
}

ReorderableGridState::~ReorderableGridState()
{
    // Only a debouncer already in use can hold a pending hover, so none is looked up during
    // destruction.
    if (m_debouncer)
        m_debouncer->cancelDebounce(FunctionTag::handleWill);
}

Debouncer& ReorderableGridState::debouncer()
{
    // Resolved at first use and then kept; one given through setDebouncer() skips the lookup.
    if (!m_debouncer) {
        const MainPageServices* services = mainPageServices(this);
        m_debouncer = services && services->debouncer ? services->debouncer : &Debouncer::instance();
    }
    return *m_debouncer;
}

namespace {

// Under-damped: damping ratio 0.5, natural frequency 10 per second.
constexpr double kOmega = 10;
constexpr double kDecay = 5;

// The distance still to go, starting at 1 with no speed. It turns negative when the spring
// overshoots: after about 363 ms it is -0.16, so springAt() gives 1.16.
double springOffset(double t)
{
    const double wd = kOmega * std::sqrt(0.75);
    return std::exp(-kDecay * t) * (std::cos(wd * t) + kDecay / wd * std::sin(wd * t));
}

// The speed of springAt(), which is the negative derivative of springOffset().
double springVelocity(double t)
{
    const double wd = kOmega * std::sqrt(0.75);
    return std::exp(-kDecay * t) * (kOmega * kOmega / wd) * std::sin(wd * t);
}

} // namespace

double ReorderableGridState::springAt(double milliseconds)
{
    return 1 - springOffset(std::max(milliseconds, 0.0) / 1000);
}

int ReorderableGridState::dropDuration()
{
    // Computed once. The speed also passes through zero at each turning point, but the frames
    // around the first two are still faster than 0.01; frame 65 is the first to pass both tests,
    // giving 1083 ms.
    static const int duration = [] {
        for (int frame = 1; frame < 600; ++frame) {
            const double t = frame / 60.0;
            if (std::abs(springOffset(t)) < 0.5 && std::abs(springVelocity(t)) < 0.01)
                return int(std::lround(t * 1000));
        }
        return 10000;
    }();
    return duration;
}

void ReorderableGridState::setSeedItems(const QStringList& items)
{
    m_seedItems = items;
    Q_EMIT seedItemsChanged();
    // The two seed properties may be set in either order, so whichever setter finds the lengths
    // equal publishes them. m_seeded then keeps later seeds from overwriting the user's changes.
    if (!m_seeded && m_seedSpans.size() == items.size()) {
        m_seeded = true;
        publish(m_seedItems, m_seedSpans);
    }
}

void ReorderableGridState::setSeedSpans(const QList<int>& spans)
{
    m_seedSpans = spans;
    Q_EMIT seedItemsChanged();
    if (!m_seeded && m_seedItems.size() == spans.size()) {
        m_seeded = true;
        publish(m_seedItems, m_seedSpans);
    }
}

void ReorderableGridState::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    Q_EMIT geometryChanged();
    relayout();
}

void ReorderableGridState::setSpacing(double spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Q_EMIT geometryChanged();
    relayout();
}

void ReorderableGridState::setGridWidth(double width)
{
    if (width == m_gridWidth)
        return;
    m_gridWidth = width;
    Q_EMIT geometryChanged();
    relayout();
}

void ReorderableGridState::setHeights(const QList<double>& heights)
{
    // Unchanged heights stop here, so a repeated report does not set off another layout.
    if (heights == m_heights)
        return;
    m_heights = heights;
    Q_EMIT geometryChanged();
    relayout();
}

void ReorderableGridState::setHoverDelay(int ms)
{
    m_hoverDelay = ms;
    Q_EMIT geometryChanged();
}

void ReorderableGridState::setDropping(bool dropping)
{
    if (dropping == m_dropping)
        return;
    m_dropping = dropping;
    Q_EMIT droppingChanged();
}

QVariantList ReorderableGridState::positions() const
{
    QVariantList out;
    for (const QPointF& p : m_positions)
        out.append(p);
    return out;
}

void ReorderableGridState::publish(QStringList items, QList<int> spans)
{
    m_items = std::move(items);
    m_spans = std::move(spans);
    m_latest = m_items;
    // Keeps one height per item: new items start at 0 until measured, and surplus entries are
    // dropped. reset() then lays out before itemsChanged, so positions exist for the new items
    // when listeners hear of them.
    m_heights.resize(m_items.size());
    reset();
    Q_EMIT itemsChanged();
}

void ReorderableGridState::reset()
{
    m_order.clear();
    for (int i = 0; i < m_items.size(); ++i)
        m_order.append(i);
    m_dragIndex = -1;
    m_currentSlot = -1;
    m_heldSlot = {};
    Q_EMIT dragChanged();
    relayout();
}

void ReorderableGridState::relayout()
{
    const int n = std::max(m_columns, 1);
    // One column plus its gap. With width 786, spacing 14 and 8 columns the stride is 100, so a
    // card of span 4 is 4 * 100 - 14 = 386 wide.
    const double stride = (m_gridWidth + m_spacing) / n;
    // The plain grid's placement gives the measured sizes; the slide places
    // those sizes again, in display order, on the skyline.
    QList<int> spans;
    QList<double> heights;
    for (int index : m_order) {
        spans.append(index < m_spans.size() ? m_spans[index] : 1);
        heights.append(index < m_heights.size() ? m_heights[index] : 0);
    }
    const CardGridPlacement plain = layoutCardGrid(spans, heights, m_gridWidth, n, m_spacing, m_spacing);
    QList<QSizeF> sizes;
    for (qsizetype slot = 0; slot < spans.size(); ++slot) {
        const int k = std::clamp(spans[slot], 1, n);
        sizes.append(QSizeF(k * stride - m_spacing, heights[slot]));
    }
    const QList<QPointF> slid = layoutSkyline(sizes, QSizeF(m_gridWidth + m_spacing, 0), m_spacing, m_spacing);
    // Results go back from slot to item index. An item being deleted is not in m_order, so it
    // keeps position (0, 0) and width 0.
    m_positions = QList<QPointF>(m_items.size());
    m_widths = QList<double>(m_items.size());
    for (qsizetype slot = 0; slot < m_order.size(); ++slot) {
        m_positions[m_order[slot]] = slid.value(slot);
        m_widths[m_order[slot]] = sizes[slot].width();
    }
    m_gridHeight = plain.height;
    if (m_currentSlot >= 0 && m_currentSlot < m_order.size())
        m_heldSlot = m_positions[m_order[m_currentSlot]];
    Q_EMIT positionsChanged();
}

void ReorderableGridState::startDrag(int index)
{
    if (m_dropping || m_removal->isActive() || index < 0 || index >= m_items.size())
        return;
    // Puts the display order back to item order, which is why the slot equals the index at the
    // start of a drag.
    reset();
    m_dragIndex = index;
    m_currentSlot = index;
    m_heldSlot = m_positions.value(index);
    Q_EMIT dragChanged();
}

void ReorderableGridState::hover(int target)
{
    // The debounced call can outlive the grid, hence the guarded pointer. It carries an item
    // index, not a slot, because the slots may have shifted by the time it runs.
    QPointer<ReorderableGridState> self(this);
    debouncer().debounce(
        FunctionTag::handleWill,
        [self, target]() {
            if (self)
                self->hoverNow(target);
        },
        std::chrono::milliseconds(m_hoverDelay), this);
}

void ReorderableGridState::hoverNow(int target)
{
    const int a = m_dragIndex;
    if (a < 0 || a > m_items.size() - 1)
        return;
    const int p = int(m_order.indexOf(target));
    if (p < 0 || p == m_currentSlot)
        return;
    // With four cards, holding item 0 over item 2 turns the order 0 1 2 3 into 1 2 0 3, and the
    // held card is then in slot 2.
    m_order.move(m_currentSlot, p);
    m_currentSlot = p;
    Q_EMIT dragChanged();
    relayout();
}

void ReorderableGridState::endDrag()
{
    // A hover still waiting must not reorder the cards after the release.
    debouncer().cancelDebounce(FunctionTag::handleWill);
    if (m_dragIndex < 0)
        return;
    QStringList items = m_items;
    QList<int> spans = m_spans;
    QList<double> heights = m_heights;
    // Since the drag began from item order and moved one card only, a single move gives the
    // displayed order: A B C D with item 0 in slot 2 becomes B C A D. The result waits in the
    // pending lists, and m_items stays as it is while the spring runs.
    items.move(m_dragIndex, m_currentSlot);
    spans.move(m_dragIndex, m_currentSlot);
    if (m_dragIndex < heights.size() && m_currentSlot < heights.size())
        heights.move(m_dragIndex, m_currentSlot);
    m_latest = items;
    m_pendingItems = items;
    m_pendingSpans = spans;
    m_pendingHeights = heights;
    setDropping(true);
}

void ReorderableGridState::finishDrop()
{
    if (!m_dropping)
        return;
    // The heights must be in place before publish(), which lays out with them.
    m_heights = m_pendingHeights;
    publish(m_pendingItems, m_pendingSpans);
    setDropping(false);
    Q_EMIT updated();
}

void ReorderableGridState::removeItem(int index)
{
    if (m_dropping || index < 0 || index >= m_items.size() || m_removing.contains(index))
        return;
    m_removing.append(index);
    m_order.removeOne(index);
    relayout();
    // A further delete during the slide restarts the timer, so all of them are published together.
    // Until then the deleted items stay in m_items and the indexes keep their meaning.
    m_removal->start();
}

void ReorderableGridState::finishRemoval()
{
    QList<int> removing = m_removing;
    m_removing.clear();
    // Highest index first, so that one removal does not shift the indexes still to come: for 1 and
    // 3, item 3 goes before item 1.
    std::sort(removing.begin(), removing.end(), std::greater<>());
    QStringList items = m_items;
    QList<int> spans = m_spans;
    for (int index : removing) {
        items.removeAt(index);
        spans.removeAt(index);
        if (index < m_heights.size())
            m_heights.removeAt(index);
    }
    publish(items, spans);
    Q_EMIT updated();
}

void ReorderableGridState::appendItem(const QString& key, int span)
{
    // A delete still sliding is finished first. Its indexes refer to the present list, and
    // publishing that list unchanged would bring the deleted card back into the display order.
    if (m_removal->isActive()) {
        m_removal->stop();
        finishRemoval();
    }
    QStringList items = m_items;
    QList<int> spans = m_spans;
    items.append(key);
    spans.append(span);
    publish(items, spans);
    Q_EMIT updated();
}

void ReorderableGridState::hoverAt(QPointF point)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (i == m_dragIndex)
            continue;
        // The held card is skipped above because it would match its own slot. A card being deleted
        // has width 0, and such a rectangle contains no point.
        const QRectF rect(m_positions.value(i), QSizeF(m_widths.value(i), m_heights.value(i)));
        if (rect.contains(point)) {
            hover(i);
            return;
        }
    }
}

void ReorderableGridState::setItemHeight(int index, double height)
{
    if (index < 0 || index >= m_heights.size() || m_heights[index] == height)
        return;
    m_heights[index] = height;
    Q_EMIT geometryChanged();
    relayout();
}

QCoro::Task<void> ReorderableGridState::waitForDrop()
{
    // The grid may be destroyed during a wait, so the pointer is tested again on each round. The
    // loop also covers a new drop or delete begun before the wait resumed.
    QPointer<ReorderableGridState> self(this);
    // A delete still sliding is a pending change too: the list it leaves is what gets saved.
    while (self && (self->m_dropping || self->m_removal->isActive())) {
        if (self->m_dropping)
            co_await qCoro(self.data(), &ReorderableGridState::droppingChanged);
        else
            co_await qCoro(self.data(), &ReorderableGridState::updated);
    }
}

} // namespace vantorel
