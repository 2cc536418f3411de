/*
 * Checks how the stored configuration is read from JSON, written back, compared and turned into
 * text. Literal JSON goes through readConfig and the result is compared with records built by hand
 * in C++, so a slip in the reader cannot hide behind the same slip in the writer. kAllParts and
 * allPartsExpected are two halves of one fixture and must be changed together; the round-trip and
 * copy tests reuse the expected half as ready-made data. The WebDAV password is a special case
 * throughout: it is read, but neither written nor printed.
 */
#include "model/config/Config.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantorel;

namespace {

Json parsed(const char* text)
{
    return json::parse(QByteArray(text));
}

Config readConfig(const char* text)
{
    return Config::fromJson(parsed(text));
}

// Uses == inside EXPECT_TRUE so that a failure prints both records through toString(). The
// arguments are evaluated again for that message, so they must have no side effects. As toString()
// masks the WebDAV password, configs that differ in nothing else fail with the same text on both
// sides.
#define EXPECT_RECORD_EQ(a, b) EXPECT_TRUE((a) == (b)) << (a).toString().toStdString() << "\n vs \n" << (b).toString().toStdString()

// Goes through real text and not just a Json value, so number formatting and parsing are part of
// the check. Hashes are compared because equal records must hash alike. A field that toJson()
// leaves out, such as the password of DAVProps, must be empty before the call or the comparison
// fails.
template <class R> void expectRoundTrip(const R& record)
{
    SCOPED_TRACE(record.toString().toStdString());
    const R back = R::fromJson(json::parse(json::dump(record.toJson())));
    EXPECT_RECORD_EQ(back, record);
    EXPECT_EQ(qHash(back), qHash(record));
}

// A stored configuration with every part present and away from its defaults.
constexpr const char* kAllParts = R"({
  "currentProfileId": 9007199254740993,
  "overrideDns": true,
  "hotKeyActions": [
    {"action": "tun", "key": 458752, "modifiers": ["meta", "shift", "meta"]},
    {"action": "view", "key": null, "modifiers": []}
  ],
  "appSettingProps": {
    "locale": "zh_CN", "dashboardWidgets": ["memoryInfo", "networkSpeed"], "onlyStatisticsProxy": true,
    "autoLaunch": true, "silentLaunch": true, "autoRun": true, "openLogs": true, "closeConnections": false,
    "testUrl": "https://probe.example/generate_204", "isAnimateToPage": false, "autoCheckUpdate": true,
    "showLabel": true, "minimizeOnExit": false, "hidden": true, "developerMode": true,
    "restoreStrategy": "override", "showTrayTitle": false
  },
  "davProps": {"uri": "https://dav.example/remote.php", "user": "me", "password": "legacy-secret", "fileName": "b.zip"},
  "networkProps": {"systemProxy": false, "bypassDomain": ["*.corp"], "routeMode": "bypassPrivate",
    "autoSetSystemDns": false, "appendSystemDns": true},
  "vpnProps": {"enable": false, "systemProxy": false, "ipv6": true, "allowBypass": false, "dnsHijacking": true,
    "accessControlProps": {"enable": true, "mode": "acceptSelected", "acceptList": ["a.b"], "rejectList": ["c.d"],
      "sort": "time", "isFilterSystemApp": false, "isFilterNonInternetApp": false}},
  "themeProps": {"primaryColor": 4293467388, "primaryColors": [4293467388], "themeMode": "dark",
    "schemeVariant": "fruitSalad", "pureBlack": true, "textScale": {"enable": true, "scale": 1.25}},
  "proxiesStyleProps": {"type": "list", "sortType": "delay", "layout": "tight", "iconStyle": "icon", "cardType": "min"},
  "windowProps": {"width": 800, "height": 600.5, "top": 10, "left": null},
  "patchClashConfig": {"mixed-port": 7890, "mode": "global", "tun": {"enable": true},
    "proxy-groups": [{"name": "Auto", "type": "url-test", "expected-filter": "x"}]},
  "newerVersionKey": {"kept": false}
})";

