/*
 * Turns the container's state into what the proxies page binds to, and the user's actions into
 * changes of that state. attach() subscribes to the providers: a change of groups, mode, query,
 * style or folds runs refresh(), which filters the groups, lays out the list and fills the cards,
 * while a new selection or delay redoes the cards alone. Folds, selections and searches are
 * written to the container and come back through these subscriptions. Group indices refer to
 * m_shown, which the layout and the card models follow in order, so an index holds only until the
 * next refresh().
 */
#include "pages/main/proxies/ProxiesViewModel.h"

#include "common/Debouncer.h"
#include "common/Detached.h"
#include "common/EnumInfo.h"
#include "components/Sheets.h"
#include "l10n/AppLocalizations.h"
#include "pages/main/proxies/ProxiesListModel.h"
#include "pages/main/proxies/ProxyCardsModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/selectors/GroupSelection.h"
#include "store/state/Announce.h"

#include <QPointer>
#include <QTimer>

namespace vantorel {

namespace {

// One map for the whole process, so a position outlives the view model that stored it. Entries are
// overwritten but not removed.
QHash<QString, double>& storedPositions()
{
    static QHash<QString, double> positions;
    return positions;
}

} // namespace

// The list model exists from the start and is never replaced, which lets its property be CONSTANT
// and be bound before attach().
ProxiesViewModel::ProxiesViewModel(QObject* parent)
    : QObject(parent)
    , m_listModel(new ProxiesListModel(this))
{
}

ProxiesViewModel::~ProxiesViewModel() = default;

void ProxiesViewModel::componentComplete()
{
    // Services attached by hand before completion are kept.
    const ProxiesPageServices* services = proxiesPageServices(this);
    if (!m_container && services && services->controller)
        attach(*services);
}

// Needs a non-null controller, which componentComplete() checks before calling. The services are
// copied, but the container is only pointed to and must outlive its use here.
void ProxiesViewModel::attach(const ProxiesPageServices& services)
{
    m_services = services;
    m_container = &services.controller->container();
    m_tester = std::make_unique<DelayTester>(*m_container, services.testDelay);
    // Drops the subscriptions of an earlier attach(), so that a change is not handled once per
    // attachment.
    m_subscriptions.clear();
    ProviderContainer& c = *m_container;
    const auto again = [this](const auto&, const auto&) { refresh(); };
    m_subscriptions.push_back(c.groupsProvider.listen(again));
    // Of this configuration only the mode decides which groups are shown, so other edits do not
    // rebuild the page.
    m_subscriptions.push_back(c.patchClashConfigProvider.listen(
        [this](const ClashConfig& prev, const ClashConfig& next) {
            if (prev.mode != next.mode)
                refresh();
        }));
    m_subscriptions.push_back(c.queryProvider(QueryTag::proxies).listen([this](const QString&, const QString&) {
        Q_EMIT queryChanged();
        refresh();
    }));
    // The style holds the columns' layout and the card type, so the numbers QML reads change along
    // with the chips' flags, and the row and header offsets must be computed again.
    m_subscriptions.push_back(c.proxiesStyleSettingProvider.listen(
        [this](const ProxiesStyleProps&, const ProxiesStyleProps&) {
            Q_EMIT styleChanged();
            Q_EMIT layoutChanged();
            refresh();
        }));
    m_subscriptions.push_back(c.unfoldSetProvider.listen(again));
    // The profile changes for many reasons; only a different current group name is announced. No
    // profile and no stored group both count as nullopt.
    m_subscriptions.push_back(announceFields(c.currentProfileProvider, this,
        onField([](const std::optional<Profile>& p) { return p ? p->currentGroupName : std::nullopt; },
            &ProxiesViewModel::currentGroupChanged)));
    m_subscriptions.push_back(
        c.selectedMapProvider.listen([this](const SelectedMap&, const SelectedMap&) { refreshCards(); }));
    // Delays go through scheduleCards(), unlike selections, which redo the cards at once.
    m_subscriptions.push_back(c.delayDataSourceProvider.listen([this](const DelayMap&, const DelayMap&) { scheduleCards(); }));
    m_subscriptions.push_back(announce(c.providersProvider, this, &ProxiesViewModel::providersChanged));
    m_subscriptions.push_back(announce(c.loadingProvider(LoadingTag::proxies), this, &ProxiesViewModel::loadingChanged));
    m_subscriptions.push_back(announce(c.currentPageLabelProvider, this, &ProxiesViewModel::onPageChanged));
    m_subscriptions.push_back(announce(c.isMobileViewProvider, this, &ProxiesViewModel::mobileChanged));
    // Until now the getters gave their defaults, so the models are filled first and then the
    // properties are announced, whether or not their values differ.
    refresh();
    Q_EMIT styleChanged();
    Q_EMIT layoutChanged();
    Q_EMIT providersChanged();
    Q_EMIT currentGroupChanged();
    Q_EMIT loadingChanged();
    Q_EMIT onPageChanged();
    Q_EMIT mobileChanged();
}

bool ProxiesViewModel::isList() const
{
    return m_container && m_container->proxiesStyleSettingProvider.value().type == ProxiesType::list;
}

// Given to QML as the enum's number, 0 while detached.
int ProxiesViewModel::cardType() const
{
    return m_container ? int(m_container->proxiesStyleSettingProvider.value().cardType) : 0;
}

int ProxiesViewModel::iconStyle() const
{
    return m_container ? int(m_container->proxiesStyleSettingProvider.value().iconStyle) : 0;
}

int ProxiesViewModel::columns() const
{
    // While detached the standard layout applies, so columns() has an answer before the first
    // attach().
    const ProxiesLayout layout
        = m_container ? m_container->proxiesStyleSettingProvider.value().layout : ProxiesLayout::standard;
    return int(proxiesColumns(m_contentWidth, layout));
}

double ProxiesViewModel::cardHeight() const
{
    const ProxyCardType type
        = m_container ? m_container->proxiesStyleSettingProvider.value().cardType : ProxyCardType::expand;
    return proxies::cardHeight(type, m_heights);
}

double ProxiesViewModel::headerHeight() const
{
    return proxies::groupHeaderHeight(m_heights);
}

void ProxiesViewModel::setContentWidth(double width)
{
    if (width == m_contentWidth)
        return;
    // Must be taken before m_contentWidth changes, as columns() reads it.
    const int before = columns();
    m_contentWidth = width;
    Q_EMIT layoutChanged();
    // The width reaches the list layout only through the column count. Resizing between two widths
    // that both give three columns announces the new width but rebuilds nothing.
    if (columns() != before)
        refresh();
}

void ProxiesViewModel::setTextHeights(double titleMedium, double bodyMedium, double bodySmall, double labelSmall)
{
    const proxies::TextHeights next {titleMedium, bodyMedium, bodySmall, labelSmall};
    // QML may report the same heights again; equal values stop here instead of rebuilding each
    // card.
    if (next.titleMedium == m_heights.titleMedium && next.bodyMedium == m_heights.bodyMedium
        && next.bodySmall == m_heights.bodySmall && next.labelSmall == m_heights.labelSmall)
        return;
    m_heights = next;
    Q_EMIT layoutChanged();
    // Header and card heights are derived from these, so the list's offsets are out of date until
    // the rebuild.
    refresh();
}

QString ProxiesViewModel::query() const
{
    return m_container ? m_container->queryProvider(QueryTag::proxies).value() : QString();
}

void ProxiesViewModel::setQuery(const QString& query)
{
    if (m_container)
        m_container->queryProvider(QueryTag::proxies).set(query);
}

// In the order of m_shown, so a position in this list is also a valid argument for cardsModel().
QStringList ProxiesViewModel::groupNames() const
{
    QStringList names;
    names.reserve(m_shown.size());
    for (const Group& group : m_shown)
        names.append(group.name);
    return names;
}

QString ProxiesViewModel::currentGroupName() const
{
    if (!m_container)
        return {};
    const auto& profile = m_container->currentProfileProvider.value();
    // Two levels can be missing, the profile or its stored group; both give an empty name.
    return profile ? profile->currentGroupName.value_or(QString()) : QString();
}

int ProxiesViewModel::currentIndex() const
{
    // A current group hidden by the search gives 0, the first tab. With no groups shown the result
    // is 0 as well, for which cardsModel() returns null.
    return std::max(0, indexOfShown(currentGroupName()));
}

bool ProxiesViewModel::hasProviders() const
{
    return m_container && !m_container->providersProvider.value().isEmpty();
}

// Guards m_sticky, whose index may come from an older, longer list: index 5 with three groups left
// gives 0, and -1 means no sticky header.
int ProxiesViewModel::stickyIndex() const
{
    if (m_sticky.currentIndex < 0 || m_shown.isEmpty())
        return -1;
    // Past the last group (a shorter list after a search) falls back to the first.
    return m_sticky.currentIndex >= m_shown.size() ? 0 : int(m_sticky.currentIndex);
}

QVariantMap ProxiesViewModel::stickyHeader() const
{
    const int index = stickyIndex();
    return index < 0 ? QVariantMap() : headerOf(index);
}

QStringList ProxiesViewModel::testingGroups() const
{
    // These are the flags built in delayTestGroup(), group name and header key joined by a
    // newline, not bare group names. The set gives them no fixed order.
    return QStringList(m_testing.cbegin(), m_testing.cend());
}

bool ProxiesViewModel::loading() const
{
    return m_container && m_container->loadingProvider(LoadingTag::proxies).value();
}

bool ProxiesViewModel::onPage() const
{
    return m_container && m_container->currentPageLabelProvider.value() == PageLabel::proxies;
}

bool ProxiesViewModel::mobile() const
{
    return m_container && m_container->isMobileViewProvider.value();
}

// Finds the first shown group of that name, or -1 when the mode or the search leaves it out.
int ProxiesViewModel::indexOfShown(const QString& name) const
{
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown.at(i).name == name)
            return i;
    return -1;
}

