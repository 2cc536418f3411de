// The dashboard page offscreen: edit mode reorders by dragging, removes with
// the shrink, adds from the add sheet and saves; the switch cards open their
// sheets; back and close are held while editing.
#include "DashboardFixture.h"
#include "DashboardViewHarness.h"
#include "WaitFor.h"

#include "components/BackBlockCounter.h"
#include "model/config/AppSettingProps.h"
#include "pages/main/DashboardCatalogue.h"
#include "pages/main/MemoryMonitor.h"
#include "pages/main/NetworkDetector.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QQmlComponent>

#include <QQuickItem>
#include <QSignalSpy>

#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives a real DashboardView window with synthetic mouse events. Settings are changed and read
// through the fixture's container, so each test can compare three things: the view model, the grid
// state on screen and the stored setting.
class DashboardPageView : public DashboardFixture {
protected:
    void SetUp() override
    {
        // The sizes are set before the view is built, so the first layout already has its width.
        // The ColumnsFollowTheContentWidth test relies on 720 with a side width of 0.
        container->viewSizeProvider.set(ViewSize { 720, 720 });
        container->sideWidthProvider.set(0);
        // Built before the view, because overlays() hands out a raw pointer to it.
        backBlock = std::make_unique<BackBlockCounter>(container->backBlockProvider);
        services.controller = &controller;
        services.debouncer = &debouncer;
        // Mode changes are just recorded here, so a test can count the calls and look at the last
        // one without the mode itself changing.
        services.changeMode = [this](Mode mode) { modes.append(mode); };
        view = std::make_unique<DashboardView>(services, 720, 720, overlays());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use page,
        // model and grid without checking them again.
        ASSERT_TRUE(view->page);
        ASSERT_TRUE(view->model);
        ASSERT_TRUE(view->grid);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view->window));
    }
    void TearDown() override
    {
        // The view goes first, while the block counter, the controller and the debouncer it was
        // given pointers to are still alive.
        view.reset();
    }

    OverlayServices overlays() const { return OverlayServices { nullptr, backBlock.get() }; }

    // Reads the saved cards as names in the spelling that the model and the grid use, so the lists
    // can be compared directly. It reads the provider afresh on each call, which makes it usable
    // inside a wait.
    QStringList stored() const
    {
        QStringList names;
        for (DashboardWidget widget : container->appSettingProvider.value().dashboardWidgets)
            names.append(enumValueName(widget));
        return names;
    }

    // Clicks the edit button and returns once the edit grid can take presses. A failed assertion
    // in here ends just this helper, not the test that called it.
    void enterEditMode()
    {
        DashboardView::click(view->item(u"editButton"_s));
        VT_WAIT_FOR(view->model->editing());
        // The grid holds its own copy of the order. Until it equals the shown list, the edit cells
        // looked up below may not exist yet.
        VT_WAIT_FOR(view->grid->items() == view->model->shown());
        // The cells in their places, so that presses land on them.
        for (const QString& name : view->model->shown())
            ASSERT_TRUE(waitUntilSettled(view->item(u"edit-"_s + name))) << name.toStdString();
    }

    MainPageServices services;
    std::unique_ptr<BackBlockCounter> backBlock;
    std::unique_ptr<DashboardView> view;
    QList<Mode> modes;
};

