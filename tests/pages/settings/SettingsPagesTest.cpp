// The settings pages offscreen: the tools menu, the application, basic
// configuration and DNS pages with the ports dialog and the key/value editor,
// driven by real clicks and keys over a real preferences file.
#include "AwaitTask.h"
#include "ItemTree.h"
#include "PageHarness.h"
#include "SettingsPageFixture.h"
#include "TempHome.h"
#include "WaitFor.h"

#include "components/InputDialogModel.h"
#include "components/KeyValueDialogModel.h"
#include "components/MessageDialogModel.h"
#include "components/OptionsDialogModel.h"
#include "l10n/Locale.h"
#include "l10n/MessageRegistry.h"
#include "pages/settings/ApplicationSettingsModel.h"
#include "pages/settings/BasicConfigModel.h"
#include "pages/settings/DnsSettingsModel.h"
#include "pages/settings/MapInputModel.h"
#include "pages/settings/NetworkSettingsModel.h"
#include "pages/settings/PortsDialogModel.h"
#include "pages/settings/SettingsPages.h"

#include <QDir>
#include <QImage>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// ---- One table over every row of the basic configuration and DNS pages.

struct RowCase {
    // Handed to setProperty and compared with the names gathered from the meta-object. It has to
    // be a property declared by the model's own class, because inherited ones are not watched and
    // the signal check would then pass over the row.
    const char* property;
    // The value as QML would hand it over. A map travels as a list of two-element lists, key
    // first, so that the order of its entries survives.
    QVariant written;
    // Makes the same change directly on the configuration saved just before this row runs, which
    // already holds what the earlier rows wrote.
    std::function<void(Config&)> expected;
};

// Writes each row's value and compares the whole saved configuration with the
// starting one changed in that field alone; of all the model's change
// signals only the row's own fires.
void checkRows(StoredPageState& state, SettingsPageModel& model, const QList<RowCase>& rows)
{
    // Attached once for the whole table, so the writes pile up in one configuration and the order
    // of the rows matters wherever two of them touch the same property.
    model.attach(state.controller);
    const QMetaObject* meta = model.metaObject();
    for (const RowCase& row : rows) {
        SCOPED_TRACE(row.property);
        // Read afresh for each row rather than taken from startConfig(), so a row is only measured
        // against what the one before it left behind.
        Config expected = state.savedConfig();
        row.expected(expected);
        // New spies for each row, so the counts begin at zero. They are held by pointer because a
        // QSignalSpy is a QObject and can't be copied or moved into the vector.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        QStringList names;
        // Starting at propertyOffset() skips what the base classes declare, objectName among them.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // Skipped before either list grows, so names[i] and spies[i] keep speaking of the same
            // property.
            if (!property.hasNotifySignal())
                continue;
            names.append(QString::fromLatin1(property.name()));
            // The spy listens to the property's notify signal, so two properties sharing one
            // signal would fail here: writing the first would also count on the spy of the second.
            // Every property needs a signal of its own.
            spies.push_back(std::make_unique<QSignalSpy>(&model, property.notifySignal()));
        }
        // setProperty returns false for a name the class does not declare and for a value it can't
        // convert, so a misspelt row stops the table here instead of quietly creating a dynamic
        // property.
        ASSERT_TRUE(model.setProperty(row.property, row.written));
        // Comparing whole configurations catches a setter that drops or resets a neighbouring
        // field. There is no wait in between, so the saved configuration must hold the value as
        // soon as the setter has returned.
        EXPECT_EQ(state.savedConfig(), expected);
        for (size_t i = 0; i < spies.size(); ++i) {
            // One signal for the written property and none for the rest. A second emission of the
            // own signal fails just as a stray one does.
            const bool own = names[qsizetype(i)] == QLatin1String(row.property);
            EXPECT_EQ(spies[i]->count(), own ? 1 : 0) << names[qsizetype(i)].toStdString();
        }
    }
}

// Covers the rows whose fields are spread over patchClashConfig, appSettingProps and networkProps,
// and the ones whose page value has another type than the stored field: the texts "debug" and "0",
// and switches that stand for an enum.
TEST_F(SettingsPage, EveryBasicRowWritesItsFieldAloneAndAnnouncesOnlyItself)
{
    BasicConfigModel model;
    // The two globalUa rows belong in this order. The first stores an agent, the second clears it
    // with a null string; turned round, the clearing row would find no agent to clear and have no
    // change to announce.
    const QList<RowCase> rows = {
        { "logLevel", u"debug"_s, [](Config& c) { c.patchClashConfig.logLevel = LogLevel::debug; } },
        { "globalUa", u"ClashforWindows/0.19.23"_s,
            [](Config& c) { c.patchClashConfig.globalUa = u"ClashforWindows/0.19.23"_s; } },
        { "globalUa", QString(), [](Config& c) { c.patchClashConfig.globalUa.reset(); } },
        { "keepAliveInterval", u"0"_s, [](Config& c) { c.patchClashConfig.keepAliveInterval = 0; } },
        { "testUrl", u"http://t.example/204"_s, [](Config& c) { c.appSettingProps.testUrl = u"http://t.example/204"_s; } },
        { "hosts", QVariantList { QVariantList { u"b.lan"_s, u"10.0.0.2"_s }, QVariantList { u"a.lan"_s, u"10.0.0.1"_s } },
            [](Config& c) {
                // Emptied first, since the written list replaces the whole map: router.lan from
                // startConfig() must be gone afterwards, not merged with the new entries.
                c.patchClashConfig.hosts = {};
                c.patchClashConfig.hosts.insert(u"b.lan"_s, u"10.0.0.2"_s);
                c.patchClashConfig.hosts.insert(u"a.lan"_s, u"10.0.0.1"_s);
            } },
        { "ipv6", true, [](Config& c) { c.patchClashConfig.ipv6 = true; } },
        { "allowLan", true, [](Config& c) { c.patchClashConfig.allowLan = true; } },
        { "unifiedDelay", false, [](Config& c) { c.patchClashConfig.unifiedDelay = false; } },
        { "appendSystemDns", true, [](Config& c) { c.networkProps.appendSystemDns = true; } },
        { "findProcess", false, [](Config& c) { c.patchClashConfig.findProcessMode = FindProcessMode::off; } },
        { "tcpConcurrent", false, [](Config& c) { c.patchClashConfig.tcpConcurrent = false; } },
        { "geodataLoader", false, [](Config& c) { c.patchClashConfig.geodataLoader = GeodataLoader::standard; } },
        { "externalController", true,
            [](Config& c) { c.patchClashConfig.externalController = ExternalControllerStatus::open; } },
    };
    checkRows(*state, model, rows);
}

