/*
 * Keeps the interface state of one page scaffold and reports changes by signals, while descendants
 * find it through the attached object. Search mode is held in m_appBar: no searchState means no
 * search, a state without a query means search is offered, and a query, even an empty one, means
 * it is active. The typed text is kept apart in m_searchText and passed to the page through
 * onSearch. Changes to m_appBar go through setAppBar, which emits appBarChanged.
 */
#include "components/ScaffoldState.h"

#include <QPointer>
#include <QQuickItem>
#include <QTimer>

namespace vantorel {

ScaffoldAttached::ScaffoldAttached(QObject* attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
}

// Only a successful lookup is remembered: an object asked before it is placed under a scaffold
// searches again next time. This also keeps the signal from being connected twice.
ScaffoldState* ScaffoldAttached::state() const
{
    if (!m_resolved) {
        m_state = ScaffoldState::nearest(m_attachee);
        m_resolved = m_state != nullptr;
        if (m_state)
            connect(m_state.data(), &ScaffoldState::fabVisibleChanged, this, &ScaffoldAttached::fabVisibleChanged);
    }
    return m_state;
}

bool ScaffoldAttached::fabVisible() const
{
    ScaffoldState* s = state();
    return s ? s->fabVisible() : true;
}

void ScaffoldAttached::addKeyword(const QString& text)
{
    if (ScaffoldState* s = state())
        s->addKeyword(text);
}

ScaffoldState::ScaffoldState(QObject* parent)
    : QObject(parent)
{
}

ScaffoldState* ScaffoldState::nearest(QObject* context)
{
    for (QObject* object = context; object;) {
        if (auto* state = qobject_cast<ScaffoldState*>(object))
            return state;
        // Direct children only, so a state nested deeper in another branch is not mistaken for
        // this level's own.
        if (auto* state = object->findChild<ScaffoldState*>(QString(), Qt::FindDirectChildrenOnly))
            return state;
        auto* item = qobject_cast<QQuickItem*>(object);
        object = item && item->parentItem() ? static_cast<QObject*>(item->parentItem()) : object->parent();
    }
    return nullptr;
}

void ScaffoldState::setAppBar(std::optional<AppBarSearchState> searchState)
{
    // Starts from a fresh AppBarState, so any field other than searchState returns to its default.
    AppBarState next;
    next.searchState = std::move(searchState);
    m_appBar = std::move(next);
    Q_EMIT appBarChanged();
}

void ScaffoldState::setSearchable(bool searchable)
{
    if (searchable == m_searchable)
        return;
    if (!searchable) {
        setSearchState(std::nullopt);
        return;
    }
    // The callback can be copied out with the search state and outlive this object, hence the
    // guarded pointer.
    QPointer<ScaffoldState> self(this);
    setSearchState(AppBarSearchState {
        [self](const QString& query) {
            if (self)
                Q_EMIT self->search(query);
        },
        true, std::nullopt });
}

void ScaffoldState::setSearchState(std::optional<AppBarSearchState> state)
{
    // Set before setAppBar, because searchable and showSearchButton are reread on appBarChanged.
    m_searchable = state.has_value();
    if (state)
        state->autoAddSearch = true;
    setAppBar(std::move(state));
}

void ScaffoldState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void ScaffoldState::updateAppBarSearchState(
    const std::function<SearchUpdate(const std::optional<AppBarSearchState>&)>& updater)
{
    SearchUpdate next = updater(m_appBar.searchState);
    // Keep reassigns the current state, so appBarChanged is emitted even then.
    if (std::holds_alternative<Keep>(next))
        setAppBar(m_appBar.searchState);
    else
        setAppBar(std::get<std::optional<AppBarSearchState>>(std::move(next)));
}

std::optional<AppBarSearchState> ScaffoldState::withQuery(std::optional<QString> query) const
{
    if (!m_appBar.searchState)
        return std::nullopt;
    return AppBarSearchState { m_appBar.searchState->onSearch, true, std::move(query) };
}

void ScaffoldState::openSearch()
{
    if (!showSearchButton() || isAppBarSearchActive())
        return;
    updateAppBarSearchState([this](const auto&) -> SearchUpdate { return withQuery(QString()); });
}

void ScaffoldState::reportSearch(const QString& text)
{
    if (m_appBar.searchState && m_appBar.searchState->onSearch)
        m_appBar.searchState->onSearch(text);
}

void ScaffoldState::clearAppBarSearchQuery()
{
    // An already empty field emits no signal, yet the page is still told of the empty query below.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
    }
    reportSearch(QString());
}

void ScaffoldState::closeAppBarSearch()
{
    if (!isAppBarSearchActive())
        return;
    clearAppBarSearchQuery();
    updateAppBarSearchState([this](const auto&) -> SearchUpdate { return withQuery(std::nullopt); });
}

void ScaffoldState::pressClose()
{
    if (!isAppBarSearchActive())
        return;
    // With "abc" in the field the first press empties it and the second leaves search mode.
    if (!m_searchText.isEmpty()) {
        clearAppBarSearchQuery();
        return;
    }
    updateAppBarSearchState([this](const auto&) -> SearchUpdate { return withQuery(std::nullopt); });
}

void ScaffoldState::editSearch(const QString& text)
{
    if (!isAppBarSearchActive())
        return;
    // Unchanged text emits no signal but is still reported to the page.
    if (text != m_searchText) {
        m_searchText = text;
        Q_EMIT searchTextChanged();
    }
    reportSearch(text);
}

bool ScaffoldState::handlePop()
{
    if (!isAppBarSearchActive())
        return true;
    closeAppBarSearch();
    return false;
}

void ScaffoldState::addKeyword(const QString& text)
{
    if (m_keywords.contains(text))
        return;
    m_keywords.append(text);
    Q_EMIT keywordsChanged();
    keywordRowBuilt();
}

void ScaffoldState::removeKeyword(const QString& text)
{
    if (m_keywords.removeAll(text) == 0)
        return;
    Q_EMIT keywordsChanged();
    keywordRowBuilt();
}

void ScaffoldState::scrolled(double towardsEnd)
{
    if (towardsEnd == 0)
        return;
    const bool visible = towardsEnd < 0;
    if (visible == m_fabVisible)
        return;
    m_fabVisible = visible;
    Q_EMIT fabVisibleChanged();
}

void ScaffoldState::scrollPositionChanged(double offset)
{
    // The first offset only sets the baseline. Offsets 100, 140, 130 give steps 0, 40 and -10: no
    // change, hide, show.
    const double previous = m_lastOffset.value_or(offset);
    m_lastOffset = offset;
    scrolled(offset - previous);
}

void ScaffoldState::keywordRowBuilt()
{
    // One report per frame, with the list as it stands then.
    if (m_reportPending)
        return;
    m_reportPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before emitting, so a listener that changes the keywords can schedule another
        // report.
        m_reportPending = false;
        Q_EMIT keywordsUpdated(m_keywords);
    });
}

} // namespace vantorel