// Follows one drag through its stages: press, hover, slot change, release, drop spring, report,
// save. TUN starts at index 2 and ends at index 1.
TEST_F(DashboardPageView, DragOntoAnEarlierCardMovesItThereAndSavesTheOrder)
{
    const QStringList before = view->model->shown();
    // The indexes used below rest on this starting order, so a changed default stops the test here
    // and not at a puzzling later check.
    ASSERT_EQ(before.mid(0, 3), (QStringList { u"networkSpeed"_s, u"systemProxyButton"_s, u"tunButton"_s }));
    enterEditMode();
    QQuickItem* tun = view->item(u"edit-tunButton"_s);
    QQuickItem* proxy = view->item(u"edit-systemProxyButton"_s);
    ASSERT_TRUE(tun && proxy);
    const QPoint from = view->centreOf(tun);
    const QPoint to = view->centreOf(proxy);
    // Positions are listed by item, not by slot: entry 2 is TUN's and entry 1 the system proxy's.
    // The value is taken before the press, because hovering moves the entries.
    const QPointF tunSlot = view->grid->positions().at(2).toPointF();
    QSignalSpy updated(view->grid, &ReorderableGridState::updated);

    QTest::mousePress(&view->window, Qt::LeftButton, {}, from);
    // Ten moves 16 ms apart imitate a hand instead of one jump. Multiplying before dividing makes
    // step 10 land exactly on the target.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&view->window, from + (to - from) * step / 10, 16);
    EXPECT_EQ(view->grid->dragIndex(), 2);
    // Held still over the target for the hover delay: the slot moves.
    VT_WAIT_FOR_MS(view->grid->currentSlot() == 1, 2000);
    // The held card's slot is now beside the speed card; the system proxy
    // card slid down into TUN's former place.
    EXPECT_EQ(view->grid->heldSlot().y(), 0.0);
    EXPECT_GT(view->grid->heldSlot().x(), 0.0);
    // The proxy is still item 1 during the drag, but its position is now the one TUN had at the
    // start. The item list changes later, after the drop.
    EXPECT_EQ(view->grid->positions().at(1).toPointF(), tunSlot);
    QTest::mouseRelease(&view->window, Qt::LeftButton, {}, to);
    EXPECT_TRUE(view->grid->dropping());
    EXPECT_EQ(updated.count(), 0) << "reported once the spring has ended";
    VT_WAIT_FOR_MS(!view->grid->dropping(), 3000);
    EXPECT_EQ(updated.count(), 1);

    // Moving index 2 to 1 turns speed, proxy, TUN into speed, TUN, proxy. The cards after them
    // keep their places.
    QStringList expected = before;
    expected.move(2, 1);
    EXPECT_EQ(view->grid->items(), expected);
    // Edit mode is still on at this point, so the finished drop alone has to store the order,
    // without the save button.
    VT_WAIT_FOR(stored() == expected);

    // Leaving edit mode shows the plain grid in the stored order.
    DashboardView::click(view->item(u"saveButton"_s));
    VT_WAIT_FOR(!view->model->editing());
    EXPECT_EQ(view->model->shown(), expected);
    QQuickItem* plainTun = view->item(u"card-tunButton"_s);
    QQuickItem* plainProxy = view->item(u"card-systemProxyButton"_s);
    ASSERT_TRUE(plainTun && plainProxy);
    // Earlier in the order can mean further left in the same row or in a row above, so either one
    // counts. It is a wait because the plain grid may still be laying itself out.
    VT_WAIT_FOR(plainTun->x() < plainProxy->x() || plainTun->y() < plainProxy->y());
}

// A release away from the cards is a normal drop, not a cancel. The held card was first and its
// slot has not changed, so it springs back and the order stays as it was.
TEST_F(DashboardPageView, ReleasingOutsideTheGridDropsAtTheCurrentSlot)
{
    enterEditMode();
    const QStringList before = view->grid->items();
    QQuickItem* speed = view->item(u"edit-networkSpeed"_s);
    ASSERT_TRUE(speed);
    const QPoint from = view->centreOf(speed);
    QTest::mousePress(&view->window, Qt::LeftButton, {}, from);
    // Five moves of 12 pixels end 60 above the starting point, which is also where the button is
    // released.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(&view->window, from + QPoint(0, -12 * step), 16);
    QTest::mouseRelease(&view->window, Qt::LeftButton, {}, from + QPoint(0, -60));
    VT_WAIT_FOR_MS(!view->grid->dropping(), 3000);
    EXPECT_EQ(view->grid->items(), before);
    EXPECT_EQ(stored(), before);
}

