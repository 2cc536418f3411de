// The node list as a user meets it: rows of the main group with their delay
// chips and checks, a pick recorded and switched with one close, the Global
// Mode switch carrying the node, the automatic first test, and the sync
// button's toasts and core restart.
#include "../main/IpLookupServer.h"
#include "PanelShellFixture.h"

#include "pages/panel/home/ExitCountryCache.h"
#include "pages/panel/home/PanelNodeListModel.h"
#include "profiles/ProfileList.h"


#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Covers the table that turns a delay into a badge, then drives the node list page as a whole. A
// page test fills the providers it needs, shows the page, clicks, and reads back two things: the
// rows in the item tree, and what the fixture recorded, such as core switches, delay tests,
// restarts and toasts. Timed steps run on the manual clock, which moves only when a test advances
// it, while VT_WAIT_FOR waits for work that arrives through the event loop.
TEST(NodeDelayBadgeTable, ShowsTheMeasuredDelayWithItsColour)
{
    struct Case {
        // No value means not measured, 0 a test still running and -1 a failed one; the positive
        // numbers are milliseconds.
        std::optional<qint64> delay;
        const char* text;
        NodeDelayBadge::Kind kind;
        QRgb color; // 0: none
    };
    using K = NodeDelayBadge::Kind;
    // The pairs 299/300 and 699/700 pin the colour limits: green below 300, amber from 300 to 699,
    // red from 700. A slow node and a timeout share the same red, so the kind has to tell them
    // apart.
    const Case cases[] = {
        { std::nullopt, "-", K::none, 0 },
        { 0, "Testing", K::testing, 0 },
        { -1, "Timeout", K::timeout, 0xEF4444 },
        { 1, "1ms", K::value, 0x10B981 },
        { 299, "299ms", K::value, 0x10B981 },
        { 300, "300ms", K::value, 0xF59E0B },
        { 598, "598ms", K::value, 0xF59E0B },
        { 699, "699ms", K::value, 0xF59E0B },
        { 700, "700ms", K::value, 0xEF4444 },
        { 1400, "1400ms", K::value, 0xEF4444 },
    };
    for (const Case& c : cases) {
        const NodeDelayBadge badge = nodeDelayBadgeOf(c.delay);
        EXPECT_EQ(badge.text, QString::fromLatin1(c.text));
        EXPECT_EQ(badge.kind, c.kind);
        if (c.color) {
            // QColor::rgb() carries an alpha byte, so opaque red reads 0xFFEF4444; the mask cuts
            // it to the 0xEF4444 of the table.
            EXPECT_EQ(badge.color.rgb() & 0xFFFFFF, c.color) << c.text;
        }
    }
    // The type is matched without regard to case, the two group types differ from each other, and
    // the two plain protocols share one glyph.
    EXPECT_EQ(nodeTypeGlyph(u"URLTest"_s), nodeTypeGlyph(u"urltest"_s));
    EXPECT_NE(nodeTypeGlyph(u"URLTest"_s), nodeTypeGlyph(u"Fallback"_s));
    EXPECT_EQ(nodeTypeGlyph(u"Shadowsocks"_s), nodeTypeGlyph(u"Vmess"_s));
}

// Adds a current profile and a small set of groups to the shell fixture. The helpers search the
// item tree again on each call, so a test need not hold a row pointer across a change of the
// model.
class PanelNodeListTest : public PanelShellTest {
protected:
    void SetUp() override
    {
        PanelShellTest::SetUp();
        // pick() reads the selections of the current profile, so one has to be listed and made
        // current before a test clicks a row.
        Profile profile = newProfileWithId(7, u"wProxy"_s);
        m_container.profilesProvider.set({ profile });
        m_container.currentProfileIdProvider.set(profile.id);
    }