// Needs an attached container and an index inside m_shown; callers ensure both.
QVariantMap ProxiesViewModel::headerOf(int index) const
{
    const Group& group = m_shown.at(index);
    // The selection is looked up in the unfiltered groups, not in m_shown, so a search does not
    // take part in it.
    const auto selected = proxies::displayedSelection(
        group.name, m_container->groupsProvider.value(), m_container->selectedMapProvider.value());
    return {
        {QStringLiteral("name"), group.name},
        {QStringLiteral("type"), enumValueName(group.type)},
        {QStringLiteral("selected"), selected.value_or(QString())},
        {QStringLiteral("icon"), group.icon},
        {QStringLiteral("unfolded"), m_container->unfoldSetProvider.value().contains(group.name)},
        {QStringLiteral("index"), index},
    };
}

// Needs an attached container. Like headerOf(), it passes the unfiltered groups along with the
// group being drawn.
proxies::ProxyCardInfo ProxiesViewModel::cardOf(const Group& group, const Proxy& proxy) const
{
    return proxies::cardInfoOf(group, proxy, m_container->groupsProvider.value(),
        m_container->selectedMapProvider.value(), m_container->delayDataSourceProvider.value(),
        m_container->appSettingProvider.value().testUrl, QStringLiteral("Timeout"));
}