// Most of these fields lie inside dns, and the last five inside dns.fallbackFilter, so a setter
// has to carry the surrounding structures along. Losing a sibling on the way shows up in the
// comparison of the whole configuration.
TEST_F(SettingsPage, EveryDnsRowWritesItsFieldAloneThroughTheNestedCopies)
{
    DnsSettingsModel model;
    // One value serves every list row. The lambdas capture it by copy, so each keeps its own list.
    const QStringList list { u"one"_s, u"two"_s };
    const QList<RowCase> rows = {
        { "overrideDns", true, [](Config& c) { c.overrideDns = true; } },
        { "enable", false, [](Config& c) { c.patchClashConfig.dns.enable = false; } },
        // Blanks are a text like any other.
        { "listen", u"  "_s, [](Config& c) { c.patchClashConfig.dns.listen = u"  "_s; } },
        { "useHosts", false, [](Config& c) { c.patchClashConfig.dns.useHosts = false; } },
        { "useSystemHosts", false, [](Config& c) { c.patchClashConfig.dns.useSystemHosts = false; } },
        { "ipv6", true, [](Config& c) { c.patchClashConfig.dns.ipv6 = true; } },
        { "respectRules", true, [](Config& c) { c.patchClashConfig.dns.respectRules = true; } },
        { "preferH3", true, [](Config& c) { c.patchClashConfig.dns.preferH3 = true; } },
        { "enhancedMode", u"hosts"_s, [](Config& c) { c.patchClashConfig.dns.enhancedMode = DnsMode::hosts; } },
        { "fakeIpRange", u"10.9.0.1/16"_s, [](Config& c) { c.patchClashConfig.dns.fakeIpRange = u"10.9.0.1/16"_s; } },
        { "fakeIpFilter", list, [list](Config& c) { c.patchClashConfig.dns.fakeIpFilter = list; } },
        { "defaultNameserver", list, [list](Config& c) { c.patchClashConfig.dns.defaultNameserver = list; } },
        { "nameserverPolicy", QVariantList { QVariantList { u"x.com"_s, u"1.1.1.1"_s } },
            [](Config& c) {
                // The written policy stands for the complete map, so whatever the defaults hold is
                // removed before the single entry goes in.
                c.patchClashConfig.dns.nameserverPolicy = {};
                c.patchClashConfig.dns.nameserverPolicy.insert(u"x.com"_s, u"1.1.1.1"_s);
            } },
        { "nameserver", list, [list](Config& c) { c.patchClashConfig.dns.nameserver = list; } },
        { "fallback", list, [list](Config& c) { c.patchClashConfig.dns.fallback = list; } },
        { "proxyServerNameserver", list, [list](Config& c) { c.patchClashConfig.dns.proxyServerNameserver = list; } },
        { "geoip", false, [](Config& c) { c.patchClashConfig.dns.fallbackFilter.geoip = false; } },
        { "geoipCode", u"US"_s, [](Config& c) { c.patchClashConfig.dns.fallbackFilter.geoipCode = u"US"_s; } },
        { "geosite", list, [list](Config& c) { c.patchClashConfig.dns.fallbackFilter.geosite = list; } },
        { "ipcidr", list, [list](Config& c) { c.patchClashConfig.dns.fallbackFilter.ipcidr = list; } },
        { "domain", list, [list](Config& c) { c.patchClashConfig.dns.fallbackFilter.domain = list; } },
    };
    checkRows(*state, model, rows);
}

// ---- The ports check.

TEST(PortsCheck, RangesNumbersAndConflictsCompareAsNumbers)
{
    // One call checks one field but gets all five texts, because a conflict depends on the others.
    // The indexes run mixed, port, socks, redir, tproxy, the same order as the portField items in
    // the dialog.
    struct Case {
        int field;
        std::array<QString, 5> texts;
        QString error;
    };
    const QString mixedRange = u"Mixed Port must be between 1024 and 49151"_s;
    const QString conflict = u"Please enter a different port"_s;
    // Both ends of the range are valid: 1024 and 49151 pass, 1023 and 49152 fail. Zero means off
    // for the four extra ports and is accepted there, while for field 0 it is merely a number
    // below the range. "01080" clashes with "1080" because both read as 1080, and the blanks round
    // " 7890 " do not hide its clash with the mixed port.
    const Case cases[] = {
        { 0, { u"1023"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }, mixedRange },
        { 0, { u"1024"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }, {} },
        { 0, { u"49151"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }, {} },
        { 0, { u"49152"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }, mixedRange },
        { 0, { u"80a"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }, u"Mixed Port must be a number"_s },
        { 0, { u""_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }, u"Mixed Port cannot be empty"_s },
        // The mixed port is never off.
        { 0, { u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }, mixedRange },
        { 2, { u"7890"_s, u"0"_s, u"1023"_s, u"0"_s, u"0"_s }, u"Socks Port must be between 1024 and 49151"_s },
        { 4, { u"7890"_s, u"0"_s, u"0"_s, u"0"_s, u"x"_s }, u"Tproxy Port must be a number"_s },
        // Numbers, not texts, clash.
        { 0, { u"01080"_s, u"1080"_s, u"0"_s, u"0"_s, u"0"_s }, conflict },
        { 1, { u"7890"_s, u" 7890 "_s, u"0"_s, u"0"_s, u"0"_s }, conflict },
        { 1, { u"7890"_s, u"7891"_s, u"0"_s, u"0"_s, u"0"_s }, {} },
        // Off in all four extra fields: valid, and zeros never clash.
        { 3, { u"7890"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s }, {} },
        { 1, { u"7890"_s, u"0"_s, u"00"_s, u"0"_s, u"0"_s }, {} },
    };
    for (const Case& c : cases) {
        // No error becomes an empty string, which matches the {} in the table because Qt treats
        // null and empty strings as equal.
        const QString error = PortsDialogModel::validatePortField(c.field, c.texts).value_or(QString());
        EXPECT_EQ(error, c.error) << c.field << ": " << c.texts[c.field].toStdString();
    }
}

// ---- The tools page.