// Builds the record that reading kAllParts must give. Each call returns a fresh value, so a caller
// may change its own. The parts set with braces depend on member order in the structs: swapping
// two neighbouring booleans there would still compile and shift the values here.
Config allPartsExpected()
{
    Config c;
    // This is 2^53 + 1, the first whole number a double cannot hold; a reader going through double
    // would give 9007199254740992 and fail.
    c.currentProfileId = 9007199254740993LL;
    c.overrideDns = true;
    HotKeyAction tun;
    tun.action = HotAction::tun;
    tun.key = 458752;
    // The text lists meta, shift, meta; the repeat collapses, leaving two entries.
    tun.modifiers = { KeyboardModifier::meta, KeyboardModifier::shift };
    HotKeyAction view;
    view.action = HotAction::view;
    c.hotKeyActions = { tun, view };
    AppSettingProps& a = c.appSettingProps;
    a.locale = QStringLiteral("zh_CN");
    a.dashboardWidgets = { DashboardWidget::memoryInfo, DashboardWidget::networkSpeed };
    a.onlyStatisticsProxy = a.autoLaunch = a.silentLaunch = a.autoRun = a.openLogs = true;
    a.closeConnections = false;
    a.testUrl = QStringLiteral("https://probe.example/generate_204");
    a.isAnimateToPage = false;
    a.autoCheckUpdate = a.showLabel = true;
    a.minimizeOnExit = false;
    a.hidden = a.developerMode = true;
    a.restoreStrategy = RestoreStrategy::override;
    a.showTrayTitle = false;
    c.davProps = DAVProps { QStringLiteral("https://dav.example/remote.php"), QStringLiteral("me"),
        QStringLiteral("legacy-secret"), QStringLiteral("b.zip") };
    c.networkProps = NetworkProps { false, { QStringLiteral("*.corp") }, RouteMode::bypassPrivate, false, true };
    c.vpnProps = VpnProps { false, false, true, false, true,
        AccessControlProps { true, AccessControlMode::acceptSelected, { QStringLiteral("a.b") },
            { QStringLiteral("c.d") }, AccessSortType::time, false, false } };
    c.themeProps = ThemeProps { 4293467388LL, { 4293467388LL }, ThemeMode::dark, SchemeVariant::fruitSalad, true,
        TextScale { true, 1.25 } };
    c.proxiesStyleProps = ProxiesStyleProps { ProxiesType::list, ProxiesSortType::delay, ProxiesLayout::tight,
        ProxiesIconStyle::icon, ProxyCardType::min };
    // Whole numbers in the text become doubles, and the null left stays absent instead of turning
    // into 0.
    c.windowProps = WindowProps { 800.0, 600.5, 10.0, std::nullopt };
    c.patchClashConfig.mixedPort = 7890;
    c.patchClashConfig.mode = Mode::global;
    c.patchClashConfig.tun.enable = true;
    ProxyGroup group;
    group.name = QStringLiteral("Auto");
    group.type = GroupType::URLTest;
    // Filled from the key spelled "expected-filter" in kAllParts, so a search for the member's
    // name does not lead to the key.
    group.excludeFilter = QStringLiteral("x");
    c.patchClashConfig.proxyGroups = { group };
    return c;
}

} // namespace

TEST(StoredConfig, EveryPartPresent)
{
    const Config c = readConfig(kAllParts);
    EXPECT_RECORD_EQ(c, allPartsExpected());

    // Writing drops the unknown key and the password, and reads back equal except for the password.
    const Json written = c.toJson();
    EXPECT_FALSE(written.contains("newerVersionKey"));
    EXPECT_FALSE(written["davProps"].contains("password"));
    Config expected = c;
    expected.davProps->password.clear();
    EXPECT_RECORD_EQ(Config::fromJson(json::parse(json::dump(written))), expected);
    // Doubles keep a decimal point even when whole: the 800 and 10 of the text come back as 800.0
    // and 10.0, while the absent left is written as null and not dropped.
    EXPECT_EQ(written["windowProps"].dump(), R"({"width":800.0,"height":600.5,"top":10.0,"left":null})");
    EXPECT_EQ(written["hotKeyActions"][0].dump(), R"({"action":"tun","key":458752,"modifiers":["meta","shift"]})");
    // Comparing digits shows that the id was not rounded to a double on the way out either.
    EXPECT_EQ(written["currentProfileId"].dump(), "9007199254740993");
}

