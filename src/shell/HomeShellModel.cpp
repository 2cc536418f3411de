/*
 * Presents the navigation items as a list model and keeps it in step with the app state. Page
 * switches only write the label to the container; listeners bring the change back through
 * applyState() and onLabelChanged(), which update rows, indexes and signals. A page without a
 * button is tracked apart as the off-bar label. Page URLs live in a registry shared by all models,
 * and back presses go to the nearest stack that can pop.
 */
#include "shell/HomeShellModel.h"

#include "common/EnumInfo.h"
#include "components/IconGlyphs.h"
#include "shell/ShellContext.h"
#include "store/ProviderContainer.h"
#include "store/view/ViewSelectors.h"

#include <QHash>

#include <algorithm>
#include <QQuickItem>

#include <cmath>

namespace vantorel {

namespace {

// Built on first use, so page sources can be registered before a model exists.
QHash<PageLabel, QUrl>& pageSources()
{
    static QHash<PageLabel, QUrl> sources;
    return sources;
}

// The type is tested by class name. Depth 1 is the root page alone, which leaves nothing to go
// back to.
bool isNavigatorThatCanGoBack(QObject* object)
{
    return object->inherits("QQuickStackView") && object->property("depth").toInt() > 1;
}

QObject* findInside(QQuickItem* item)
{
    // Depth first, children before the item itself: the innermost navigator answers.
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QObject* found = findInside(child))
            return found;
    }
    return isNavigatorThatCanGoBack(item) ? item : nullptr;
}

} // namespace

// Searches the item and its descendants before its ancestors: with a stack of depth 2 nested in
// one of depth 3, the inner one is popped first. Null when no stack can go back.
QObject* nearestNavigatorThatCanGoBack(QQuickItem* item)
{
    if (!item)
        return nullptr;
    if (QObject* inside = findInside(item))
        return inside;
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (isNavigatorThatCanGoBack(up))
            return up;
    }
    return nullptr;
}

HomeShellModel::HomeShellModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

HomeShellModel::~HomeShellModel() = default;

int HomeShellModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows themselves have no children.
    return parent.isValid() ? 0 : count();
}

QVariant HomeShellModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const NavigationItem& item = m_items.at(index.row());
    switch (role) {
    case LabelRole:
        return enumValueName(item.label);
    case IconRole:
        // The tools item, should it be shown, stands for "more".
        return iconGlyph(item.label == PageLabel::tools ? QStringLiteral("more_horiz") : item.icon);
    case CaptionKeyRole:
        return item.label == PageLabel::tools ? QStringLiteral("more") : enumValueName(item.label);
    case KeepRole:
        return item.keep;
    case PageSourceRole:
        return pageSource(item.label);
    case OutlinedRole:
        return item.label == PageLabel::tools;
    default:
        return {};
    }
}

QHash<int, QByteArray> HomeShellModel::roleNames() const
{
    return { { LabelRole, "label" }, { IconRole, "icon" }, { CaptionKeyRole, "captionKey" }, { KeepRole, "keep" },
        { PageSourceRole, "pageSource" }, { OutlinedRole, "outlined" } };
}

void HomeShellModel::setContext(ShellContext* context)
{
    if (m_context == context)
        return;
    // Subscriptions to the old context are dropped before the pointer changes. With a null context
    // the rows and state stay as last applied.
    m_subscriptions.clear();
    m_context = context;
    if (m_context) {
        auto& views = m_context->views();
        auto& c = m_context->container();
        m_subscriptions.push_back(views.navigationStateProvider.listen(
            [this](const NavigationState&, const NavigationState& next) { applyState(next); }));
        m_subscriptions.push_back(c.currentPageLabelProvider.listen(
            [this](PageLabel previous, PageLabel next) { onLabelChanged(previous, next); }));
        m_subscriptions.push_back(c.appSettingProvider.listen([this](const auto&, const AppSettingProps& next) {
            if (next.isAnimateToPage == m_animate)
                return;
            m_animate = next.isAnimateToPage;
            Q_EMIT animateToPageChanged();
        }));
        m_animate = c.appSettingProvider.value().isAnimateToPage;
        // Starts from the present state instead of waiting for the next change.
        applyState(views.navigationStateProvider.value());
    }
    Q_EMIT contextChanged();
}

// Gives -1 when the current label has no button, which callers use as the test for an off-bar
// page.
int HomeShellModel::currentPageIndex() const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items.at(i).label == m_state.pageLabel)
            return i;
    }
    return -1;
}

QString HomeShellModel::currentLabel() const
{
    return enumValueName(m_state.pageLabel);
}

void HomeShellModel::switchToPage(int index)
{
    if (!m_context || index < 0 || index >= count())
        return;
    m_context->container().currentPageLabelProvider.set(m_items.at(index).label);
}

void HomeShellModel::switchToLabel(const QString& label)
{
    if (!m_context)
        return;
    // A name that is no PageLabel is ignored.
    if (const auto parsed = enumFromName<PageLabel>(label))
        m_context->container().currentPageLabelProvider.set(*parsed);
}