void ProxiesViewModel::refresh()
{
    if (!m_container)
        return;
    ProviderContainer& c = *m_container;
    // The mode picks the groups first, then the query narrows them; the result replaces m_shown.
    const GroupsState display = currentGroupsFor(c.patchClashConfigProvider.value().mode, c.groupsProvider.value());
    const GroupsState shown = filterGroups(display, c.queryProvider(QueryTag::proxies).value());
    // Compared with the old m_shown, so it has to run before the assignment below. Names are
    // compared by position: going from A, B to B, A counts as changed, since the tabs' indices
    // move.
    const bool namesChanged = [&] {
        if (shown.value.size() != m_shown.size())
            return true;
        for (qsizetype i = 0; i < shown.value.size(); ++i)
            if (shown.value.at(i).name != m_shown.at(i).name)
                return true;
        return false;
    }();
    m_shown = shown.value;
    QSet<QString> unfolded;
    for (const QString& name : c.unfoldSetProvider.value())
        unfolded.insert(name);
    // Built from the new m_shown, as the items carry indices into it.
    m_layout = proxies::buildListLayout(m_shown, unfolded, columns(), headerHeight(), cardHeight());
    // Models are added but not deleted, so one that QML still holds stays valid while this object
    // lives. Going from five groups to three keeps all five models.
    while (m_cardModels.size() < m_shown.size())
        m_cardModels.append(new ProxyCardsModel(this));
    // Runs before groupsChanged, so that whoever reacts to the signal finds the models already
    // filled.
    refreshCards();
    Q_EMIT groupsChanged();
    // New tabs start on the current group, or the first one when it is not
    // shown; only the user's tap, swipe or choice stores a group, so a search
    // that hides the current one leaves it the profile's current group.
    if (namesChanged)
        Q_EMIT currentGroupChanged();
    // The header offsets may have moved without any scrolling, so the sticky header is worked out
    // again for the last known position.
    updateStickyHeader(m_lastPixels);
}