// The order of events matters: the button hides, the content shrinks, the card leaves the grid's
// list, and then the setting follows. Removing the card from the list at once would leave nothing
// to animate.
TEST_F(DashboardPageView, DeleteShrinksTheCardFirstThenRemovesAndSaves)
{
    enterEditMode();
    QQuickItem* cell = view->item(u"edit-intranetIp"_s);
    ASSERT_TRUE(cell);
    QQuickItem* button = findItem(cell, u"deleteButton"_s);
    QQuickItem* content = findItem(cell, u"deletableContent"_s);
    ASSERT_TRUE(button && content);
    DashboardView::click(button);
    // Hidden as soon as the click returns, so there is no wait here.
    EXPECT_FALSE(button->isVisible());
    // Still there while it shrinks and fades.
    VT_WAIT_FOR(content->scale() < 1.0 && content->opacity() < 1.0);
    EXPECT_TRUE(view->grid->items().contains(u"intranetIp"_s));
    VT_WAIT_FOR(!view->grid->items().contains(u"intranetIp"_s));
    VT_WAIT_FOR(!stored().contains(u"intranetIp"_s));
    // A removed card has to become available to the add sheet again, or the user could not bring
    // it back.
    EXPECT_TRUE(view->model->addable().contains(u"intranetIp"_s));
}

TEST_F(DashboardPageView, AddSheetAppendsTheCardAndDropsItFromTheSheet)
{
    // Outside edit mode there is no add button.
    ASSERT_TRUE(view->item(u"addCard"_s));
    // The item exists outside edit mode too, so its visibility is what has to be checked, not its
    // presence.
    EXPECT_FALSE(view->item(u"addCard"_s)->isVisible());
    enterEditMode();
    QQuickItem* add = view->item(u"addCard"_s);
    ASSERT_TRUE(add && add->isVisible());
    DashboardView::click(add);
    VT_WAIT_FOR(view->sheet() != nullptr);
    EXPECT_EQ(view->sheet()->objectName(), u"addSheet"_s);
    VT_WAIT_FOR(findItem(view->sheet(), u"addable-memoryInfo"_s) != nullptr);
    // The VPN card is not offered here.
    EXPECT_EQ(findItem(view->sheet(), u"addable-vpnButton"_s), nullptr);
    // The button is looked up inside the row of its card, because the name addButton alone does
    // not say which card it adds.
    DashboardView::click(findItem(findItem(view->sheet(), u"addable-memoryInfo"_s), u"addButton"_s));
    // The grid takes the new card at its end during the click. The setting and the sheet's own
    // list follow later, which is why the next two checks wait.
    EXPECT_EQ(view->grid->items().last(), u"memoryInfo"_s);
    VT_WAIT_FOR(stored().contains(u"memoryInfo"_s));
    // The sheet stays open after adding, and the row of the added card disappears from it.
    VT_WAIT_FOR(findItem(view->sheet(), u"addable-memoryInfo"_s) == nullptr);
}

// With nothing left to add, the add button must stay hidden even in edit mode, where it otherwise
// shows.
TEST_F(DashboardPageView, EveryCardOnTheDashboardHidesTheAddButton)
{
    QList<DashboardWidget> all;
    for (const QString& name : view->model->addable())
        all.append(*enumFromName<DashboardWidget>(name));
    // The missing cards are appended behind the present ones, so none is listed twice and the
    // addable list becomes empty.
    container->appSettingProvider.updateState([&all](const AppSettingProps& props) {
        return props.withDashboardWidgets(props.dashboardWidgets + all);
    });
    enterEditMode();
    EXPECT_TRUE(view->model->addable().isEmpty());
    EXPECT_FALSE(view->item(u"addCard"_s)->isVisible());
}