// Missing input, an empty object and explicit nulls have to give the same configuration. Single
// defaults are then compared with literal values, since the first comparisons would still pass if
// a default changed for all these routes at once.
TEST(StoredConfig, EveryPartMissing)
{
    const Config defaults = configFromJsonOrDefault(std::nullopt);
    EXPECT_RECORD_EQ(readConfig("{}"), defaults);
    EXPECT_RECORD_EQ(configFromJsonOrDefault(Json::object()), defaults);
    EXPECT_RECORD_EQ(readConfig(R"({"currentProfileId":null,"themeProps":null,"davProps":null,"hotKeyActions":null})"),
        defaults);

    EXPECT_FALSE(defaults.currentProfileId.has_value());
    EXPECT_FALSE(defaults.overrideDns);
    EXPECT_TRUE(defaults.hotKeyActions.isEmpty());
    EXPECT_FALSE(defaults.davProps.has_value());
    EXPECT_EQ(defaults.themeProps, defaultThemeProps());
    // One colour in two notations: 0xFF2979FF is 4280908287, the first entry of the palette.
    EXPECT_EQ(defaults.themeProps.primaryColor, 0xFF2979FF);
    EXPECT_EQ(defaults.themeProps.primaryColors.size(), 13);
    EXPECT_EQ(defaults.themeProps.primaryColors.first(), 4280908287LL);
    EXPECT_EQ(defaults.windowProps, WindowProps {});
    EXPECT_EQ(defaults.patchClashConfig, ClashConfig {});

    const AppSettingProps& app = defaults.appSettingProps;
    EXPECT_EQ(app.dashboardWidgets,
        (QList<DashboardWidget> { DashboardWidget::networkSpeed, DashboardWidget::systemProxyButton,
            DashboardWidget::tunButton, DashboardWidget::outboundMode, DashboardWidget::networkDetection,
            DashboardWidget::trafficUsage, DashboardWidget::intranetIp }));
    EXPECT_TRUE(app.closeConnections && app.isAnimateToPage && app.minimizeOnExit && app.showTrayTitle);
    EXPECT_FALSE(app.autoLaunch || app.openLogs || app.hidden || app.developerMode);
    // Fixes the scheme and the end of the path, which leaves the host free to change without
    // touching this test.
    EXPECT_TRUE(app.testUrl.startsWith(QStringLiteral("https://")) && app.testUrl.endsWith(QStringLiteral("/generate_204")));

    const NetworkProps& network = defaults.networkProps;
    EXPECT_TRUE(network.systemProxy && network.autoSetSystemDns);
    EXPECT_EQ(network.routeMode, RouteMode::config);
    // Fatal, so the slice below comes from a list of known length: 17 entries less the 5 skipped
    // leaves the 12 listed. The skipped ones are counted but not compared.
    ASSERT_EQ(network.bypassDomain.size(), 17);
    // Seven of these patterns cover the second octets 16 to 31 of the 172 range, with 172.2*
    // standing for the ten from 20 to 29.
    EXPECT_EQ(network.bypassDomain.mid(5),
        (QList<QString> { QStringLiteral("localhost"), QStringLiteral("*.local"), QStringLiteral("127.*"),
            QStringLiteral("10.*"), QStringLiteral("172.16.*"), QStringLiteral("172.17.*"), QStringLiteral("172.18.*"),
            QStringLiteral("172.19.*"), QStringLiteral("172.2*"), QStringLiteral("172.30.*"), QStringLiteral("172.31.*"),
            QStringLiteral("192.168.*") }));

    EXPECT_TRUE(defaults.vpnProps.enable && defaults.vpnProps.allowBypass);
    EXPECT_EQ(defaults.vpnProps.accessControlProps.mode, AccessControlMode::rejectSelected);
    EXPECT_EQ(defaults.proxiesStyleProps.layout, ProxiesLayout::standard);
    EXPECT_EQ(defaults.proxiesStyleProps.iconStyle, ProxiesIconStyle::standard);
}

