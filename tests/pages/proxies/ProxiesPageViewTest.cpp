// The proxies page's QML, offscreen, over the stand-in core: what it shows of
// the groups, cards and delays, and what taps, folds, search and a change of
// layout do to it and to the stored state.
#include "PageHarness.h"
#include "ProxiesCoreFixture.h"
#include "WaitFor.h"

#include "components/ComponentsModule.h"
#include "components/OverlayStack.h"
#include "components/ScaffoldState.h"
#include "components/Theme.h"
#include "l10n/AppLocalizations.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace vantorel::test {
namespace {

// Besides Big, Inner and Outer: an automatic group and one that cannot be chosen.
const QByteArray kMoreGroups = "  - {name: Auto, type: url-test, proxies: [n0, n1, n2]}\n"
                               "  - {name: Balance, type: load-balance, proxies: [n0, n1]}\n";

class ProxiesPageView : public ProxiesCoreTest {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        ProxiesCoreTest::SetUp();
        m_theme = new Theme(&m_engine);
        ThemeProps props = m_theme->themeProps();
        props.themeMode = ThemeMode::light;
        m_theme->setThemeProps(props);
        registerComponentsModule(m_engine, m_theme);
    }

    void TearDown() override
    {
        delete m_host;
        m_host = nullptr;
        ProxiesCoreTest::TearDown();
    }

    void setStyle(ProxiesType type)
    {
        m_container->proxiesStyleSettingProvider.updateState([type](const ProxiesStyleProps& p) {
            ProxiesStyleProps next = p;
            next.type = type;
            return next;
        });
    }

    // The page in a window of the given size, above it the app-wide overlay layer.
    void showPage(int count = 12, QSize size = {720, 720})
    {
        startCore(profileYaml(count, kMoreGroups));
        makeCurrentProfile();
        m_container->currentPageLabelProvider.set(PageLabel::proxies);
        installProxiesPageServices(m_engine, pageServices());
        QQmlComponent component(&m_engine);
        component.setData(R"(
import QtQuick
import Vantorel.Components
import Vantorel.Pages.Main
Item {
    ProxiesPage { id: page; objectName: "page"; anchors.fill: parent }
    OverlayLayer { objectName: "layer"; anchors.fill: parent; appWide: true; backdrop: page }
})",
            QUrl(QStringLiteral("qrc:/test/ProxiesHost.qml")));
        m_host = qobject_cast<QQuickItem*>(component.create());
        ASSERT_TRUE(m_host) << component.errorString().toStdString();
        m_host->setParentItem(m_window.contentItem());
        m_host->setSize(size);
        m_window.resize(size);
        m_window.show();
        m_page = item(QStringLiteral("page"));
        ASSERT_TRUE(m_page);
        m_model = m_page->property("page").value<ProxiesViewModel*>();
        ASSERT_TRUE(m_model);
        VT_WAIT_FOR(m_model->columns() >= 2 && item(QStringLiteral("proxiesBody")));
        ASSERT_TRUE(waitUntilSettled(item(QStringLiteral("proxiesBody"))));
    }

    // The first visible item of that name, depth first, in the window.
    QQuickItem* item(const QString& name, QQuickItem* from = nullptr) const
    {
        if (!from)
            from = m_window.contentItem();
        if (from->objectName() == name && from->isVisible())
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = item(name, child))
                return found;
        return nullptr;
    }

    QStringList texts(const QString& name, QQuickItem* from = nullptr) const
    {
        QStringList out;
        collect(name, from ? from : m_window.contentItem(), out);
        return out;
    }
    static void collect(const QString& name, QQuickItem* from, QStringList& out)
    {
        if (!from->isVisible())
            return;
        if (from->objectName() == name)
            out << from->property("text").toString();
        for (QQuickItem* child : from->childItems())
            collect(name, child, out);
    }

    // The names of the visible items whose name starts with prefix.
    QStringList namesStartingWith(const QString& prefix, QQuickItem* from = nullptr) const
    {
        QStringList out;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (!at->isVisible())
                return;
            if (at->objectName().startsWith(prefix))
                out << at->objectName().mid(prefix.size());
            for (QQuickItem* child : at->childItems())
                walk(child);
        };
        walk(from ? from : m_window.contentItem());
        return out;
    }

    void tap(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        // Rows and columns place their children when the frame is prepared.
        ASSERT_TRUE(waitUntilSettled(target));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // The tab body has slid to the current group's page.
    bool bodyOnCurrentGroup() const
    {
        QQuickItem* body = item(QStringLiteral("tabBody"));
        auto* current = body ? body->property("currentItem").value<QQuickItem*>() : nullptr;
        return current && qAbs(body->property("contentX").toDouble() - current->x()) < 0.5;
    }

    // The grid's scroll to its selection has ended, or never began.
    static bool locateAtRest(QQuickItem* grid)
    {
        const QObject* scroll = grid->findChild<QObject*>(QStringLiteral("locateAnimation"));
        return scroll && !scroll->property("running").toBool();
    }

    ScaffoldState* scaffold() const { return m_page->property("state").value<ScaffoldState*>(); }

    OverlayStack* overlays() const { return item(QStringLiteral("layer"))->property("stack").value<OverlayStack*>(); }

    void screenshot(const QString& name)
    {
        ASSERT_TRUE(waitUntilSettled(m_host));
        const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots";
        QDir().mkpath(dir);
        const QImage image = m_window.grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(dir + u'/' + name));
    }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    Theme* m_theme = nullptr;
    QQuickItem* m_host = nullptr;
    QQuickItem* m_page = nullptr;
    // The page's own view model (not the fixture's).
    ProxiesViewModel* m_model = nullptr;
};