    void setGroups(bool withGlobal = true)
    {
        Group main;
        main.name = u"Nodes"_s;
        main.all = { Proxy { u"Tokyo 1"_s, u"Shadowsocks"_s, {} }, Proxy { u"Osaka 2"_s, u"Vmess"_s, {} },
            Proxy { u"Auto"_s, u"URLTest"_s, {} } };
        main.now = u"Tokyo 1"_s;
        Group global;
        global.name = u"GLOBAL"_s;
        // GLOBAL holds the main group itself and two of its nodes, and starts on the group. A node
        // that is carried over to GLOBAL therefore shows as a real change from "Nodes" to, say,
        // "Tokyo 1".
        global.all = { Proxy { u"Nodes"_s, u"Selector"_s, {} }, main.all[0], main.all[1] };
        global.now = u"Nodes"_s;
        // The main group comes first: the Global Mode test takes it at index 0 and GLOBAL at index
        // 1.
        m_container.groupsProvider.set(withGlobal ? QList<Group> { main, global } : QList<Group> { main });
    }

    PanelNodeListModel* nodes() const { return m_page->property("model").value<PanelNodeListModel*>(); }
    QList<QQuickItem*> rows() const
    {
        QList<QQuickItem*> found;
        for (QQuickItem* item : itemsBelow(m_page.get()))
            if (item->objectName() == u"nodeRow"_s && item->isVisible())
                found.append(item);
        // The order in the item tree need not be the order on screen, so the rows are sorted by y,
        // which is comparable among items of one parent.
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return found;
    }
    // Gives null while no visible row has the name. delayOf() and checked() turn that into an
    // empty text and false, so they can be polled before the row exists.
    QQuickItem* row(const QString& name) const
    {
        for (QQuickItem* r : rows())
            if (r->property("name").toString() == name)
                return r;
        return nullptr;
    }
    QString delayOf(const QString& name) const
    {
        QQuickItem* r = row(name);
        return r ? findItem(r, u"delayText"_s)->property("text").toString() : QString();
    }
    bool checked(const QString& name) const
    {
        QQuickItem* r = row(name);
        return r && r->property("selected").toBool();
    }
    QString pick(const QString& group) const
    {
        const std::optional<Profile>& p = m_container.currentProfileProvider.value();
        // The pointer leads into the profile's map, so the caller gets a copy of the text. No
        // profile and no pick both give an empty string.
        const QString* found = p ? p->selectedMap.find(group) : nullptr;
        return found ? *found : QString();
    }

    // The route's close as the root view gives it: counted.
    void giveCloseRoute()
    {
        m_closes = 0;
        // Needs the page to be shown first, since the model is read from it. The model is also the
        // context object, so the connection ends with it.
        QObject::connect(nodes(), &PanelNodeListModel::closeRequested, nodes(), [this] { ++m_closes; });
    }
    int m_closes = 0;
};