// Pins the written key names and their order, which needs a Json type that keeps insertion order.
// A new field in Config has to be added to the list at the place where toJson() writes it. Absent
// optionals appear as null, so the set of keys does not depend on the content.
TEST(StoredConfig, WritesEveryKeyWithNullForAbsent)
{
    const Json written = Config {}.toJson();
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> expected = { "currentProfileId", "overrideDns", "hotKeyActions", "appSettingProps",
        "davProps", "networkProps", "vpnProps", "themeProps", "proxiesStyleProps", "windowProps", "patchClashConfig" };
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(written["davProps"].is_null());
    EXPECT_TRUE(written["currentProfileId"].is_null());
    EXPECT_TRUE(written["appSettingProps"]["locale"].is_null());
    // The count matches the seventeen settings spelled out in kAllParts, so a new setting has to
    // be added there and counted here.
    EXPECT_EQ(written["appSettingProps"].size(), 17u);
    EXPECT_EQ(written["themeProps"].dump(),
        R"({"primaryColor":4280908287,"primaryColors":[4280908287,4292943176,4293675161,4287837162,4283385573,)"
        R"(4280640491,4278751666,4278556265,4279673674,4293548044,4292617766,4282400832,4291463684],)"
        R"("themeMode":"system","schemeVariant":"content","pureBlack":false,"textScale":{"enable":false,"scale":1.0}})");
    EXPECT_EQ(written["vpnProps"]["accessControlProps"].dump(),
        R"({"enable":false,"mode":"rejectSelected","acceptList":[],"rejectList":[],"sort":"none",)"
        R"("isFilterSystemApp":true,"isFilterNonInternetApp":true})");
    EXPECT_EQ(written["proxiesStyleProps"].dump(),
        R"({"type":"tab","sortType":"none","layout":"standard","iconStyle":"standard","cardType":"expand"})");
}