TEST_F(ProxiesPageView, TabLayoutShowsTheGroupsAndTheCurrentGroupsCardsWithTheirDelays)
{
    showPage();
    EXPECT_EQ(namesStartingWith(QStringLiteral("tab:")),
        (QStringList {u"Big"_qs, u"Inner"_qs, u"Outer"_qs, u"Auto"_qs, u"Balance"_qs}));
    // No current group yet: the first tab's grid, each card with the bolt of "never tested".
    QQuickItem* grid = item(QStringLiteral("groupGrid:Big"));
    ASSERT_TRUE(grid);
    const QStringList cards = namesStartingWith(QStringLiteral("proxyCard:Big."), grid);
    ASSERT_GE(cards.size(), 4);
    EXPECT_EQ(cards.mid(0, 4), (QStringList {u"n0"_qs, u"n1"_qs, u"n2"_qs, u"n3"_qs}));
    EXPECT_EQ(namesStartingWith(QStringLiteral("delayBolt"), grid).size(), cards.size());

    // The floating button tests the current group: served proxies get a value, the others "Timeout".
    tap(item(QStringLiteral("delayTestButton")));
    VT_WAIT_FOR(namesStartingWith(QStringLiteral("delayBolt"), grid).isEmpty()
        && namesStartingWith(QStringLiteral("delaySpinner"), grid).isEmpty());
    QQuickItem* n0 = item(QStringLiteral("proxyCard:Big.n0"));
    QQuickItem* n1 = item(QStringLiteral("proxyCard:Big.n1"));
    ASSERT_TRUE(n0 && n1);
    ASSERT_EQ(texts(QStringLiteral("delayText"), n0).size(), 1);
    EXPECT_TRUE(texts(QStringLiteral("delayText"), n0).constFirst().endsWith(u" ms"));
    EXPECT_EQ(texts(QStringLiteral("delayText"), n1), QStringList {u"Timeout"_qs});
    screenshot(QStringLiteral("proxies-tab.png"));

    // Scrolling towards the end folds the button to its icon; it stays there.
    QQuickItem* button = item(QStringLiteral("delayTestButton"));
    QQuickItem* labelBox = item(QStringLiteral("fabLabelBox"), button);
    ASSERT_TRUE(button && labelBox);
    VT_WAIT_FOR(labelBox->width() > 8);
    scaffold()->scrollPositionChanged(0);
    scaffold()->scrollPositionChanged(40);
    ASSERT_FALSE(scaffold()->fabVisible());
    VT_WAIT_FOR(labelBox->width() == 0.0);
    EXPECT_TRUE(button->isVisible());
    scaffold()->scrollPositionChanged(10);
    VT_WAIT_FOR(labelBox->width() > 8);

    // One line for type and badge: the badge sits at the line's end.
    m_container->proxiesStyleSettingProvider.updateState([](const ProxiesStyleProps& p) {
        ProxiesStyleProps next = p;
        next.cardType = ProxyCardType::shrink;
        return next;
    });
    QQuickItem* card = nullptr;
    QQuickItem* badge = nullptr;
    // The badge moves up beside the type, at the line's end.
    VT_WAIT_FOR((card = item(QStringLiteral("proxyCard:Big.n0"))) && (badge = item(QStringLiteral("delayText"), card))
        && qAbs(badge->mapToItem(card, QPointF(badge->width(), 0)).x() - (card->width() - 12)) <= 1);
    ASSERT_TRUE(waitUntilSettled(card));
    screenshot(QStringLiteral("proxies-tab-shrink.png"));
}