void ProxiesViewModel::scheduleCards()
{
    if (m_cardsPending)
        return;
    // The first delay of a turn arms the timer and later ones return above: ten results in one
    // turn make the cards once.
    m_cardsPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct refreshCards() in the meantime has cleared the flag, and then there is nothing
        // left to do. With this as its context, the timer does not fire after the view model is
        // gone.
        if (m_cardsPending)
            refreshCards();
    });
}

// Rebuilds the tab grids first and the list second, as the list rows copy their cards from the
// grids. m_layout must belong to the current m_shown, which refresh() sees to.
void ProxiesViewModel::refreshCards()
{
    // Cleared before the work, so a delay that arrives later arms a new timer.
    m_cardsPending = false;
    if (!m_container)
        return;
    // Tab grids.
    for (int g = 0; g < m_shown.size(); ++g) {
        QList<proxies::ProxyCardInfo> cards;
        cards.reserve(m_shown.at(g).all.size());
        for (const Proxy& proxy : m_shown.at(g).all)
            cards.append(cardOf(m_shown.at(g), proxy));
        m_cardModels.at(g)->setCards(std::move(cards));
    }
    // Models beyond the shown groups are emptied, so no cards of an earlier group remain in them.
    for (qsizetype g = m_shown.size(); g < m_cardModels.size(); ++g)
        m_cardModels.at(g)->setCards({});
    // List items, their cards taken from the grids just computed.
    QList<ProxiesListModel::Entry> entries;
    entries.reserve(m_layout.items.size());
    // Each item names its group by index and yields a header, one row of cards or a spacer.
    for (qsizetype i = 0; i < m_layout.items.size(); ++i) {
        const proxies::ListItem& item = m_layout.items.at(i);
        ProxiesListModel::Entry entry;
        entry.item = item;
        const QString& groupName = m_shown.at(item.group).name;
        switch (item.kind) {
        case proxies::ListItem::Kind::header:
            // Keys are made of the group name and the place, not of selection or delay, so the
            // same header or row keeps its key when only its contents change.
            entry.key = groupName + u"#header";
            entry.header = headerOf(item.group);
            break;
        case proxies::ListItem::Kind::row: {
            const auto& cards = m_cardModels.at(item.group)->cards();
            // A row covers count cards from first on: first 4 with count 2 takes cards 4 and 5.
            for (int k = item.first; k < item.first + item.count; ++k) {
                QVariantMap card = cards.at(k).toVariant();
                card.insert(QStringLiteral("key"), QString(groupName + u'.' + cards.at(k).name));
                card.insert(QStringLiteral("groupName"), groupName);
                entry.cards.append(card);
            }
            // Named after its first card's index, so rows of one group differ, and a new column
            // count gives other row keys.
            entry.key = groupName + u"#row" + QString::number(item.first);
            break;
        }
        case proxies::ListItem::Kind::spacer:
            // Uses the position in the whole list, which keeps several spacers of one group apart.
            entry.key = groupName + u"#spacer" + QString::number(i);
            break;
        }
        entries.append(std::move(entry));
    }
    m_listModel->setEntries(std::move(entries));
    // The sticky header shows the selection and the fold state, which may have changed even though
    // its index and offset have not.
    Q_EMIT stickyChanged();
}