// Only themeProps, the card list and the patch's tun, dns and geox-url sections
// fall back to their default when unreadable; everything else makes the whole
// stored configuration unreadable.
TEST(StoredConfig, UnreadableParts)
{
    using Check = std::function<bool(const Config&)>;
    // One row per input. Rows with readable set to false leave check empty, and calling an empty
    // std::function throws std::bad_function_call, so the loop has to leave those rows before the
    // call.
    struct Case {
        const char* text;
        bool readable;
        Check check;
    };
    // The readable rows show that a fallback replaces a whole section: a bad stack also discards
    // the enable beside it, and one unknown card discards the whole card list, while an empty list
    // is valid and stays empty. The failing rows show the limit: a section of the wrong JSON type,
    // such as themeProps as a text or tun as an array, is an error and not a fallback. Enum texts
    // are matched with case, so "Tab" is refused, and neither 0 nor "true" passes for a boolean.
    const Case cases[] = {
        { R"({"themeProps":{"themeMode":"sepia","pureBlack":true}})", true,
            [](const Config& c) { return c.themeProps == defaultThemeProps(); } },
        { R"({"themeProps":{"textScale":{"scale":"big"}}})", true,
            [](const Config& c) { return c.themeProps == defaultThemeProps(); } },
        { R"({"themeProps":{"primaryColors":[1,"x"]}})", true,
            [](const Config& c) { return c.themeProps == defaultThemeProps(); } },
        { R"({"themeProps":{}})", true,
            [](const Config& c) {
                // A themeProps object without primaryColor means no colour, whereas a missing
                // themeProps takes the default theme including its colour.
                ThemeProps noColour = defaultThemeProps();
                noColour.primaryColor = std::nullopt;
                return c.themeProps == noColour;
            } },
        { R"({"appSettingProps":{"dashboardWidgets":["networkSpeed","weather"],"autoRun":true}})", true,
            [](const Config& c) {
                // The fallback stays within the card list; autoRun beside it is still read.
                return c.appSettingProps.dashboardWidgets == AppSettingProps {}.dashboardWidgets
                    && c.appSettingProps.autoRun;
            } },
        { R"({"appSettingProps":{"dashboardWidgets":["networkSpeed",3]}})", true,
            [](const Config& c) { return c.appSettingProps.dashboardWidgets == AppSettingProps {}.dashboardWidgets; } },
        { R"({"appSettingProps":{"dashboardWidgets":[]}})", true,
            [](const Config& c) { return c.appSettingProps.dashboardWidgets.isEmpty(); } },
        { R"({"patchClashConfig":{"tun":{"stack":"lwip","enable":true}}})", true,
            [](const Config& c) { return c.patchClashConfig.tun == Tun {}; } },
        { R"({"patchClashConfig":{"dns":{"enhanced-mode":"fake"}}})", true,
            [](const Config& c) { return c.patchClashConfig.dns == Dns {}; } },
        { R"({"patchClashConfig":{"geox-url":{"mmdb":1}}})", true,
            [](const Config& c) { return c.patchClashConfig.geoXUrl == GeoXUrl {}; } },
        { R"({"windowProps":{}})", true, [](const Config& c) { return c.windowProps == WindowProps {}; } },
        { R"({"davProps":{"uri":"u","user":"n"}})", true,
            [](const Config& c) {
                // uri and user are required, as the failing rows show, while fileName and password
                // are filled in when missing.
                return c.davProps && c.davProps->fileName == QStringLiteral("backup.zip") && c.davProps->password.isEmpty();
            } },
        { R"({"hotKeyActions":[{"action":"tun"}]})", true,
            [](const Config& c) {
                return c.hotKeyActions.size() == 1 && !c.hotKeyActions[0].key && c.hotKeyActions[0].modifiers.isEmpty();
            } },
        { R"({"currentProfileId":12.9})", true, [](const Config& c) { return c.currentProfileId == 12; } },

        { R"({"themeProps":"dark"})", false, {} },
        { R"({"appSettingProps":{"dashboardWidgets":"networkSpeed"}})", false, {} },
        { R"({"appSettingProps":{"restoreStrategy":"merge"}})", false, {} },
        { R"({"appSettingProps":{"testUrl":5}})", false, {} },
        { R"({"appSettingProps":{"locale":false}})", false, {} },
        { R"({"appSettingProps":[]})", false, {} },
        { R"({"davProps":{"user":"n"}})", false, {} },
        { R"({"davProps":{"uri":"u"}})", false, {} },
        { R"({"davProps":{"uri":"u","user":"n","fileName":1}})", false, {} },
        { R"({"networkProps":{"bypassDomain":["a",1]}})", false, {} },
        { R"({"networkProps":{"routeMode":"global"}})", false, {} },
        { R"({"networkProps":{"systemProxy":"true"}})", false, {} },
        { R"({"vpnProps":{"accessControlProps":{"mode":"all"}}})", false, {} },
        { R"({"vpnProps":{"enable":0}})", false, {} },
        { R"({"proxiesStyleProps":{"layout":"dense"}})", false, {} },
        { R"({"proxiesStyleProps":{"type":"Tab"}})", false, {} },
        { R"({"windowProps":{"width":"800"}})", false, {} },
        { R"({"hotKeyActions":[{"action":"quit"}]})", false, {} },
        { R"({"hotKeyActions":[{"key":1}]})", false, {} },
        { R"({"hotKeyActions":[{"action":"tun","modifiers":["meta",null]}]})", false, {} },
        { R"({"hotKeyActions":[{"action":"tun","modifiers":["command"]}]})", false, {} },
        { R"({"hotKeyActions":{"action":"tun"}})", false, {} },
        { R"({"patchClashConfig":{"mode":"x"}})", false, {} },
        { R"({"patchClashConfig":{"proxy-groups":[{"type":"select"}]}})", false, {} },
        { R"({"patchClashConfig":{"tun":[]}})", false, {} },
        { R"({"patchClashConfig":"{}"})", false, {} },
        { R"({"currentProfileId":"12"})", false, {} },
        { R"({"overrideDns":"true"})", false, {} },
        { R"([])", false, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.readable) {
            EXPECT_THROW(readConfig(c.text), JsonError);
            continue;
        }
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a scope of its
        // own. That check is fatal, so the first readable row that throws ends the test and the
        // rows after it are not run.
        Config config;
        ASSERT_NO_THROW(config = readConfig(c.text));
        EXPECT_TRUE(c.check(config)) << config.toString().toStdString();
    }
}

// An error gives its place as a dotted path from the top, and its reason contains the rejected
// value. FAIL() is fatal, so if the first read succeeds the second case is not tried.
TEST(StoredConfig, ErrorNamesThePlace)
{
    try {
        readConfig(R"({"appSettingProps":{"restoreStrategy":"merge"}})");
        FAIL() << "read";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.field(), QStringLiteral("appSettingProps.restoreStrategy"));
        EXPECT_TRUE(error.reason().contains(QStringLiteral("merge")));
    }
    try {
        readConfig(R"({"themeProps":"dark"})");
        FAIL() << "read";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.record(), QStringLiteral("Config"));
        EXPECT_EQ(error.field(), QStringLiteral("themeProps"));
    }
}