TEST_F(ProxiesPageView, ATapSelectsTheProxyTellsTheCoreAndShowsIt)
{
    showPage();
    tap(item(QStringLiteral("tab:Inner")));
    VT_WAIT_FOR(m_model->currentGroupName() == u"Inner"_qs);
    VT_WAIT_FOR(bodyOnCurrentGroup());
    QQuickItem* n2 = item(QStringLiteral("proxyCard:Inner.n2"));
    ASSERT_TRUE(n2);
    EXPECT_FALSE(n2->property("isSelected").toBool());
    tap(n2);
    EXPECT_EQ(*m_container->selectedMapProvider.value().find(u"Inner"_qs), u"n2"_qs);
    VT_WAIT_FOR(item(QStringLiteral("proxyCard:Inner.n2"))->property("isSelected").toBool());
    EXPECT_FALSE(item(QStringLiteral("proxyCard:Inner.n1"))->property("isSelected").toBool());
    // The switch reaches the core after the debounce; the core now reports it.
    m_clock.advance(ProxiesViewModel::kChangeDebounce - std::chrono::milliseconds(1));
    EXPECT_TRUE(m_changes.isEmpty()) << "not before the debounce ends";
    m_clock.advance(std::chrono::milliseconds(1));
    VT_WAIT_FOR(!m_changes.isEmpty());
    EXPECT_EQ(m_changes.constLast(), (std::pair {u"Inner"_qs, u"n2"_qs}));
    VT_WAIT_FOR(m_groupReloads == 1);
    reloadGroups();
    for (const Group& group : m_container->groupsProvider.value()) {
        if (group.name == u"Inner"_qs) {
            EXPECT_EQ(group.now, u"n2"_qs);
        }
    }
}

// An automatic group pins the tapped proxy and unpins it on a second tap; a
// load-balance group stores nothing and says so.
TEST_F(ProxiesPageView, PinsInAnAutomaticGroupAndNoChoiceInALoadBalanceGroup)
{
    showPage();
    m_model->setCurrentGroup(u"Auto"_qs);
    VT_WAIT_FOR(bodyOnCurrentGroup() && item(QStringLiteral("proxyCard:Auto.n1")));
    QQuickItem* n1 = item(QStringLiteral("proxyCard:Auto.n1"));
    EXPECT_FALSE(item(QStringLiteral("pinMark"), n1));
    tap(n1);
    VT_WAIT_FOR(item(QStringLiteral("pinMark"), item(QStringLiteral("proxyCard:Auto.n1"))));
    EXPECT_EQ(*m_container->selectedMapProvider.value().find(u"Auto"_qs), u"n1"_qs);
    tap(item(QStringLiteral("proxyCard:Auto.n1")));
    VT_WAIT_FOR(!item(QStringLiteral("pinMark"), item(QStringLiteral("proxyCard:Auto.n1"))));
    EXPECT_EQ(*m_container->selectedMapProvider.value().find(u"Auto"_qs), QString());
    // Two taps within the debounce: one switch, to the last choice.
    m_clock.advance(ProxiesViewModel::kChangeDebounce);
    VT_WAIT_FOR(!m_changes.isEmpty());
    EXPECT_EQ(m_changes, (QList {std::pair {u"Auto"_qs, QString()}}));

    m_model->setCurrentGroup(u"Balance"_qs);
    VT_WAIT_FOR(bodyOnCurrentGroup() && item(QStringLiteral("proxyCard:Balance.n0")));
    tap(item(QStringLiteral("proxyCard:Balance.n0")));
    EXPECT_EQ(m_messages, QStringList {l10n::AppLocalizations::current().notSelectedTip()});
    EXPECT_FALSE(m_container->selectedMapProvider.value().find(u"Balance"_qs));
}