// Each node's server is a lookup service of its own; the stand-in core asks
// it through the node, as the app's exit-country cache does for a row.
TEST_F(PanelNodeListTest, RowsShowTheFlagOfTheirExitCountryOrTheirTypeIcon)
{
    struct Case {
        QString node;
        QByteArray answer; // the lookup's body; empty for a url-test group that is never asked
        QString flag; // the flag file the row shows; empty for the type icon
    };
    // The second answer has a lower-case code and no status member, and must still lead to us.png.
    const Case cases[] = {
        { u"Flag Tokyo 01"_s, R"({"status":"success","countryCode":"JP"})", u"jp.png"_s },
        { u"Flag New York 02"_s, R"({"countryCode":"us"})", u"us.png"_s },
        // A code without a flag, no code at all, a group that picks by itself.
        { u"Flag Nowhere 03"_s, R"({"countryCode":"ZZ"})", QString() },
        { u"Flag Silent 04"_s, R"({"status":"fail"})", QString() },
        { u"Flag Auto 05"_s, QByteArray(), QString() },
    };
    // Held by pointer so that a server stays in place when the vector grows. They live to the end
    // of the test, where their request counts are read once more.
    std::vector<std::unique_ptr<IpLookupServer>> lookups;
    QByteArray yaml = "mixed-port: 7890\nproxies:\n";
    Group main;
    main.name = u"Nodes"_s;
    for (const Case& c : cases) {
        // The group gets no server and no proxy entry in the configuration; it exists only in the
        // list given to the page.
        if (c.answer.isEmpty()) {
            main.all.append(Proxy { c.node, u"URLTest"_s, {} });
            continue;
        }
        lookups.push_back(std::make_unique<IpLookupServer>(200, c.answer));
        // The port ties a node to its answer: traffic sent through this node ends at its own
        // lookup server and no other.
        yaml += "  - {name: " + c.node.toUtf8() + ", type: ss, server: 127.0.0.1, port: "
            + QByteArray::number(lookups.back()->url().port()) + ", cipher: aes-128-gcm, password: x}\n";
        main.all.append(Proxy { c.node, u"Shadowsocks"_s, {} });
    }
    QByteArray members;
    // The url-test entry stays out of the select group because the configuration defines no proxy
    // of that name.
    for (const Proxy& node : main.all)
        if (node.type != u"URLTest"_s)
            members += (members.isEmpty() ? "" : ", ") + node.name.toUtf8();
    writeConfig(yaml + "proxy-groups:\n  - {name: Nodes, type: select, proxies: [" + members + "]}\nrules:\n  - MATCH,Nodes\n");
    ASSERT_EQ(waitForTask(service().setupConfig({})), QString());
    // The cache is one instance for the whole process and the loader captures this fixture. It is
    // set before the page appears, so that the rows find it when they first ask.
    ExitCountryCache::instance().setLoader([this](QString name) { return service().getProxyExitCountry(name); });
    // Runs on a failed ASSERT as well, so no later test can call a loader whose fixture is gone.
    const auto unhook = qScopeGuard([] { ExitCountryCache::instance().setLoader({}); });
    main.now = main.all.first().name;
    m_container.groupsProvider.set({ main });

    showPage(u"home/PanelNodeListPage.qml"_s);
    VT_WAIT_FOR(rows().size() == 5);
    for (const auto& lookup : lookups)
        VT_WAIT_FOR(lookup->requests == 1);
    VT_WAIT_FOR(row(u"Flag New York 02"_s) && findItem(row(u"Flag New York 02"_s), u"flagImage"_s)->isVisible());
    // Every lookup has had its answer, and the rows show it.
    VT_WAIT_FOR(ExitCountryCache::instance().running() == 0);
    // Lets pending layout work finish before the visibility of the icons is read.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&m_scene->window));
    for (const Case& c : cases) {
        QQuickItem* shown = row(c.node);
        ASSERT_TRUE(shown) << c.node.toStdString();
        QQuickItem* flag = findItem(shown, u"flagImage"_s);
        // Exactly one of the two pictures may show in a row: a known country hides the type icon,
        // and an unknown one brings it back.
        EXPECT_EQ(flag->isVisible(), !c.flag.isEmpty()) << c.node.toStdString();
        EXPECT_EQ(findItem(shown, u"typeIcon"_s)->isVisible(), c.flag.isEmpty()) << c.node.toStdString();
        if (!c.flag.isEmpty()) {
            EXPECT_EQ(flag->property("source").toUrl(), QUrl(u"qrc:/qt/qml/Vantorel/Components/flags/"_s + c.flag));
        }
    }
    // Every row asked once; the url-test group not at all.
    for (const auto& lookup : lookups)
        EXPECT_EQ(lookup->requests, 1);
}

TEST_F(PanelNodeListTest, EmptyListShowsNoNodesAndTheSwitchStillChangesTheMode)
{
    showPage(u"home/PanelNodeListPage.qml"_s);
    EXPECT_TRUE(inPage(u"noNodesView"_s)->isVisible());
    click(u"testButton"_s);
    // Drains the queue first, so that a test started by a queued call would be counted before the
    // zero is checked.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(m_delayTests, 0);
    click(u"globalModeSwitch"_s);
    // The mode changes even though there is no node to carry over.
    VT_WAIT_FOR(m_container.patchClashConfigProvider.value().mode == Mode::global);
    EXPECT_EQ(textOf(u"globalModeDesc"_s), u"All traffic through global proxy"_s);
}