TEST_F(SettingsPage, ToolsPageListsTheHiddenPagesTheSettingsAndOtherOnlyInDeveloperMode)
{
    // The page is the scene's own root content and not a route, so the overlay stack is empty here
    // and item() falls through to the scene.
    load("ToolsPage { objectName: \"tools\"; anchors.fill: parent }");
    // In the 720-point window the bar shows the desktop entries: three cards.
    EXPECT_TRUE(item(u"requestsCard"_s));
    EXPECT_TRUE(item(u"connectionsCard"_s));
    EXPECT_TRUE(item(u"resourcesCard"_s));
    // Null means the card does not exist at all. A hidden item would still be found, as
    // otherHeader shows further down.
    EXPECT_FALSE(item(u"logsCard"_s));
    EXPECT_EQ(item(u"requestsCard"_s)->property("title").toString(), u"Requests"_s);
    EXPECT_EQ(item(u"requestsCard"_s)->property("subtitle").toString(), u"View recently request records"_s);

    const char* entries[] = { "themeEntry", "backupAndRestoreEntry", "hotkeyManagementEntry", "basicConfigEntry",
        "advancedConfigEntry", "applicationEntry" };
    // Starts below zero so that a first entry at the very top passes. The strict comparison also
    // refuses two entries at the same height.
    double lastY = -1;
    for (const char* name : entries) {
        QQuickItem* entry = item(QString::fromLatin1(name));
        ASSERT_TRUE(entry) << name;
        // Scene coordinates keep the entries comparable even when they sit under different
        // parents.
        const double y = entry->mapToScene(QPointF(0, 0)).y();
        EXPECT_GT(y, lastY) << name;
        lastY = y;
    }
    EXPECT_EQ(item(u"themeEntry"_s)->property("subtitle").toString(), u"Set dark mode,adjust the color"_s);
    // The entry is missing altogether while the header exists but is hidden, hence a null check
    // for one and isVisible() for the other.
    EXPECT_FALSE(item(u"developerEntry"_s));
    EXPECT_FALSE(item(u"otherHeader"_s)->isVisible());
    saveScreenshot(scene->window, u"tools-page.png"_s);

    // Developer mode adds the Other section while the page stays.
    container->appSettingProvider.update([](AppSettingProps s) {
        // The updater gets a copy of the settings and returns it changed, so the other fields keep
        // their values.
        s.developerMode = true;
        return s;
    });
    // Waits for the item to be created before the next line dereferences it.
    VT_WAIT_FOR(item(u"developerEntry"_s) != nullptr);
    EXPECT_EQ(item(u"developerEntry"_s)->property("title").toString(), u"Developer mode"_s);
    EXPECT_TRUE(item(u"otherHeader"_s)->isVisible());

    // In the mobile view mode the Logs card follows the Logcat switch.
    container->viewSizeProvider.set(ViewSize { 500, 720 });
    // Only the provider's size has changed; the window itself is still 720 wide. The card stays
    // away because openLogs is still off, and the next update supplies that second condition.
    EXPECT_FALSE(item(u"logsCard"_s));
    container->appSettingProvider.update([](AppSettingProps s) {
        s.openLogs = true;
        return s;
    });
    VT_WAIT_FOR(item(u"logsCard"_s) != nullptr);
}

// The pointer to the entry is fetched once and used again after the switch, so the same item has
// to change its text in place. The page is neither reloaded nor rebuilt by the test.
TEST_F(SettingsPage, ToolsPageRelabelsAtOnceWithTheLanguage)
{
    load("ToolsPage { objectName: \"tools\"; anchors.fill: parent }");
    QQuickItem* basic = item(u"basicConfigEntry"_s);
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->property("title").toString(), u"Basic configuration"_s);
    // Kept as a copy, since the card's title is about to change.
    const QString english = item(u"requestsCard"_s)->property("title").toString();

    // Loads into the registry that SetUp installed. The checks follow without a wait, so the
    // bindings must have run by the time this returns. They ask only that the texts differ from
    // the English ones, not for a particular translation.
    registry.loadAppLocalizations(*l10n::parseLocaleText(u"ru"_s));
    EXPECT_NE(basic->property("title").toString(), u"Basic configuration"_s);
    EXPECT_NE(basic->property("subtitle").toString(), u"Modify the basic configuration globally"_s);
    EXPECT_NE(item(u"requestsCard"_s)->property("title").toString(), english);
}

TEST_F(SettingsPage, ToolsEntriesOpenTheirPagesAndBackReturns)
{
    load("ToolsPage { objectName: \"tools\"; anchors.fill: parent }");
    // Both names are objectNames: the one to click on the tools page and the one the opened page's
    // content carries.
    struct Entry {
        const char* entry;
        const char* page;
    };
    const Entry entries[] = { { "basicConfigEntry", "BasicConfigPage" }, { "advancedConfigEntry", "AdvancedConfigPage" },
        { "applicationEntry", "ApplicationSettingsPage" }, { "backupAndRestoreEntry", "BackupAndRestorePage" } };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.entry);
        click(QString::fromLatin1(e.entry));
        // The tools page is not on the stack, so a count of one means that exactly one page has
        // opened.
        VT_WAIT_FOR(stack->count() == 1);
        EXPECT_EQ(topPageName(), QString::fromLatin1(e.page));
        // The page slides in from the side, so the test waits until its left edge stands at 0
        // before it looks for the back button.
        settle();
        click(u"backButton"_s);
        // The route must be off the stack before the next turn, or the click meant for the tools
        // page would meet the page that is leaving.
        VT_WAIT_FOR(stack->count() == 0);
    }

    // A back tap on a page above another closes the top page only.
    click(u"advancedConfigEntry"_s);
    VT_WAIT_FOR(topPageName() == u"AdvancedConfigPage"_s);
    settle();
    click(u"dnsEntry"_s);
    VT_WAIT_FOR(topPageName() == u"DnsPage"_s);
    settle();
    // item() searches from the top route down, so this is the button of the DNS page even if the
    // page below has one of the same name.
    click(u"backButton"_s);
    VT_WAIT_FOR(topPageName() == u"AdvancedConfigPage"_s);
    // Had the tap closed the page below too, it would be gone once the top one has played out.
    ASSERT_TRUE(waitUntilExited(stack));
    EXPECT_EQ(stack->count(), 1);
}

// ---- The application page.