TEST_F(ProxiesPageView, SearchKeepsMatchingProxiesAndShowsTheEmptyStateWhenNothingMatches)
{
    showPage();
    ScaffoldState* state = scaffold();
    ASSERT_TRUE(state);
    m_model->setCurrentGroup(u"Balance"_qs);
    VT_WAIT_FOR(bodyOnCurrentGroup());
    tap(item(QStringLiteral("searchButton")));
    ASSERT_TRUE(state->isAppBarSearchActive());
    state->editSearch(u"N2"_qs);
    VT_WAIT_FOR(m_model->query() == u"N2"_qs);
    VT_WAIT_FOR(namesStartingWith(QStringLiteral("tab:")) == (QStringList {u"Big"_qs, u"Inner"_qs, u"Auto"_qs}));
    VT_WAIT_FOR(namesStartingWith(QStringLiteral("proxyCard:Big.")) == QStringList {u"n2"_qs});
    EXPECT_EQ(m_container->currentProfileProvider.value()->currentGroupName, u"Balance"_qs)
        << "a search that hides the current group does not choose another";

    for (ProxiesType type : {ProxiesType::tab, ProxiesType::list}) {
        setStyle(type);
        state->editSearch(u"nothing"_qs);
        VT_WAIT_FOR(item(QStringLiteral("emptyState"))) << int(type);
        EXPECT_TRUE(namesStartingWith(QStringLiteral("proxyCard:")).isEmpty()) << int(type);
        EXPECT_FALSE(item(QStringLiteral("stickyHeader"))) << int(type);
        state->editSearch(u"N2"_qs);
        VT_WAIT_FOR(!item(QStringLiteral("emptyState"))) << int(type);
    }

    // Leaving the page ends the search and clears its query.
    m_container->currentPageLabelProvider.set(PageLabel::dashboard);
    EXPECT_FALSE(state->isAppBarSearchActive());
    EXPECT_EQ(m_model->query(), QString());
}