// The password could get out through toJson() or toString(), so both are checked, on the whole
// Config and on DAVProps alone. JSON drops the key altogether, while the text shows a mask.
TEST(StoredConfig, WebDavPasswordStaysOutOfTexts)
{
    Config c;
    c.davProps = DAVProps { QStringLiteral("https://dav"), QStringLiteral("me"), QStringLiteral("hunter2-secret"),
        QStringLiteral("backup.zip") };
    EXPECT_FALSE(json::dump(c.toJson()).contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(c.toString().contains(QStringLiteral("hunter2")));
    EXPECT_EQ(c.davProps->toString().toStdString(),
        "DAVProps(uri: https://dav, user: me, password: ******, fileName: backup.zip)");
    // A password of another length must give the same text, so the mask cannot follow the number
    // of characters.
    DAVProps other = *c.davProps;
    other.password = QStringLiteral("x");
    EXPECT_EQ(other.toString(), c.davProps->toString());
    EXPECT_EQ(json::dump(other.toJson()).toStdString(), R"({"uri":"https://dav","user":"me","fileName":"backup.zip"})");
}

TEST(StoredConfig, EqualityRules)
{
    HotKeyAction a;
    a.action = HotAction::mode;
    a.modifiers = { KeyboardModifier::alt, KeyboardModifier::shift };
    HotKeyAction b = a;
    // Modifiers compare as a set, yet insertion order survives into JSON: b equals a but is
    // written as shift, alt.
    b.modifiers = { KeyboardModifier::shift, KeyboardModifier::alt };
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(json::dump(b.toJson()).toStdString(), R"({"action":"mode","key":null,"modifiers":["shift","alt"]})");

    HotKeyAction c;
    c.action = HotAction::proxy;
    Config first;
    // Unlike the modifiers inside each one, the hot keys themselves form an ordered list.
    first.hotKeyActions = { a, c };
    Config swapped;
    swapped.hotKeyActions = { c, a };
    EXPECT_FALSE(first == swapped);

    Config unconfigured;
    Config empty;
    // A davProps whose texts are all empty is still present, and so differs from an absent one.
    empty.davProps = DAVProps { QString(), QString(), QString(), QString() };
    EXPECT_FALSE(unconfigured == empty);

    WindowProps nan;
    // NaN is unequal to itself in plain double comparison, so WindowProps needs its own rule for a
    // record to equal its copy.
    nan.width = std::nan("");
    WindowProps nan2 = nan;
    EXPECT_EQ(nan, nan2);
    WindowProps zero;
    WindowProps negativeZero;
    // Relies on the default width being 0.0. 0.0 == -0.0 holds although their sign bits differ, so
    // a hash made from the raw bits would break the rule that equal values hash alike.
    negativeZero.width = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));
}

TEST(StoredConfig, RoundTripOfEveryPart)
{
    Config c = allPartsExpected();
    // With the password set, neither the Config nor the DAVProps checked further down could read
    // back equal, because toJson() leaves it out.
    c.davProps->password.clear();
    expectRoundTrip(c);
    expectRoundTrip(c.appSettingProps);
    expectRoundTrip(c.themeProps);
    expectRoundTrip(c.themeProps.textScale);
    expectRoundTrip(c.networkProps);
    expectRoundTrip(c.vpnProps);
    expectRoundTrip(c.vpnProps.accessControlProps);
    expectRoundTrip(c.windowProps);
    expectRoundTrip(c.proxiesStyleProps);
    expectRoundTrip(*c.davProps);
    expectRoundTrip(c.hotKeyActions.first());
    expectRoundTrip(Config {});
    // An empty card list must come back empty and not be replaced by the default cards.
    expectRoundTrip(AppSettingProps {}.withDashboardWidgets({}));
    // Covers a negative top and a left of exactly 0.0, which must stay distinct from an absent
    // one.
    WindowProps placed { 1024.25, 768.0, -20.5, 0.0 };
    expectRoundTrip(placed);
}

// withDashboardWidgets() returns a changed copy. Putting the old list back must give a record
// equal to base, which shows that the call altered nothing else without naming the other settings
// one by one.
TEST(StoredConfig, DashboardWidgetsCopy)
{
    const AppSettingProps base = allPartsExpected().appSettingProps;
    const AppSettingProps next = base.withDashboardWidgets({ DashboardWidget::vpnButton });
    EXPECT_EQ(next.dashboardWidgets, QList<DashboardWidget> { DashboardWidget::vpnButton });
    AppSettingProps back = next;
    back.dashboardWidgets = base.dashboardWidgets;
    EXPECT_EQ(back, base);
}