TEST_F(SettingsPage, ApplicationRowsInOrderEachTapWritesOnlyItsField)
{
    load("ApplicationSettingsPage { anchors.fill: parent }");
    // The pointer to member ties each row to its field, so the loop can flip exactly that field in
    // the expected settings. It also pins down pairs whose names differ, such as tabAnimationItem
    // and isAnimateToPage.
    struct Row {
        const char* name;
        QString title;
        bool AppSettingProps::*field;
    };
    const Row rows[] = {
        { "minimizeOnExitItem", u"Minimize on exit"_s, &AppSettingProps::minimizeOnExit },
        { "autoLaunchItem", u"Auto launch"_s, &AppSettingProps::autoLaunch },
        { "silentLaunchItem", u"SilentLaunch"_s, &AppSettingProps::silentLaunch },
        { "autoRunItem", u"AutoRun"_s, &AppSettingProps::autoRun },
        { "tabAnimationItem", u"Tab animation"_s, &AppSettingProps::isAnimateToPage },
        { "logcatItem", u"Logcat"_s, &AppSettingProps::openLogs },
        { "closeConnectionsItem", u"Auto close connections"_s, &AppSettingProps::closeConnections },
        { "proxyTrafficOnlyItem", u"Only statistics proxy"_s, &AppSettingProps::onlyStatisticsProxy },
    };
    EXPECT_EQ(item(u"title"_s)->property("text").toString(), u"Application"_s);
    double lastY = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QQuickItem* rowItem = item(QString::fromLatin1(row.name));
        ASSERT_TRUE(rowItem);
        EXPECT_EQ(rowItem->property("title").toString(), row.title);
        // y() is relative to the parent, so this order check relies on the rows sharing one.
        EXPECT_GT(rowItem->y(), lastY);
        lastY = rowItem->y();
        // Taken from the saved settings just before the tap, so it includes the flips of the
        // earlier rows. Comparing the whole structure afterwards shows that the tap changed no
        // second field.
        AppSettingProps expected = state->savedConfig().appSettingProps;
        expected.*row.field = !(expected.*row.field);
        click(QString::fromLatin1(row.name));
        EXPECT_EQ(state->savedConfig().appSettingProps, expected);
        // The switch on screen has to follow the stored value, not just the file.
        EXPECT_EQ(rowItem->property("value").toBool(), expected.*row.field);
    }
}

// ---- The basic configuration page.

class BasicPage : public SettingsPage {
protected:
    // Loads the page once the stored state is ready, so each test begins on a finished page.
    void SetUp() override
    {
        SettingsPage::SetUp();
        // A failed ASSERT only leaves the function it stands in, so without this check the page
        // would be loaded over a state that was never set up.
        if (!HasFatalFailure())
            load("BasicConfigPage { anchors.fill: parent }");
    }
};

// Checks the screen order, the subtitles for the starting values and the port row, which combines
// the stored port with the one in use for the session.
TEST_F(BasicPage, RowsShowTheirValuesAndThePortWithTheSessionPort)
{
    const char* order[] = { "logLevelItem", "uaItem", "keepAliveItem", "testUrlItem", "portItem", "hostsItem",
        "ipv6Item", "allowLanItem", "unifiedDelayItem", "appendSystemDnsItem", "findProcessItem", "tcpConcurrentItem",
        "geodataLoaderItem", "externalControllerItem" };
    double lastY = -1;
    for (const char* name : order) {
        QQuickItem* row = item(QString::fromLatin1(name));
        ASSERT_TRUE(row) << name;
        EXPECT_GT(row->y(), lastY) << name;
        lastY = row->y();
    }
    // No stored agent is shown as "Default", and the interval of 30 gets its unit appended.
    EXPECT_EQ(item(u"uaItem"_s)->property("subtitle").toString(), u"Default"_s);
    EXPECT_EQ(item(u"keepAliveItem"_s)->property("subtitle").toString(), u"30 Seconds"_s);
    EXPECT_EQ(item(u"logLevelItem"_s)->property("subtitle").toString(), u"error"_s);
    EXPECT_EQ(item(u"hostsItem"_s)->property("title").toString(), u"Hosts"_s);
    QQuickItem* port = item(u"portItem"_s);
    EXPECT_EQ(port->property("subtitle").toString(), u"7777"_s);
    // A session port that differs from the stored one is shown behind an arrow: 7777 stored and
    // 7778 in use give "7777 → 7778". Clearing it brings back the plain number. The same item is
    // read each time, so the subtitle updates in place.
    container->sessionMixedPortProvider.set(7778);
    EXPECT_EQ(port->property("subtitle").toString(), u"7777 → 7778"_s);
    container->sessionMixedPortProvider.set(std::nullopt);
    EXPECT_EQ(port->property("subtitle").toString(), u"7777"_s);

    // A mode other than always shows the switch off; on stores always.
    container->patchClashConfigProvider.update([](ClashConfig c) {
        c.findProcessMode = FindProcessMode::off;
        return c;
    });
    EXPECT_FALSE(item(u"findProcessItem"_s)->property("value").toBool());
    // The tap turns the switch on, and the row has to translate that into the enum value always.
    click(u"findProcessItem"_s);
    EXPECT_EQ(patch().findProcessMode, FindProcessMode::always);
    saveScreenshot(scene->window, u"basic-config-page.png"_s);
}

// Closing without a choice and choosing "Default" could both arrive as "no agent". The row must
// tell them apart: the first leaves the stored agent alone, the second clears it.
TEST_F(BasicPage, DismissingTheUaDialogKeepsTheAgentAndDefaultClearsIt)
{
    container->patchClashConfigProvider.update([](ClashConfig c) {
        c.globalUa = u"clash-verge/v2.4.2"_s;
        return c;
    });
    click(u"uaItem"_s);
    // topModel() gives null when the top route carries a model of another type, so the assertion
    // also proves that the right kind of dialog opened.
    auto* dialog = topModel<OptionsDialogModel>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"UA"_s);
    EXPECT_EQ(dialog->labels(), (QStringList { u"Default"_s, u"clash-verge/v2.4.2"_s, u"ClashforWindows/0.19.23"_s }));
    // "Default" takes index 0, so the stored clash-verge agent is found at 1.
    EXPECT_EQ(dialog->currentIndex(), 1);
    stack->top()->dismiss();
    VT_WAIT_FOR(stack->count() == 0);
    // Checked both in the provider and in the saved file, since a write could reach one without
    // the other.
    EXPECT_EQ(patch().globalUa, std::optional<QString>(u"clash-verge/v2.4.2"_s));
    EXPECT_EQ(state->savedConfig().patchClashConfig.globalUa, std::optional<QString>(u"clash-verge/v2.4.2"_s));

    click(u"uaItem"_s);
    ASSERT_TRUE(topModel<OptionsDialogModel>());
    // The model is fetched again because the second click opened a new dialog; the pointer from
    // above belongs to the dismissed one.
    topModel<OptionsDialogModel>()->choose(0);
    VT_WAIT_FOR(!patch().globalUa.has_value());
    EXPECT_EQ(item(u"uaItem"_s)->property("subtitle").toString(), u"Default"_s);
}