TEST_F(ProxiesPageView, ListLayoutFoldsGroupsAndKeepsTheTopGroupsHeaderSticky)
{
    showPage(60);
    setStyle(ProxiesType::list);
    VT_WAIT_FOR(item(QStringLiteral("proxiesList")));
    EXPECT_FALSE(item(QStringLiteral("appBarLocate")));
    EXPECT_FALSE(item(QStringLiteral("delayTestButton")));
    // All folded: one header per group, no cards.
    EXPECT_EQ(namesStartingWith(QStringLiteral("groupHeader:list:")),
        (QStringList {u"Big"_qs, u"Inner"_qs, u"Outer"_qs, u"Auto"_qs, u"Balance"_qs}));
    EXPECT_TRUE(namesStartingWith(QStringLiteral("proxyCard:")).isEmpty());
    EXPECT_EQ(item(QStringLiteral("groupName"), item(QStringLiteral("stickyHeader")))->property("text"), u"Big"_qs);

    // Unfolding Big stores it and shows its 60 cards in rows (those near the viewport).
    tap(item(QStringLiteral("foldButton"), item(QStringLiteral("groupHeader:list:Big"))));
    const auto& unfolded = m_container->unfoldSetProvider.value();
    EXPECT_TRUE(unfolded.contains(u"Big"_qs));
    VT_WAIT_FOR(!namesStartingWith(QStringLiteral("proxyCard:Big.")).isEmpty());
    EXPECT_EQ(namesStartingWith(QStringLiteral("proxyCard:Big.")).constFirst(), u"n0"_qs);
    EXPECT_TRUE(item(QStringLiteral("locateButton"), item(QStringLiteral("groupHeader:list:Big"))));

    // Scrolling past Big's cards makes Inner the sticky header.
    auto* list = item(QStringLiteral("proxiesList"));
    const double inner = m_model->listLayout().headerOffsets.at(1);
    list->setProperty("contentY", inner + 1);
    VT_WAIT_FOR(m_model->stickyIndex() == 1);
    EXPECT_EQ(item(QStringLiteral("groupName"), item(QStringLiteral("stickyHeader")))->property("text"), u"Inner"_qs);
    // Just above Inner's header the sticky Big header is pushed up by the overlap.
    list->setProperty("contentY", inner - 10);
    VT_WAIT_FOR(m_model->stickyIndex() == 0);
    EXPECT_DOUBLE_EQ(item(QStringLiteral("stickyHeader"))->y(), -(m_model->headerHeight() + 8 - 10));
    // The last row of Big's cards sits one gap above Inner's header.
    QQuickItem* card = item(QStringLiteral("proxyCard:Big.n59"));
    QQuickItem* innerHeader = item(QStringLiteral("groupHeader:list:Inner"));
    ASSERT_TRUE(card && innerHeader);
    EXPECT_DOUBLE_EQ(card->mapToItem(list, QPointF()).y() + card->height() + 8, innerHeader->mapToItem(list, QPointF()).y());

    // Folding from the sticky header folds Big and brings its header into view.
    list->setProperty("contentY", 300);
    VT_WAIT_FOR(m_model->stickyIndex() == 0 && m_model->stickyOffset() == 0);
    tap(item(QStringLiteral("foldButton"), item(QStringLiteral("stickyHeader"))));
    EXPECT_FALSE(m_container->unfoldSetProvider.value().contains(u"Big"_qs));
    VT_WAIT_FOR(namesStartingWith(QStringLiteral("proxyCard:")).isEmpty());
    EXPECT_EQ(list->property("contentY").toDouble(), 0.0);
    screenshot(QStringLiteral("proxies-list.png"));
}

TEST_F(ProxiesPageView, ListHeaderTestsItsGroupAndLocatesItsSelection)
{
    showPage(60);
    setStyle(ProxiesType::list);
    m_model->toggleFold(u"Big"_qs, 0, 600, 0);
    m_model->selectProxy(u"Big"_qs, u"n40"_qs);
    VT_WAIT_FOR(item(QStringLiteral("groupHeader:list:Big")));
    QQuickItem* header = item(QStringLiteral("groupHeader:list:Big"));
    EXPECT_EQ(item(QStringLiteral("groupLine"), header)->property("text"), u"Selector · n40"_qs);

    // At the top the sticky copy lies over the list's own header and takes the
    // tap; each copy has its own running flag.
    QList<QStringList> flags;
    QObject::connect(m_model, &ProxiesViewModel::testingChanged, [&] { flags << m_model->testingGroups(); });
    tap(item(QStringLiteral("groupTestButton"), item(QStringLiteral("stickyHeader"))));
    VT_WAIT_FOR(flags.size() == 2);
    EXPECT_EQ(flags, (QList<QStringList> {{u"Big\nsticky"_qs}, {}}));
    VT_WAIT_FOR(m_model->testingGroups().isEmpty());
    const auto* byName = m_container->delayDataSourceProvider.value().find(
        m_container->appSettingProvider.value().testUrl.trimmed());
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->size(), 60);

    auto* list = item(QStringLiteral("proxiesList"));
    tap(item(QStringLiteral("locateButton"), item(QStringLiteral("groupHeader:sticky:Big"))));
    const double expected = m_model->locateInList(u"Big"_qs, list->property("contentHeight").toDouble() - list->height());
    EXPECT_GT(expected, 0);
    VT_WAIT_FOR(qAbs(list->property("contentY").toDouble() - expected) < 0.5);
    QQuickItem* selected = item(QStringLiteral("proxyCard:Big.n40"));
    ASSERT_TRUE(selected);
    EXPECT_TRUE(selected->property("isSelected").toBool());
    const double top = selected->mapToItem(list, QPointF()).y();
    EXPECT_GE(top, 0);
    EXPECT_LT(top + selected->height(), list->height());
}