// Entering edit mode raises the back block and leaving it takes the block down again. Back
// therefore ends editing, with its changes saved, and does not leave the page.
TEST_F(DashboardPageView, BackInEditModeLeavesItAndSavesAndCloseIsBlockedMeanwhile)
{
    EXPECT_FALSE(container->backBlockProvider.value());
    enterEditMode();
    VT_WAIT_FOR(container->backBlockProvider.value());
    // Item 0 is the network speed card. A removal slides the other cards before it is published,
    // and back follows without the event loop running in between, so leaving must not lose a
    // removal that is still under way.
    view->grid->removeItem(0);
    QQuickItem* scope = view->item(u"editPopScope"_s);
    ASSERT_TRUE(scope);
    // Called by name on the scope item, so the test needs no platform back key.
    QMetaObject::invokeMethod(scope, "back");
    VT_WAIT_FOR(!view->model->editing());
    VT_WAIT_FOR(!container->backBlockProvider.value());
    EXPECT_FALSE(stored().contains(u"networkSpeed"_s));
    // The page is still shown.
    EXPECT_TRUE(view->page->isVisible());
}

// Each switch card opens the sheet with the network rows of its switch.
TEST_F(DashboardPageView, SwitchCardsOpenTheirSheets)
{
    struct Case {
        QString card;
        QString title;
        QList<const char*> rows;
    };
    const QList<Case> cases {
        { u"tunButton"_s, u"TUN"_s, { "TunItem", "AutoSetSystemDnsItem", "StackModeItem" } },
        { u"systemProxyButton"_s, u"System proxy"_s, { "SystemProxyItem", "BypassDomainItem" } },
    };
    for (const Case& c : cases) {
        // Adds the card's name to a failure message, since both rounds fail on the same lines.
        SCOPED_TRACE(c.card.toStdString());
        QQuickItem* card = view->item(u"card-"_s + c.card);
        ASSERT_TRUE(card);
        auto* button = findItemOfType(card, "SwitchCard");
        DashboardView::click(button);
        VT_WAIT_FOR(view->sheet() != nullptr);
        QQuickItem* sheet = view->sheet();
        EXPECT_EQ(sheet->objectName(), u"switchSheet-"_s + c.card);
        EXPECT_EQ(sheet->property("title").toString(), c.title);
        for (const char* row : c.rows) {
            QQuickItem* found = findItemOfType(sheet, row);
            EXPECT_TRUE(found && found->isVisible()) << row;
        }
        // The VPN row is part of both sheets but must not show.
        EXPECT_EQ(findItemOfType(sheet, "VpnItem")->isVisible(), false);
        view->stack.top()->close();
        // The next round waits for a sheet to be present. If this one were still on the stack,
        // that wait would end at once with the wrong sheet.
        VT_WAIT_FOR(view->stack.count() == 0);
    }
}

// The switch lies on a card that opens a sheet when clicked. A press on the switch must change the
// setting and must not reach the card as well.
TEST_F(DashboardPageView, SwitchOnTheCardWritesTheSetting)
{
    QQuickItem* toggle = view->item(u"switch-tunButton"_s);
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    QTest::mouseClick(&view->window, Qt::LeftButton, {}, view->centreOf(toggle));
    VT_WAIT_FOR(container->patchClashConfigProvider.value().tun.enable);
    EXPECT_EQ(view->stack.count(), 0) << "the switch does not open the sheet";
}