// Only whole numbers from zero up are accepted. A fraction or a minus sign gets the same message
// as letters do, and a refused text leaves the dialog open.
TEST_F(BasicPage, KeepAliveRefusesEmptyFractionsLettersAndNegativesAndOffersReset)
{
    click(u"keepAliveItem"_s);
    auto* dialog = topModel<InputDialogModel>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Tcp keep alive interval"_s);
    EXPECT_EQ(dialog->suffixText(), u"Seconds"_s);
    const std::pair<QString, QString> refused[] = {
        { QString(), u"Interval cannot be empty"_s },
        { u"3.5"_s, u"Interval must be a number"_s },
        { u"abc"_s, u"Interval must be a number"_s },
        { u"-5"_s, u"Interval must be a number"_s },
    };
    // All four texts go through the same dialog, which works only because each refusal keeps it
    // open.
    for (const auto& [text, error] : refused) {
        dialog->edit(text);
        dialog->submit();
        EXPECT_EQ(dialog->errorText(), error) << text.toStdString();
        EXPECT_FALSE(dialog->closed());
    }
    EXPECT_EQ(patch().keepAliveInterval, 30);
    // Zero is a valid interval, unlike the empty text, and has to be stored as 0 rather than taken
    // for "not set".
    dialog->edit(u"0"_s);
    dialog->submit();
    VT_WAIT_FOR(patch().keepAliveInterval == 0);

    // Away from the default the dialog offers Reset, which closes with it.
    VT_WAIT_FOR(stack->count() == 0);
    click(u"keepAliveItem"_s);
    ASSERT_TRUE(topModel<InputDialogModel>());
    // Reset is offered because the stored interval is now 0 and the default is 30.
    EXPECT_TRUE(topModel<InputDialogModel>()->showReset());
    topModel<InputDialogModel>()->reset();
    VT_WAIT_FOR(patch().keepAliveInterval == 30);
}

TEST_F(BasicPage, TestUrlNeedsAnAcceptedScheme)
{
    click(u"testUrlItem"_s);
    auto* dialog = topModel<InputDialogModel>();
    ASSERT_TRUE(dialog);
    dialog->edit(u"example.com/204"_s);
    dialog->submit();
    EXPECT_EQ(dialog->errorText(), u"Test url must be a url"_s);
    dialog->edit(u"ftp://anything at all"_s);
    dialog->submit();
    VT_WAIT_FOR(container->appSettingProvider.value().testUrl == u"ftp://anything at all"_s);
}

// Drags the row under the first row's centre down by `rows` rows.
void dragFirstRow(PageScene& scene, QQuickItem* list, QQuickItem* row, double rows)
{
    // The grip point is worked out from the list and not from the row, so it hits the first row
    // only while the list is scrolled to its top.
    const QPointF top = list->mapToScene(QPointF(list->width() / 2, 0));
    QPoint at = (top + QPointF(0, 16 + row->height() / 2)).toPoint();
    QTest::mousePress(&scene.window, Qt::LeftButton, {}, at);
    // Moves in thirty small steps, as a hand would, instead of one jump. Truncating and adding one
    // keeps each step at least one point long and lets the drag end a little past the asked
    // distance: with a 60-point row and two rows a step is 5 points, 150 in all for a distance of
    // 120.
    for (int step = 0; step < 30; ++step) {
        at.ry() += int(row->height() * rows / 30) + 1;
        QTest::mouseMove(&scene.window, at, 10);
    }
    QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, at);
}

// Follows one map through the editor: a refused duplicate, an added entry, a dragged row, and the
// write when the page is left. The order of the entries counts as much as their content.
TEST_F(BasicPage, HostsEditorRefusesADuplicateKeyDragsAndHandsTheMapBack)
{
    container->patchClashConfigProvider.update([](ClashConfig c) {
        // Drops the starting router.lan entry, so the editor opens with exactly the three hosts
        // below.
        c.hosts = {};
        c.hosts.insert(u"a.lan"_s, u"10.0.0.1"_s);
        c.hosts.insert(u"b.lan"_s, u"10.0.0.2"_s);
        c.hosts.insert(u"c.lan"_s, u"10.0.0.3"_s);
        return c;
    });
    click(u"hostsItem"_s);
    VT_WAIT_FOR(topPageName() == u"hostsEditor"_s);
    settle();
    // The editor's model is read from a property of the page, unlike the dialogs, whose model
    // hangs on the route. A wrong type yields null and stops the test at the assertion.
    auto* editor = stack->top()->content()->property("editor").value<MapInputModel*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(item(u"title"_s)->property("text").toString(), u"Hosts"_s);
    // All rows share this objectName and the search returns the first it finds, which the title
    // check confirms to be a.lan.
    QQuickItem* firstRow = item(u"editorRow"_s);
    ASSERT_TRUE(firstRow);
    EXPECT_EQ(firstRow->property("title").toString(), u"a.lan"_s);
    EXPECT_EQ(firstRow->property("subtitle").toString(), u"10.0.0.1"_s);

    click(u"addButton"_s);
    auto* dialog = topModel<KeyValueDialogModel>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->hasKey());
    EXPECT_EQ(dialog->keyLabel(), u"Key"_s);
    // b.lan is already in the map, so confirm() must report the key and keep the dialog open. The
    // next attempt with d.lan then goes through the same dialog.
    dialog->editKey(u"b.lan"_s);
    dialog->editValue(u"10.0.0.9"_s);
    dialog->confirm();
    EXPECT_EQ(dialog->keyError(), u"Current Key already exists"_s);
    EXPECT_FALSE(dialog->closed());
    dialog->editKey(u"d.lan"_s);
    dialog->confirm();
    VT_WAIT_FOR(editor->rowCount() == 4);
    VT_WAIT_FOR(topModel<KeyValueDialogModel>() == nullptr);

    // The first row dragged below the third.
    ASSERT_TRUE(waitUntilExited(stack));
    ASSERT_TRUE(waitUntilSettled(item(u"editorRow"_s)));
    // Moving down by two rows takes a.lan from index 0 to index 2, so a, b, c, d becomes b, c, a,
    // d.
    dragFirstRow(*scene, item(u"editorList"_s), item(u"editorRow"_s), 2);
    // Each entry is a list of key and value, so value(0) is the key. The count is checked as well,
    // because a drag must move an entry and neither lose nor double one.
    VT_WAIT_FOR(MapInputModel::fromEntryList(editor->entryList()).size() == 4
        && editor->entryList().at(2).toList().value(0).toString() == u"a.lan"_s);
    // The press and release of a drag must not also count as a tap on the row, which would open
    // the entry dialog.
    EXPECT_EQ(topModel<KeyValueDialogModel>(), nullptr);
    // Nothing is written before leaving.
    EXPECT_EQ(patch().hosts.size(), 3);

    click(u"backButton"_s);
    VT_WAIT_FOR(stack->count() == 0);
    const OrderedMap<QString, QString> hosts = state->savedConfig().patchClashConfig.hosts;
    QStringList keys;
    for (const auto& [key, value] : hosts)
        keys.append(key);
    // The saved map keeps the order of the rows, with the new d.lan last.
    EXPECT_EQ(keys, (QStringList { u"b.lan"_s, u"c.lan"_s, u"a.lan"_s, u"d.lan"_s }));
}