// The app bar's locate scrolls the current grid to its selection; a grid
// that cannot scroll stays.
TEST_F(ProxiesPageView, LocateScrollsTheCurrentGridToTheSelection)
{
    showPage(60);
    m_model->setCurrentGroup(u"Big"_qs);
    m_model->selectProxy(u"Big"_qs, u"n50"_qs);
    QQuickItem* grid = nullptr;
    VT_WAIT_FOR((grid = item(QStringLiteral("groupGrid:Big"))) != nullptr);
    EXPECT_FALSE(item(QStringLiteral("proxyCard:Big.n50"), grid));
    tap(item(QStringLiteral("appBarLocate")));
    QQuickItem* card = nullptr;
    VT_WAIT_FOR((card = item(QStringLiteral("proxyCard:Big.n50"), grid)) != nullptr);
    VT_WAIT_FOR(locateAtRest(grid));
    EXPECT_TRUE(card->property("isSelected").toBool());
    const double top = card->mapToItem(grid, QPointF()).y();
    EXPECT_GE(top, 0);
    EXPECT_LE(top + card->height(), grid->height());

    m_model->setCurrentGroup(u"Inner"_qs);
    QQuickItem* inner = nullptr;
    VT_WAIT_FOR((inner = item(QStringLiteral("groupGrid:Inner"))) != nullptr && bodyOnCurrentGroup());
    tap(item(QStringLiteral("appBarLocate")));
    EXPECT_TRUE(locateAtRest(inner)) << "a grid that cannot scroll starts no scroll";
    EXPECT_EQ(inner->property("contentY").toDouble(), -16.0);
}

// The more menu's Settings entry opens the style sheet of its own file;
// Providers is offered only while the core reports providers (none here).
TEST_F(ProxiesPageView, TheMoreMenuOpensTheStyleSheet)
{
    showPage();
    tap(item(QStringLiteral("moreButton")));
    VT_WAIT_FOR(overlays()->count() == 1 && item(QStringLiteral("menuRow")));
    ASSERT_TRUE(waitUntilEntered(overlays()->top()));
    EXPECT_EQ(namesStartingWith(QStringLiteral("menuRow")).size(), 1);
    tap(item(QStringLiteral("menuRow")));
    VT_WAIT_FOR(item(QStringLiteral("proxiesStyleSheet")));
}

// Before the composition root has given the page its services (or in a shell
// test without them) the page shows its empty state and nothing fails.
TEST_F(ProxiesPageView, WithoutServicesThePageShowsItsEmptyState)
{
    QList<QQmlError> warnings;
    QObject::connect(&m_engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) { warnings << list; });
    QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/ProxiesPage.qml")));
    m_host = qobject_cast<QQuickItem*>(component.create());
    ASSERT_TRUE(m_host) << component.errorString().toStdString();
    m_host->setParentItem(m_window.contentItem());
    m_host->setSize({720, 720});
    m_window.resize(720, 720);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    VT_WAIT_FOR(item(QStringLiteral("emptyState")));
    tap(item(QStringLiteral("appBarLocate")));
    m_host->setProperty("width", 400);
    // The narrower page laid out: any warning of it is in.
    ASSERT_TRUE(waitUntilSettled(m_host));
    for (const QQmlError& warning : std::as_const(warnings))
        ADD_FAILURE() << warning.toString().toStdString();
}

// A narrow window: the tab row overflows and its end button opens the group
// sheet, whose chip makes its group current.
TEST_F(ProxiesPageView, TheOverflowButtonOpensTheGroupSheet)
{
    showPage(12, {320, 640});
    QQuickItem* button = nullptr;
    VT_WAIT_FOR((button = item(QStringLiteral("groupSheetButton"))) != nullptr);
    tap(button);
    VT_WAIT_FOR(overlays()->count() == 1 && item(QStringLiteral("groupChip:Balance")));
    ASSERT_TRUE(waitUntilEntered(overlays()->top()));
    tap(item(QStringLiteral("groupChip:Balance")));
    EXPECT_EQ(m_model->currentGroupName(), u"Balance"_qs);
    VT_WAIT_FOR(overlays()->count() == 0);
    VT_WAIT_FOR(item(QStringLiteral("proxyCard:Balance.n0")));
}

} // namespace
} // namespace vantorel::test