TEST_F(PanelNodeListTest, TwoQuickPicksAreBothRecordedTheCoreEndsOnTheSecondAndThePageClosesOnce)
{
    setGroups();
    showPage(u"home/PanelNodeListPage.qml"_s);
    giveCloseRoute();
    VT_WAIT_FOR(rows().size() == 3);
    EXPECT_TRUE(checked(u"Tokyo 1"_s));
    // Types without a flag show their icon: the url-test group its own.
    EXPECT_NE(findItem(row(u"Auto"_s), u"typeIcon"_s)->property("text"),
        findItem(row(u"Tokyo 1"_s), u"typeIcon"_s)->property("text"));
    saveScreenshot(u"panel_node_list"_s);

    m_scene->click(row(u"Osaka 2"_s));
    VT_WAIT_FOR(checked(u"Osaka 2"_s));
    EXPECT_FALSE(checked(u"Tokyo 1"_s));
    // In rule mode the pick is recorded for both groups, though the core is switched in the main
    // group only.
    EXPECT_EQ(pick(u"Nodes"_s), u"Osaka 2"_s);
    EXPECT_EQ(pick(u"GLOBAL"_s), u"Osaka 2"_s);
    m_scene->click(row(u"Tokyo 1"_s));
    // Read without waiting: the pick is recorded within the click itself, not when the core has
    // answered.
    EXPECT_EQ(pick(u"Nodes"_s), u"Tokyo 1"_s);
    // The core is asked for the main group only, last for the second pick.
    EXPECT_EQ(m_switches, (QStringList { u"Nodes/Osaka 2"_s, u"Nodes/Tokyo 1"_s }));
    // 400 ms after the first pick, once.
    m_clock.advance(std::chrono::milliseconds(PanelNodeListModel::kCloseDelayMs - 1));
    EXPECT_EQ(m_closes, 0);
    m_clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(m_closes, 1);
    // No alarm is left, so the second pick has not queued another close for later.
    EXPECT_EQ(m_clock.pendingAlarms(), 0);
}

TEST_F(PanelNodeListTest, InGlobalModeAPickGoesToGlobalAndTheSwitchCarriesTheNode)
{
    setGroups();
    showPage(u"home/PanelNodeListPage.qml"_s);
    VT_WAIT_FOR(rows().size() == 3);
    // On: the main group's node goes over to GLOBAL.
    click(u"globalModeSwitch"_s);
    VT_WAIT_FOR(m_container.patchClashConfigProvider.value().mode == Mode::global);
    EXPECT_EQ(pick(u"GLOBAL"_s), u"Tokyo 1"_s);
    EXPECT_EQ(m_switches, QStringList { u"GLOBAL/Tokyo 1"_s });

    // Emptied so that the next comparison sees only what this pick sends.
    m_switches.clear();
    m_scene->click(row(u"Osaka 2"_s));
    // In Global Mode the core is asked for GLOBAL alone, yet the pick is still recorded for the
    // main group.
    EXPECT_EQ(m_switches, QStringList { u"GLOBAL/Osaka 2"_s });
    EXPECT_EQ(pick(u"Nodes"_s), u"Osaka 2"_s);

    // Off: GLOBAL's node comes back to the main group.
    Group global = m_container.groupsProvider.value().at(1);
    // Puts GLOBAL on Osaka 2 before the switch goes off, so the node expected back in the main
    // group is Osaka 2.
    global.now = u"Osaka 2"_s;
    m_container.groupsProvider.set({ m_container.groupsProvider.value().at(0), global });
    m_switches.clear();
    click(u"globalModeSwitch"_s);
    VT_WAIT_FOR(m_container.patchClashConfigProvider.value().mode == Mode::rule);
    EXPECT_EQ(m_switches, QStringList { u"Nodes/Osaka 2"_s });
    EXPECT_EQ(textOf(u"globalModeDesc"_s), u"Route by rules (recommended)"_s);
}