void HomeShellModel::showPageWithoutButton(const QString& label)
{
    const auto parsed = enumFromName<PageLabel>(label);
    if (!m_context || !parsed)
        return;
    m_context->container().currentPageLabelProvider.set(*parsed);
    // The index is looked up in m_state, so this test counts on the new label having gone through
    // applyState() during the set above.
    if (currentPageIndex() < 0)
        setOffBar(*parsed);
}

void HomeShellModel::setOffBar(std::optional<PageLabel> label)
{
    if (label == m_offBar)
        return;
    m_offBar = label;
    Q_EMIT offBarChanged();
}

void HomeShellModel::updateShownIndex()
{
    // A label without a button leaves the view where it is; a page that left
    // the bar leaves it on the nearest one that is still there.
    const int page = currentPageIndex();
    // With the last of four rows shown and one removed, clamp(3, 0, 2) gives 2. The inner max
    // keeps the upper bound at 0 for an empty list, as clamp needs bounds in order.
    const int next = page >= 0 ? page : std::clamp(m_shownIndex, 0, std::max(0, count() - 1));
    if (next == m_shownIndex)
        return;
    m_shownIndex = next;
    Q_EMIT shownIndexChanged();
}

QString HomeShellModel::offBarLabel() const
{
    return m_offBar ? enumValueName(*m_offBar) : QString();
}

QUrl HomeShellModel::offBarSource() const
{
    return m_offBar ? pageSource(*m_offBar) : QUrl();
}

bool HomeShellModel::needsJump(double position) const
{
    // The tolerance absorbs rounding in a fractional view position: at index 2, 2.0004 needs no
    // jump and 2.5 does.
    return std::abs(position - m_shownIndex) > 0.001;
}

// The returned navigator is left for the caller to pop. Null means there was nothing to go back
// to, and the window close has been passed to the context if one is set.
QObject* HomeShellModel::handleShellBack(QQuickItem* currentPage, QQuickItem* shell)
{
    if (QObject* navigator = nearestNavigatorThatCanGoBack(currentPage ? currentPage : shell))
        return navigator;
    if (m_context)
        m_context->handleWindowClose();
    return nullptr;
}

// An empty URL removes the entry, so pageSource() falls back to the placeholder page. No
// dataChanged follows, so set sources before a view reads them.
void HomeShellModel::setPageSource(PageLabel label, const QUrl& source)
{
    if (source.isEmpty())
        pageSources().remove(label);
    else
        pageSources().insert(label, source);
}

QUrl HomeShellModel::pageSource(PageLabel label)
{
    return pageSources().value(label, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Shell/PagePlace.qml")));
}

void HomeShellModel::applyState(const NavigationState& state)
{
    // Taken before any change, because the signals below are sent only for values that differ.
    const int oldIndex = currentIndex();
    const int oldPage = currentPageIndex();
    const bool oldMobile = mobile();
    const int oldCount = count();
    const QList<NavigationItem> next = state.navigationItems;
    // Both lists follow the table's order: removing what left, then inserting
    // what came keeps every other row (and its page) in place.
    const auto hasLabel = [](const QList<NavigationItem>& list, PageLabel label) {
        return std::any_of(list.begin(), list.end(), [label](const NavigationItem& i) { return i.label == label; });
    };
    // Runs backwards so that a removal does not shift the rows still to be visited.
    for (int row = count() - 1; row >= 0; --row) {
        if (!hasLabel(next, m_items.at(row).label)) {
            beginRemoveRows({}, row, row);
            m_items.removeAt(row);
            endRemoveRows();
        }
    }
    // From A, B, C to A, D, C: B is already gone, A matches, D is inserted at row 1 and C then
    // matches at row 2. This relies on the shared order and on each label occurring once.
    for (int row = 0; row < next.size(); ++row) {
        if (row < count() && m_items.at(row).label == next.at(row).label) {
            if (!(m_items.at(row) == next.at(row))) {
                m_items[row] = next.at(row);
                Q_EMIT dataChanged(index(row), index(row));
            }
            continue;
        }
        beginInsertRows({}, row, row);
        m_items.insert(row, next.at(row));
        endInsertRows();
    }
    // Stored before the signals below, so their handlers read the new rows and the new state
    // together.
    m_state = state;
    if (oldCount != count())
        Q_EMIT countChanged();
    // The index can move while the label stays: removing row 0 takes a current page from 2 to 1.
    if (oldIndex != currentIndex() || oldPage != currentPageIndex())
        Q_EMIT currentIndexChanged();
    if (oldMobile != mobile())
        Q_EMIT mobileChanged();
    if (m_offBar && m_offBar != m_state.pageLabel)
        setOffBar(std::nullopt);
    updateShownIndex();
}

// Asks the view to move only when the new label has a row; otherwise no request goes out. An
// off-bar page ends as soon as another label is chosen.
void HomeShellModel::onLabelChanged(PageLabel previous, PageLabel next)
{
    if (previous == next)
        return;
    if (m_offBar && m_offBar != next)
        setOffBar(std::nullopt);
    for (int i = 0; i < count(); ++i) {
        if (m_items.at(i).label == next) {
            Q_EMIT pageRequested(i, false);
            return;
        }
    }
}

} // namespace vantorel