// hasChanges() records that an entry was confirmed; it is not a comparison with the original map.
// Confirming router.lan untouched sets it although the content is still equal to the start.
TEST_F(BasicPage, AnEditedEntryKeepsTheMapResetEvenWhenEditedBack)
{
    click(u"hostsItem"_s);
    VT_WAIT_FOR(topPageName() == u"hostsEditor"_s);
    settle();
    auto* editor = stack->top()->content()->property("editor").value<MapInputModel*>();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->hasChanges());
    // Opens the dialog for the first row through the model, without a click.
    editor->editAt(0);
    auto* dialog = topModel<KeyValueDialogModel>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->keyText(), u"router.lan"_s);
    EXPECT_EQ(dialog->valueText(), u"192.168.1.1"_s);
    // Its own key passes the check.
    dialog->confirm();
    VT_WAIT_FOR(editor->hasChanges());
    EXPECT_EQ(MapInputModel::fromEntryList(editor->entryList()), startConfig().patchClashConfig.hosts);
    EXPECT_TRUE(item(u"resetButton"_s)->isVisible());
}

// ---- The ports dialog.

class PortsDialog : public BasicPage {
protected:
    // Opens the dialog and waits until its route has entered and the column has its resting
    // height, so callers can click fields at once. ASSERT needs a function returning void, so this
    // one uses EXPECT and may return null; callers assert on the result.
    PortsDialogModel* open()
    {
        click(u"portItem"_s);
        auto* dialog = topModel<PortsDialogModel>();
        EXPECT_TRUE(dialog);
        // The first operand keeps the wait from running when no ports dialog is on top.
        EXPECT_TRUE(dialog && waitUntilEntered(stack->top()));
        if (dialog)
            waitForBox();
        return dialog;
    }
    // The column's height once it has grown or shrunk to the dialog's state.
    double boxHeightFor(bool expanded) const
    {
        // The first child of the box is the column with the five fields. Collapsed, only the first
        // field counts; expanded, the column's full implicit height does. In both cases its offset
        // from the top of the box is added.
        QQuickItem* column = item(u"fieldsBox"_s)->childItems().value(0);
        return column->y() + (expanded ? column->implicitHeight() : item(u"portField0"_s)->height());
    }
    // Until the column stands at its height for the dialog's state.
    void waitForBox()
    {
        // Needs the ports dialog on top, since the model is dereferenced unchecked. After toggling
        // the dialog, call this before type(), which clicks the field where it is at that moment.
        const bool expanded = topModel<PortsDialogModel>()->expanded();
        VT_WAIT_FOR(item(u"fieldsBox"_s)->height() == boxHeightFor(expanded));
    }
    void type(int field, const QString& text)
    {
        // Fields are addressed by the same index as in texts() and errors(), 0 being the mixed
        // port.
        QQuickItem* input = item(u"portField"_s + QString::number(field));
        ASSERT_TRUE(input);
        scene->click(input);
        // Selects and deletes what is there first, because the fields open filled and the new
        // digits would otherwise be added to the old ones.
        QTest::keyClick(&scene->window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&scene->window, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(&scene->window, c.toLatin1());
    }
};

// With the dialog collapsed only the mixed port can be typed, yet submitting stores all five: 7890
// replaces 7777 and the hidden ones go back as the zeros they came with.
TEST_F(PortsDialog, CollapsedSubmitsTheMixedPortAndEnterSubmits)
{
    PortsDialogModel* dialog = open();
    ASSERT_TRUE(dialog);
    // A field cut off by the collapsed box may still report itself visible, so the check fails
    // only if it is visible and the box is also tall enough to show it.
    EXPECT_FALSE(item(u"portField1"_s)->isVisible() && item(u"fieldsBox"_s)->height() > 100);
    type(0, u"7890"_s);
    EXPECT_EQ(dialog->texts().at(0), u"7890"_s);
    QTest::keyClick(&scene->window, Qt::Key_Return);
    VT_WAIT_FOR(stack->count() == 0);
    const ClashConfig saved = state->savedConfig().patchClashConfig;
    EXPECT_EQ(saved.mixedPort, 7890);
    // The four others stay off.
    EXPECT_EQ(saved.port, 0);
    EXPECT_EQ(saved.socksPort, 0);
    EXPECT_EQ(saved.redirPort, 0);
    EXPECT_EQ(saved.tproxyPort, 0);
}

// Proves that the box passes through heights in between and does not jump, then that collapsing
// loses no typed text.
TEST_F(PortsDialog, ExpandingAnimatesTheColumnAndTurnsTheIcon)
{
    PortsDialogModel* dialog = open();
    ASSERT_TRUE(dialog);
    QQuickItem* box = item(u"fieldsBox"_s);
    const double collapsed = box->height();
    QQuickItem* icon = item(u"expandIcon"_s);
    EXPECT_EQ(icon->rotation(), 0);
    EXPECT_EQ(collapsed, boxHeightFor(false));
    click(u"expandButton"_s);
    EXPECT_TRUE(dialog->expanded());
    // It grows through the heights between to the column's full height.
    const double expanded = boxHeightFor(true);
    // Five fields in place of one, so well over four times the height.
    EXPECT_GT(expanded, collapsed * 4);
    // The condition of the wait stores each height it samples, so this ends up as the first one
    // seen above the collapsed height. A box that jumped would already be at its full height then,
    // and the later comparison would fail.
    double midway = collapsed;
    VT_WAIT_FOR((midway = box->height()) > collapsed);
    VT_WAIT_FOR(box->height() == expanded);
    EXPECT_LT(midway, expanded);
    VT_WAIT_FOR(icon->rotation() == 180);
    saveScreenshot(scene->window, u"ports-dialog-expanded.png"_s);

    // Hidden texts are kept when collapsing and expanding again.
    type(2, u"7891"_s);
    click(u"expandButton"_s);
    // Follows the previous click with no wait of its own; click() waits until the button is in
    // place.
    click(u"expandButton"_s);
    EXPECT_EQ(dialog->texts().at(2), u"7891"_s);
}

// Every field holds a number from the start, 7777 for the mixed port and 0 for the others, and the
// label has to stay readable above it.
TEST_F(PortsDialog, FilledFieldsKeepShowingTheirLabels)
{
    PortsDialogModel* dialog = open();
    ASSERT_TRUE(dialog);
    click(u"expandButton"_s);
    waitForBox();
    const QStringList expected { u"Mixed Port"_s, u"Port"_s, u"Socks Port"_s, u"Redir Port"_s, u"Tproxy Port"_s };
    for (int field = 0; field < 5; ++field) {
        SCOPED_TRACE(field);
        QQuickItem* input = item(u"portField"_s + QString::number(field));
        ASSERT_TRUE(input);
        ASSERT_FALSE(input->property("text").toString().isEmpty()) << "the dialog opens filled";
        // Searched inside the field, since each of the five has a label of this name.
        QQuickItem* label = findItem(input, u"fieldLabel"_s);
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->property("text").toString(), expected[field]);
        // Raised onto the border, clear of the number.
        EXPECT_LT(label->y() + label->height(), input->height() / 2);
    }
}