TEST_F(PanelNodeListTest, FirstTestRunsOnceWhenConnectedAndChipsFollowTheResults)
{
    setGroups();
    // Auto has no entry here, which is why its chip ends as a timeout below.
    m_delays = { { u"Tokyo 1"_s, 120 }, { u"Osaka 2"_s, 650 } };
    m_delayTestMs = 300;
    showPage(u"home/PanelNodeListPage.qml"_s);
    VT_WAIT_FOR(rows().size() == 3);
    ASSERT_TRUE(runQueuedCalls());
    // Showing the page without a connection starts no test, and the chips stay at "-".
    EXPECT_EQ(m_delayTests, 0);
    EXPECT_EQ(delayOf(u"Tokyo 1"_s), u"-"_s);

    m_container.coreStatusProvider.set(CoreStatus::connected);
    VT_WAIT_FOR(m_delayTests == 1);
    VT_WAIT_FOR(delayOf(u"Tokyo 1"_s) == u"Testing"_s);
    EXPECT_TRUE(findItem(inPage(u"testButton"_s), u"spinner"_s)->isVisible());
    // Ends the test, which lasts m_delayTestMs on the manual clock; until then the chips keep
    // saying "Testing".
    m_clock.advance(300ms);
    VT_WAIT_FOR(delayOf(u"Tokyo 1"_s) == u"120ms"_s);
    EXPECT_EQ(delayOf(u"Osaka 2"_s), u"650ms"_s);
    EXPECT_EQ(delayOf(u"Auto"_s), u"Timeout"_s);
    // The test must be over before the button is clicked further down, because taps during a test
    // are ignored.
    VT_WAIT_FOR(!nodes()->testing());

    // Another change of status does not test again; the button does.
    m_container.coreStatusProvider.set(CoreStatus::disconnected);
    m_container.coreStatusProvider.set(CoreStatus::connected);
    ASSERT_TRUE(runQueuedCalls());
    // Still 1 after a second connection: the automatic test belongs to the first one only.
    EXPECT_EQ(m_delayTests, 1);
    click(u"testButton"_s);
    VT_WAIT_FOR(m_delayTests == 2);
    // Taps during a test are ignored.
    click(u"testButton"_s);
    m_clock.advance(300ms);
    VT_WAIT_FOR(!nodes()->testing());
    EXPECT_EQ(m_delayTests, 2);
}

TEST_F(PanelNodeListTest, SyncRestartsTheCoreAndSaysWhetherTheNetworkBlinks)
{
    setGroups();
    m_server->setClashConfig(QString::fromUtf8(ownConfiguration("served")));
    m_server->setNodes(u"node-set-1"_s);
    signIn();

    showPage(u"home/PanelNodeListPage.qml"_s);
    click(u"syncButton"_s);
    VT_WAIT_FOR(toasts().contains(u"Data synced"_s));
    VT_WAIT_FOR(m_restarts == 1);
    // Waits for the first sync to end, so that the second click starts a new one.
    VT_WAIT_FOR(!nodes()->syncing());

    // The toast's barrier would take the next tap.
    while (OverlayRoute* top = m_scene->overlays->top())
        top->close();
    VT_WAIT_FOR(toasts().isEmpty());
    // With a run time set, the toast warns of the break in the network; without one, the first
    // sync gave the short text. The core restarts in both cases.
    m_container.runTimeProvider.set(1000);
    click(u"syncButton"_s);
    VT_WAIT_FOR(toasts().contains(u"Data synced, reloading config (network will briefly disconnect)"_s));
    VT_WAIT_FOR(m_restarts == 2);
}

TEST_F(PanelNodeListTest, SyncAfterThePageClosedStillRestartsWithoutAToast)
{
    m_server->setClashConfig(QString::fromUtf8(ownConfiguration("served")));
    signIn();
    m_server->setBehaviour(u"sync"_s, { standin::AccountServer::Mode::Normal, 400, {}, 1 });
    showPage(u"home/PanelNodeListPage.qml"_s);
    click(u"syncButton"_s);
    // Destroys the page with no wait after the click, so the restart must not depend on the page
    // or its model. nodes() and the row helpers read m_page and cannot be used from here on.
    m_page.reset();
    VT_WAIT_FOR(m_restarts == 1);
    // Gives a late toast the chance to appear before the overlays are checked.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(m_scene->overlays->count(), 0);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(PanelNodeListTest, SyncWithoutATokenFailsAtOnce)
{
    showPage(u"home/PanelNodeListPage.qml"_s);
    click(u"syncButton"_s);
    VT_WAIT_FOR(toasts().contains(u"Refresh failed"_s));
    // Nobody has signed in, so the sync gives up before it sends a request, and the core keeps
    // running undisturbed.
    EXPECT_EQ(m_server->count(u"sync"_s), 0);
    EXPECT_EQ(m_restarts, 0);
}

} // namespace