ProxyCardsModel* ProxiesViewModel::cardsModel(int groupIndex)
{
    if (m_cardsPending)
        refreshCards();
    if (groupIndex < 0 || groupIndex >= m_shown.size())
        return nullptr;
    // The model is a child of this object, so QML does not take ownership of it.
    return m_cardModels.at(groupIndex);
}

// Stores the name without checking that it is shown; chooseGroup() adds that check. Writing the
// current name again is skipped.
void ProxiesViewModel::setCurrentGroup(const QString& name)
{
    if (!m_container || name == currentGroupName())
        return;
    setCurrentGroupNameIn(*m_container, name);
}

bool ProxiesViewModel::chooseGroup(const QString& name)
{
    if (indexOfShown(name) < 0)
        return false;
    setCurrentGroup(name);
    return true;
}

// Stores the choice at once, so the page can show it, and tells the core later through the
// debouncer.
void ProxiesViewModel::selectProxy(const QString& groupName, const QString& proxyName)
{
    if (!m_container)
        return;
    const QList<Group>& groups = m_container->groupsProvider.value();
    // Searches the unfiltered groups, so the tap is handled whatever the search shows.
    const auto group = std::find_if(groups.cbegin(), groups.cend(), [&](const Group& g) { return g.name == groupName; });
    if (group == groups.cend())
        return;
    // No proxy can be picked in these two group types: the user gets a tip, if a message function
    // is set, and nothing is stored.
    if (group->type == GroupType::LoadBalance || group->type == GroupType::Relay) {
        if (m_services.showMessage)
            m_services.showMessage(l10n::AppLocalizations::current().notSelectedTip());
        return;
    }
    const SelectedMap& selected = m_container->selectedMapProvider.value();
    const QString* pick = selected.find(groupName);
    QString target = proxyName;
    // In a group that chooses by itself, a tap on the proxy already picked takes the pick back.
    // With "A" stored, tapping "A" gives an empty target and tapping "B" gives "B"; in other
    // groups a second tap keeps "A".
    if (isUrlTestOrFallback(group->type) && pick && *pick == proxyName)
        target.clear();
    updateSelectedProxyIn(*m_container, groupName, target);
    // Without a function to reach the core, the choice is stored and nothing else happens.
    if (!m_services.changeProxy)
        return;
    // Copied so that the delayed call does not use this object, which may be destroyed before the
    // debounce time is over.
    const ProxiesPageServices services = m_services;
    AppController* controller = m_services.controller;
    Debouncer& debouncer = m_services.debouncer ? *m_services.debouncer : Debouncer::instance();
    debouncer.debounce(
        FunctionTag::changeProxy,
        [services, controller, groupName, target] {
            // Detached: runs to its end even when the page has closed.
            auto changing = [](ProxiesPageServices s, AppController* c, QString g, QString t) -> QCoro::Task<void> {
                // The values are parameters, not captures, because parameters are kept in the
                // coroutine's frame, while captures would go with the lambda object at the first
                // suspension.
                auto change = s.changeProxy(g, t);
                co_await change;
                // The follow-up steps wait for the core's change to finish. The closeConnections
                // setting is read only now, so it is the one in force after the change.
                if (s.afterChange)
                    s.afterChange(c->container().appSettingProvider.value().closeConnections);
                c->triggerIpCheck();
                if (s.scheduleUpdateGroups)
                    s.scheduleUpdateGroups();
            }(services, controller, groupName, target);
            runDetached(std::move(changing), QStringLiteral("change proxy"));
        },
        kChangeDebounce);
}