TEST_F(DashboardPageView, HoldingACardPastTheBottomEdgeScrollsThePage)
{
    // Dropped before the new one is made. A plain assignment would build the second view while the
    // first still exists.
    view.reset();
    // A window 300 high is too low for the cards, so there is something to scroll.
    view = std::make_unique<DashboardView>(services, 720, 300, overlays());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view->window));
    enterEditMode();
    QQuickItem* scroll = view->item(u"dashboardScroll"_s);
    ASSERT_TRUE(scroll);
    auto contentY = [scroll] { return scroll->property("contentY").toDouble(); };
    // The furthest scroll position is the content height less the visible height: content of 800
    // in a viewport of 300 would end at 500. It is measured in edit mode, since that is the grid
    // being scrolled.
    const double end = scroll->property("contentHeight").toDouble() - scroll->height();
    ASSERT_GT(end, 0.0);
    EXPECT_EQ(contentY(), 0.0);
    const QPoint from = view->centreOf(view->item(u"edit-networkSpeed"_s));
    QTest::mousePress(&view->window, Qt::LeftButton, {}, from);
    // The pointer ends 120 pixels below its start and then rests. No further mouse events are
    // sent, so the scrolling has to go on by itself while the card is held.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&view->window, from + QPoint(0, 12 * step), 16);
    VT_WAIT_FOR_MS(contentY() > 0, 2000);
    // It stops at the end of the content.
    VT_WAIT_FOR_MS(contentY() == end, 3000);
    QTest::mouseRelease(&view->window, Qt::LeftButton, {}, from + QPoint(0, 120));
    VT_WAIT_FOR_MS(!view->grid->dropping(), 3000);
}

// Covers the look of the button and the session call behind it. The look follows each press at
// once, while the call waits for the debouncer.
TEST_F(DashboardPageView, StartButtonAppearsWithAProfileAndSlidesTheRunTimeOut)
{
    QQuickItem* start = view->item(u"startButton"_s);
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->isVisible()) << "no profile, no button";
    Profile profile;
    profile.id = 1;
    container->profilesProvider.set({ profile });
    VT_WAIT_FOR(start->isVisible());
    QQuickItem* box = view->item(u"runTimeBox"_s);
    QQuickItem* pause = view->item(u"pauseIcon"_s);
    ASSERT_TRUE(box && pause);
    // The run time box is present but folded to zero width, so starting can slide it open.
    EXPECT_EQ(box->width(), 0.0);
    EXPECT_EQ(pause->opacity(), 0.0);

    DashboardView::click(start);
    VT_WAIT_FOR(box->width() > 40 && pause->opacity() == 1.0);
    // A second press before the debounce: the look goes back, one stop call follows.
    DashboardView::click(start);
    VT_WAIT_FOR(box->width() == 0.0 && pause->opacity() == 0.0);
    // The first value of a recorded call is the wanted running state, so false is a stop. The
    // empty check comes first because last() needs an entry.
    VT_WAIT_FOR_MS(!actions.calls.isEmpty() && !actions.calls.last().first, 2000);
}

TEST_F(DashboardPageView, NarrowTrafficCardHidesTheLegendButNotTheValues)
{
    QQuickItem* legend = view->item(u"trafficLegend"_s);
    QQuickItem* up = view->item(u"totalUp"_s);
    ASSERT_TRUE(legend && up);
    EXPECT_TRUE(legend->isVisible());
    // Narrows the page inside an unchanged window, so the card has to react to its own width and
    // not to the window's.
    view->page->setWidth(330);
    VT_WAIT_FOR(!legend->isVisible());
    EXPECT_TRUE(up->isVisible());
    EXPECT_EQ(up->property("text").toString(), u"0"_s);
}

// Puts both outbound cards on the dashboard together and presses one control in each. The list
// sizes of 1 and then 2 show that a press makes one call, not several.
TEST_F(DashboardPageView, EitherOutboundCardChangesTheModeThroughTheController)
{
    container->appSettingProvider.updateState([](const AppSettingProps& props) {
        return props.withDashboardWidgets({ DashboardWidget::outboundModeV2, DashboardWidget::outboundMode });
    });
    VT_WAIT_FOR(view->item(u"segment-global"_s) && view->item(u"mode-direct"_s));
    // The new cards may still be moving into place, and a centre taken too early would make the
    // click miss.
    ASSERT_TRUE(waitUntilSettled(view->item(u"segment-global"_s)));
    QTest::mouseClick(&view->window, Qt::LeftButton, {}, view->centreOf(view->item(u"segment-global"_s)));
    VT_WAIT_FOR(modes.size() == 1);
    EXPECT_EQ(modes.last(), Mode::global);
    QQuickItem* radio = findItemOfType(view->item(u"mode-direct"_s), "RadioButton");
    ASSERT_TRUE(radio);
    QTest::mouseClick(&view->window, Qt::LeftButton, {}, view->centreOf(radio));
    VT_WAIT_FOR(modes.size() == 2);
    EXPECT_EQ(modes.last(), Mode::direct);
}