// Submitting checks the hidden fields too. One that fails must open the dialog again so its
// message can be seen, and a single bad port holds back the whole set.
TEST_F(PortsDialog, AFailingHiddenFieldExpandsWithItsMessageAndNothingIsWritten)
{
    PortsDialogModel* dialog = open();
    ASSERT_TRUE(dialog);
    click(u"expandButton"_s);
    waitForBox();
    // 80 lies below 1024. The message is there while typing, before anything is submitted.
    type(1, u"80"_s);
    EXPECT_EQ(dialog->errors().at(1), u"Port must be between 1024 and 49151"_s);
    click(u"expandButton"_s);
    waitForBox();
    EXPECT_FALSE(dialog->expanded());
    click(u"submit"_s);
    EXPECT_TRUE(dialog->expanded());
    EXPECT_EQ(dialog->errors().at(1), u"Port must be between 1024 and 49151"_s);
    EXPECT_FALSE(dialog->closed());
    EXPECT_EQ(patch().mixedPort, 7777);

    // A tap outside the dialog writes nothing.
    waitForBox();
    // A valid port this time, so nothing but the dismissal can keep it from being stored.
    type(1, u"8080"_s);
    // The dialog must still be the top route after the typing, so that dismiss() reaches it and
    // not something else.
    ASSERT_EQ(topModel<PortsDialogModel>(), dialog);
    stack->top()->dismiss();
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(patch().port, 0);
}

// The question opens as a second route above the ports dialog. Refusing it returns to the same
// dialog with nothing written; agreeing stores the defaults and closes both.
TEST_F(PortsDialog, ResetAsksFirstThenStoresTheDefaultsAndCloses)
{
    PortsDialogModel* dialog = open();
    ASSERT_TRUE(dialog);
    click(u"reset"_s);
    auto* ask = topModel<MessageDialogModel>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->message(), u"Make sure to reset"_s);
    stack->top()->close(false);
    // Comparing with the earlier pointer shows that the ports dialog stayed open underneath and
    // was not opened anew.
    VT_WAIT_FOR(topModel<PortsDialogModel>() == dialog);
    EXPECT_EQ(patch().mixedPort, 7777);

    click(u"reset"_s);
    ASSERT_TRUE(topModel<MessageDialogModel>());
    stack->top()->close(true);
    VT_WAIT_FOR(stack->count() == 0);
    const ClashConfig saved = state->savedConfig().patchClashConfig;
    // The default mixed port, not the 7777 the test started with. The tun device checked below
    // shows that the reset is limited to the ports.
    EXPECT_EQ(saved.mixedPort, 26800);
    EXPECT_EQ(saved.port + saved.socksPort + saved.redirPort + saved.tproxyPort, 0);
    EXPECT_EQ(saved.tun.device, u"utun9"_s);
}

// ---- The DNS page.

class DnsPage : public SettingsPage {
protected:
    // Same order as for the basic page: the stored state first, and the page only if that
    // succeeded.
    void SetUp() override
    {
        SettingsPage::SetUp();
        if (!HasFatalFailure())
            load("DnsPage { anchors.fill: parent }");
    }
};

// Walks the rows in the order of the table, so moving a row on the page means moving it here as
// well.
TEST_F(DnsPage, RowsInScreenOrderWithTheFixedTitles)
{
    const std::pair<const char*, QString> rows[] = {
        { "overrideDnsRow", u"Override Dns"_s }, { "enableRow", u"Status"_s }, { "listenRow", u"Listen"_s },
        { "useHostsRow", u"Use hosts"_s }, { "useSystemHostsRow", u"Use system hosts"_s }, { "ipv6Row", u"IPv6"_s },
        { "respectRulesRow", u"Respect rules"_s }, { "preferH3Row", u"PreferH3"_s }, { "enhancedModeRow", u"DNS mode"_s },
        { "fakeIpRangeRow", u"Fakeip range"_s }, { "fakeIpFilterRow", u"Fakeip filter"_s },
        { "defaultNameserverRow", u"Default nameserver"_s }, { "nameserverPolicyRow", u"Nameserver policy"_s },
        { "nameserverRow", u"Nameserver"_s }, { "fallbackRow", u"Fallback"_s }, { "proxyServerNameserverRow", u"Proxy nameserver"_s },
        { "geoipRow", u"Geoip"_s }, { "geoipCodeRow", u"Geoip code"_s }, { "geositeRow", u"Geosite"_s },
        { "ipcidrRow", u"Ipcidr"_s }, { "domainRow", u"Domain"_s },
    };
    EXPECT_EQ(item(u"title"_s)->property("text").toString(), u"DNS"_s);
    double lastY = -1;
    for (const auto& [name, title] : rows) {
        QQuickItem* row = item(QString::fromLatin1(name));
        ASSERT_TRUE(row) << name;
        EXPECT_EQ(row->property("title").toString(), title);
        EXPECT_GT(row->y(), lastY) << name;
        lastY = row->y();
    }
    EXPECT_EQ(item(u"listenRow"_s)->property("subtitle").toString(), u"127.0.0.1:26053"_s);
    EXPECT_EQ(item(u"enhancedModeRow"_s)->property("subtitle").toString(), u"fakeIp"_s);
    saveScreenshot(scene->window, u"dns-page.png"_s);
}