void ProxiesViewModel::testCard(const QString& groupName, const QString& proxyName)
{
    if (!m_tester)
        return;
    const int index = indexOfShown(groupName);
    // A group that is not shown gives no URL of its own; the proxy is still tested.
    const std::optional<QString> url = index >= 0 ? m_shown.at(index).testUrl : std::nullopt;
    m_tester->delayTestOneProxy(proxyName, url);
}

void ProxiesViewModel::testGroup(const QString& groupName, const QString& headerKey)
{
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle.
    delayTestGroup(groupName, headerKey);
}

QCoro::Task<void> ProxiesViewModel::delayTestGroup(QString groupName, QString headerKey)
{
    // The newline joins both parts into one key. A second call for the same pair returns at once
    // while the first is running.
    const QString flag = groupName + u'\n' + headerKey;
    const int index = indexOfShown(groupName);
    if (!m_tester || index < 0 || m_testing.contains(flag))
        co_return;
    m_testing.insert(flag);
    Q_EMIT testingChanged();
    // The view model may be destroyed during the wait below, so members are touched afterwards
    // only if this pointer is still set.
    QPointer<ProxiesViewModel> self(this);
    // The group as the core reports it: the header tests all its proxies.
    QList<Proxy> all;
    std::optional<QString> url;
    // Proxies and URL are copied out, as the provider may replace its groups while the test is
    // suspended.
    for (const Group& group : m_container->groupsProvider.value())
        if (group.name == groupName) {
            all = group.all;
            url = group.testUrl;
        }
    auto run = m_tester->delayTestProxies(all, url);
    co_await run;
    if (!self)
        co_return;
    m_testing.remove(flag);
    Q_EMIT testingChanged();
}

void ProxiesViewModel::testCurrentGroup()
{
    // The wrapper waits for the test and then sends the signal. It does so even when the test
    // returned at once for want of a group or tester, so the button is always released as long as
    // this object lives.
    [](QPointer<ProxiesViewModel> self, QCoro::Task<void> run) -> QCoro::Task<void> {
        co_await std::move(run);
        if (self)
            Q_EMIT self->currentGroupTestFinished();
    }(QPointer<ProxiesViewModel>(this), testCurrentGroupDelays());
}

QCoro::Task<void> ProxiesViewModel::testCurrentGroupDelays()
{
    const int index = indexOfShown(currentGroupName());
    // A hidden current group falls back to the first one, as in currentIndex(), but an empty list
    // gives -1 and no test.
    const int at = index >= 0 ? index : (m_shown.isEmpty() ? -1 : 0);
    if (!m_tester || at < 0)
        co_return;
    // A copy, since a refresh() during the test may replace m_shown.
    const Group group = m_shown.at(at);
    auto run = m_tester->delayTestProxies(group.all, group.testUrl);
    co_await run;
}