// Three states are told apart: no value yet, a value without an address, and an address. Only the
// first hides the text.
TEST_F(DashboardPageView, IntranetCardShowsTheAddressNoNetworkOrTheLookup)
{
    QQuickItem* text = view->item(u"intranetText"_s);
    ASSERT_TRUE(text);
    // None: still looked up, the star shows instead of a text.
    VT_WAIT_FOR(!text->isVisible());
    struct Case {
        QString address;
        QString shown;
    };
    for (const Case& c : { Case { QString(), u"No network"_s }, Case { u"10.0.0.2"_s, u"10.0.0.2"_s } }) {
        container->localIpProvider.set(c.address);
        VT_WAIT_FOR(text->isVisible());
        EXPECT_EQ(text->property("text").toString(), c.shown);
    }
}

// Each grid makes its own memory card, so switching grids destroys one card and creates another.
// The polling has to survive that handover and end when the view goes.
TEST_F(DashboardPageView, MemoryPollingRunsWhileAMemoryCardIsShownInEitherGrid)
{
    MemoryMonitor::Sources sources;
    // 3 × 1024 × 1024 bytes, which the card shows as 3. The core is reported as not connected, so
    // it adds nothing to the sum.
    sources.resident = [] { return qint64(3 * 1024 * 1024); };
    sources.coreConnected = [] { return false; };
    sources.coreMemory = []() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; };
    MemoryMonitor monitor(sources);
    services.memory = &monitor;
    // The old view goes before the setting changes, and the new one is built with the monitor
    // already in the services.
    view.reset();
    container->appSettingProvider.updateState([](const AppSettingProps& props) {
        return props.withDashboardWidgets({ DashboardWidget::memoryInfo, DashboardWidget::tunButton });
    });
    view = std::make_unique<DashboardView>(services, 720, 720, overlays());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view->window));
    VT_WAIT_FOR(monitor.isPolling());
    VT_WAIT_FOR(view->item(u"memoryValue"_s) && view->item(u"memoryValue"_s)->property("text").toString() == u"3"_s);
    // The plain grid's card goes and the edit grid's comes: the polling goes on.
    QPointer<QQuickItem> plain = view->item(u"memoryValue"_s);
    enterEditMode();
    VT_WAIT_FOR(plain.isNull());
    EXPECT_TRUE(monitor.isPolling());
    QPointer<QQuickItem> editing = view->item(u"memoryValue"_s);
    ASSERT_TRUE(editing);
    DashboardView::click(view->item(u"saveButton"_s));
    VT_WAIT_FOR(!view->model->editing());
    // The plain grid's card again, made anew.
    VT_WAIT_FOR(view->item(u"memoryValue"_s) && view->item(u"memoryValue"_s) != editing.data());
    EXPECT_TRUE(monitor.isPolling());
    // Destroying the view takes the last memory card with it, and the polling must have stopped by
    // the time this returns. The view also has to go before the monitor, which is local to this
    // test.
    view.reset();
    EXPECT_FALSE(monitor.isPolling());
}