// The reset covers the dns part alone. The log level, the mixed port and the override switch lie
// outside it and have to survive, which is why they are set to something other than their usual
// values beforehand.
TEST_F(DnsPage, ResetCancelledChangesNothingConfirmedRestoresTheLoopbackDefaults)
{
    container->overrideDnsProvider.set(true);
    container->patchClashConfigProvider.update([](ClashConfig c) {
        c.logLevel = LogLevel::debug;
        c.dns.listen = u"0.0.0.0:53"_s;
        c.dns.enhancedMode = DnsMode::hosts;
        c.dns.fallbackFilter.geoipCode = u"US"_s;
        return c;
    });
    // A copy, because patch() returns a reference to the live value and would otherwise be
    // compared with itself.
    const ClashConfig changed = patch();

    click(u"dnsResetButton"_s);
    auto* ask = topModel<MessageDialogModel>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->title(), u"Reset"_s);
    EXPECT_EQ(ask->message(), u"Make sure to reset"_s);
    // The question can be declined in two ways, by answering false or by dismissing it, and both
    // must leave the configuration as it was.
    stack->top()->close(false);
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(patch(), changed);
    click(u"dnsResetButton"_s);
    ASSERT_TRUE(topModel<MessageDialogModel>());
    stack->top()->dismiss();
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(patch(), changed);

    click(u"dnsResetButton"_s);
    ASSERT_TRUE(topModel<MessageDialogModel>());
    stack->top()->close(true);
    // A default-built Dns is the target, so new fields are covered without touching this test.
    VT_WAIT_FOR(patch().dns == Dns {});
    const Config saved = state->savedConfig();
    EXPECT_EQ(saved.patchClashConfig.dns.listen, u"127.0.0.1:26053"_s);
    EXPECT_EQ(saved.patchClashConfig.dns.fallbackFilter, FallbackFilter {});
    EXPECT_EQ(saved.patchClashConfig.logLevel, LogLevel::debug);
    EXPECT_EQ(saved.patchClashConfig.mixedPort, 7777);
    EXPECT_TRUE(saved.overrideDns);
    // The page shows the restored values at once.
    EXPECT_EQ(item(u"listenRow"_s)->property("subtitle").toString(), u"127.0.0.1:26053"_s);
    EXPECT_EQ(item(u"enhancedModeRow"_s)->property("subtitle").toString(), u"fakeIp"_s);
}

// Only a truly empty text is refused. Three blanks are stored untrimmed, and leaving a dialog
// without submitting keeps the old value, for a text as well as for a choice.
TEST_F(DnsPage, TextRowsLetBlanksThroughAndADismissedDialogWritesNothing)
{
    click(u"listenRow"_s);
    auto* dialog = topModel<InputDialogModel>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), u"Listen"_s);
    dialog->edit(QString());
    dialog->submit();
    EXPECT_EQ(dialog->errorText(), u"Listen cannot be empty"_s);
    dialog->edit(u"   "_s);
    dialog->submit();
    VT_WAIT_FOR(patch().dns.listen == u"   "_s);

    // Waits until the closing dialog is off the stack, so that the next click reaches the page and
    // the next topModel() sees the new dialog.
    VT_WAIT_FOR(stack->count() == 0);
    click(u"geoipCodeRow"_s);
    ASSERT_TRUE(topModel<InputDialogModel>());
    // The text is changed but never submitted, so the default CN has to remain.
    topModel<InputDialogModel>()->edit(u"JP"_s);
    stack->top()->dismiss();
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(patch().dns.fallbackFilter.geoipCode, u"CN"_s);

    click(u"enhancedModeRow"_s);
    auto* modes = topModel<OptionsDialogModel>();
    ASSERT_TRUE(modes);
    EXPECT_EQ(modes->labels(), (QStringList { u"normal"_s, u"fakeIp"_s, u"redirHost"_s, u"hosts"_s }));
    stack->top()->dismiss();
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(patch().dns.enhancedMode, DnsMode::fakeIp);
}

// Editors write when the page is left, with no submit step. One list is reordered by dragging; one
// map is opened and left untouched, and its entries must come back the same.
TEST_F(DnsPage, ListEditorsDragAndBackWriteTheListAlsoUnchanged)
{
    container->patchClashConfigProvider.update([](ClashConfig c) {
        c.dns.fallbackFilter.geosite = { u"1"_s, u"2"_s, u"3"_s };
        return c;
    });
    click(u"geositeRow"_s);
    VT_WAIT_FOR(topPageName() == u"dnsListEditor"_s);
    settle();
    EXPECT_EQ(item(u"title"_s)->property("text").toString(), u"Geosite"_s);
    auto* editor = stack->top()->content()->property("editor").value<EditorListModel*>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitUntilSettled(item(u"editorRow"_s)));
    // Three rows down in a list of three aims past the end, and the row has to settle in the last
    // place: 1, 2, 3 becomes 2, 3, 1.
    dragFirstRow(*scene, item(u"editorList"_s), item(u"editorRow"_s), 3);
    // The back click must not come before the model has taken in the new order, since that order
    // is what gets written.
    VT_WAIT_FOR(editor->hasChanges());
    click(u"backButton"_s);
    VT_WAIT_FOR(stack->count() == 0);
    EXPECT_EQ(state->savedConfig().patchClashConfig.dns.fallbackFilter.geosite,
        (QList<QString> { u"2"_s, u"3"_s, u"1"_s }));

    click(u"nameserverPolicyRow"_s);
    VT_WAIT_FOR(topPageName() == u"dnsMapEditor"_s);
    settle();
    EXPECT_EQ(item(u"title"_s)->property("text").toString(), u"Nameserver policy"_s);
    click(u"backButton"_s);
    VT_WAIT_FOR(stack->count() == 0);
    // The policy was never changed in this test, so the defaults are what the round trip through
    // the editor has to preserve.
    EXPECT_EQ(patch().dns.nameserverPolicy, Dns {}.nameserverPolicy);
}

} // namespace