double ProxiesViewModel::toggleFold(const QString& groupName, double pixels, double viewport, double maxExtent)
{
    // The target is computed from the layout before the toggle. A group that is not shown keeps
    // the given position, though its fold state is still stored.
    const int index = indexOfShown(groupName);
    double target = pixels;
    if (index >= 0)
        target = proxies::foldScrollTarget(
            m_layout.headerOffsets.at(index), headerHeight(), pixels, viewport, maxExtent);
    if (m_container) {
        if (const auto& profile = m_container->currentProfileProvider.value()) {
            // The set is kept in the profile, so without a current profile nothing is toggled and
            // only the position is returned.
            m_container->updateProfile(profile->id, [groupName](const Profile& p) {
                Profile next = p;
                if (next.unfoldSet.contains(groupName))
                    next.unfoldSet.remove(groupName);
                else
                    next.unfoldSet.insert(groupName);
                return next;
            });
        }
    }
    // Remembered already here, so a refresh() that comes before the list reports its jump uses the
    // new position.
    m_lastPixels = target;
    return target;
}

void ProxiesViewModel::updateStickyHeader(double pixels)
{
    // Stored even when the header stays the same, as refresh() relies on the latest position.
    m_lastPixels = pixels;
    const ProxiesListHeaderSelectorState next
        = proxies::stickyHeaderState(m_layout.headerOffsets, pixels, headerHeight());
    // Scrolling calls this often; only a different index or offset is announced.
    if (next == m_sticky)
        return;
    m_sticky = next;
    Q_EMIT stickyChanged();
}

double ProxiesViewModel::locateInTab(double maxExtent) const
{
    // Unlike currentIndex(), a hidden current group gives -1 here instead of the first tab.
    const int index = indexOfShown(currentGroupName());
    if (index < 0 || !m_container)
        return -1;
    const Group& group = m_shown.at(index);
    const auto selected = proxies::displayedSelection(
        group.name, m_container->groupsProvider.value(), m_container->selectedMapProvider.value());
    // Stays -1 when nothing is selected or the selected proxy is not among the shown ones; the
    // layout functions receive that value as it is.
    int at = -1;
    for (int i = 0; selected && i < group.all.size(); ++i)
        if (group.all.at(i).name == *selected) {
            at = i;
            break;
        }
    return proxies::tabLocateTarget(proxies::locateRowOffset(at, columns(), cardHeight()), maxExtent);
}

double ProxiesViewModel::locateInList(const QString& groupName, double maxExtent) const
{
    const int index = indexOfShown(groupName);
    if (index < 0 || !m_container)
        return -1;
    const Group& group = m_shown.at(index);
    const auto selected = proxies::displayedSelection(
        group.name, m_container->groupsProvider.value(), m_container->selectedMapProvider.value());
    int at = -1;
    for (int i = 0; selected && i < group.all.size(); ++i)
        if (group.all.at(i).name == *selected) {
            at = i;
            break;
        }
    // The list also needs the group's header offset, as its cards lie below those of other groups,
    // while a tab grid holds one group only.
    return proxies::listLocateTarget(
        m_layout.headerOffsets.at(index), proxies::locateRowOffset(at, columns(), cardHeight()), maxExtent);
}

void ProxiesViewModel::showSheet(QQmlComponent* content)
{
    // Detached: the sheet stays until it closes, whatever happens to the page.
    runDetached(vantorel::showSheet(content), QStringLiteral("proxies sheet"));
}

void ProxiesViewModel::showResponsiveSheet(QQmlComponent* content)
{
    runDetached(openResponsiveSheet(content), QStringLiteral("proxies sheet"));
}

QString ProxiesViewModel::tabListKey(const QString& groupName) const
{
    // Profile 7 and group "A" give "7_proxiesTabList_A"; without a profile the key starts with
    // "null", so groups of the same name in two profiles keep separate positions.
    const auto id = m_container ? m_container->currentProfileIdProvider.value() : std::nullopt;
    const QString idText = id ? QString::number(*id) : QStringLiteral("null");
    return idText + u"_proxiesTabList_" + groupName;
}

double ProxiesViewModel::storedPosition(const QString& key) const
{
    // A key that was never stored gives 0, the top of the grid.
    return storedPositions().value(key, 0.0);
}

void ProxiesViewModel::storePosition(const QString& key, double position)
{
    storedPositions().insert(key, position);
}

} // namespace vantorel