// Sets the detector's state directly, so the card's three looks are checked without a lookup being
// made: flag, code as text, and neither.
TEST_F(DashboardPageView, DetectionCardDrawsTheCountryAsAFlagImageOrItsCode)
{
    QNetworkAccessManager network;
    NetworkDetector detector(*container, network);
    services.networkDetector = &detector;
    view.reset();
    view = std::make_unique<DashboardView>(services, 720, 720, overlays());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view->window));
    QQuickItem* flag = view->item(u"countryFlag"_s);
    QQuickItem* code = view->item(u"countryCode"_s);
    ASSERT_TRUE(flag);
    ASSERT_TRUE(code);
    // The value of Image.Ready in Qt Quick, since the status is read here as a plain number.
    constexpr int imageReady = 1;

    detector.state.set(NetworkDetectionState { false, IpInfo { u"203.0.113.7"_s, u"DE"_s } });
    VT_WAIT_FOR(flag->isVisible() && flag->property("status").toInt() == imageReady);
    // The flag file is named by the country code in lower case, so DE leads to de.png.
    EXPECT_EQ(flag->property("source").toUrl(), QUrl(u"qrc:/qt/qml/Vantorel/Components/flags/de.png"_s));
    EXPECT_GT(flag->width(), 0);
    EXPECT_FALSE(code->isVisible());
    // The picture saved below should show the flag in its final place.
    ASSERT_TRUE(waitUntilSettled(flag));
    EXPECT_TRUE(view->window.grabWindow().save(QDir(QStringLiteral(VANTOREL_BIN_DIR)).filePath(u"../dashboard-country-flag.png"_s)));

    // A code without a flag image is shown as text, not as a broken image.
    detector.state.set(NetworkDetectionState { false, IpInfo { u"203.0.113.7"_s, u"ZZ"_s } });
    VT_WAIT_FOR(code->isVisible());
    EXPECT_FALSE(flag->isVisible());
    EXPECT_EQ(code->property("text").toString(), u"ZZ"_s);

    // No address yet: neither.
    detector.state.set(NetworkDetectionState { true, std::nullopt });
    VT_WAIT_FOR(!code->isVisible());
    EXPECT_FALSE(flag->isVisible());
}

TEST_F(DashboardPageView, DetectionInfoButtonShowsTheTipWithoutCancel)
{
    QQuickItem* info = view->item(u"detectionInfo"_s);
    ASSERT_TRUE(info);
    DashboardView::click(info);
    // Both parts are waited for, because the dialog's texts are read from the model and not from
    // the items on screen.
    VT_WAIT_FOR(view->stack.top() && view->stack.top()->model());
    QObject* dialog = view->stack.top()->model();
    EXPECT_EQ(dialog->property("title").toString(), u"tip"_s);
    EXPECT_EQ(dialog->property("message").toString(), u"Relying on third-party api is for reference only"_s);
    EXPECT_FALSE(dialog->property("cancelable").toBool());
}

// Each kind draws in a file of its own: a name in the catalogue that does not
// lead to a view would leave its card empty.
TEST_F(DashboardPageView, EveryCardKindHasAViewThatLoads)
{
    for (const DashboardCardKind& kind : dashboardCardKinds()) {
        const QString name = enumValueName(kind.widget);
        // Compiles the card's file without creating the card, so syntax errors and missing types
        // are found while the card needs no data.
        QQmlComponent component(&view->engine, view->model->cardSource(name));
        EXPECT_TRUE(component.isReady()) << name.toStdString() << ": " << component.errorString().toStdString();
    }
    // An unknown name gives an empty source instead of a path that fails to load.
    EXPECT_TRUE(view->model->cardSource(u"noSuchCard"_s).isEmpty());
}

// With no side width the content is 720 wide and has 12 columns. A side width of 200 leaves 520
// and 8 columns. The new count is read without a wait, so the model must update at once.
TEST_F(DashboardPageView, ColumnsFollowTheContentWidth)
{
    EXPECT_EQ(view->model->columns(), 12);
    container->sideWidthProvider.set(200);
    EXPECT_EQ(view->model->columns(), 8);
}

} // namespace
