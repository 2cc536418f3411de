/*
 * Checks how a name is followed through nested groups to a real proxy, and how that result feeds
 * the shown description, the delay and the order of members. The helper group builds the inputs
 * and names reduces a group to its member order. Further tests cover which groups a mode displays,
 * the text filter, the column count and the values derived for the core. Each test builds its own
 * lists, so none depends on another.
 */
#include "store/selectors/CoreFacingState.h"
#include "store/selectors/GroupSelection.h"
#include "store/selectors/ProxySelection.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every member gets the same proxy type, even one that names a group, so nesting shows only
// through a name that matches another group in the list. The hidden flag defaults to false, which
// rule mode needs to display a group; pass nullopt to leave the flag out.
Group group(const QString& name, GroupType type, std::optional<QString> now, QList<QString> members,
    std::optional<QString> testUrl = std::nullopt, std::optional<bool> hidden = false)
{
    Group g;
    g.name = name;
    g.type = type;
    g.now = std::move(now);
    g.testUrl = std::move(testUrl);
    g.hidden = hidden;
    for (const QString& member : members)
        g.all.append(Proxy { member, u"Shadowsocks"_s, std::nullopt });
    return g;
}

QList<QString> names(const Group& g)
{
    QList<QString> result;
    for (const Proxy& p : g.all)
        result.append(p.name);
    return result;
}

} // namespace

TEST(ProxySelectionTest, ChosenMemberAndResolution)
{
    const QList<Group> groups = {
        group(u"S"_s, GroupType::Selector, u"U"_s, { u"U"_s, u"T"_s }, u"s1"_s),
        group(u"U"_s, GroupType::URLTest, u"X"_s, { u"X"_s, u"Y"_s }, u"u1"_s),
        group(u"T"_s, GroupType::Selector, u"Y"_s, { u"Y"_s }),
        group(u"E"_s, GroupType::URLTest, u""_s, { u"A"_s }),
    };
    // S points to U and U points to X, which is no group, so the walk ends at X. The test URL is
    // u1 from U, the last group passed, and not s1 from S.
    EXPECT_EQ(resolveSelectedProxy(u"S"_s, groups, {}), (SelectedProxyState { u"X"_s, true, u"u1"_s }));
    // The user's choice wins in a selector, the core's in a URL test.
    EXPECT_EQ(resolveSelectedProxy(u"S"_s, groups, { { u"S"_s, u"T"_s } }), (SelectedProxyState { u"Y"_s, true, std::nullopt }));
    EXPECT_EQ(resolveSelectedProxy(u"U"_s, groups, { { u"U"_s, u"Y"_s } }).proxyName, u"X"_s);
    // The core reports an empty choice for E, so the stored choice B is used, although B is not
    // among E's members.
    EXPECT_EQ(resolveSelectedProxy(u"E"_s, groups, { { u"E"_s, u"B"_s } }).proxyName, u"B"_s);
    // A name that matches no group counts as a real proxy and comes back unchanged, without a test
    // URL.
    EXPECT_EQ(resolveSelectedProxy(u"P"_s, groups, {}), (SelectedProxyState { u"P"_s, true, std::nullopt }));
    EXPECT_EQ(resolveSelectedProxy(u""_s, groups, {}), (SelectedProxyState { u""_s, false, std::nullopt }));
    // With neither a core choice nor a stored one, the group's own name is the result.
    EXPECT_EQ(resolveSelectedProxy(u"E"_s, groups, {}).proxyName, u"E"_s);
}

TEST(ProxySelectionTest, CyclicSelectionsEnd)
{
    const QList<Group> groups = {
        group(u"A"_s, GroupType::Selector, u"B"_s, { u"B"_s }),
        group(u"B"_s, GroupType::Selector, u"C"_s, { u"C"_s }),
        group(u"C"_s, GroupType::Selector, u"A"_s, { u"A"_s }),
        group(u"Self"_s, GroupType::Selector, u"Self"_s, { u"Self"_s }),
    };
    // A leads to B, B to C and C back to A, where the walk must stop. Without a guard against
    // repeats this call would not return.
    EXPECT_EQ(resolveSelectedProxy(u"A"_s, groups, {}).proxyName, u"A"_s);
    EXPECT_EQ(resolveSelectedProxy(u"Self"_s, groups, {}).proxyName, u"Self"_s);
    EXPECT_EQ(proxyDescOf(Proxy { u"B"_s, u"Selector"_s, {} }, groups, {}), u"Selector(B)"_s);
    // The delay lookup walks the same loop; it has to come back empty rather than hang.
    EXPECT_EQ(delayOf(u"A"_s, u"t"_s, groups, {}, {}), std::nullopt);
}

TEST(ProxySelectionTest, ShownNameDescriptionAndDelay)
{
    const QList<Group> groups = {
        group(u"S"_s, GroupType::Selector, u"HK-01"_s, { u"HK-01"_s, u"U"_s }),
        group(u"U"_s, GroupType::URLTest, u"X"_s, { u"X"_s }, u"u1"_s),
        group(u"Z"_s, GroupType::Selector, u""_s, {}),
    };
    EXPECT_EQ(proxyNameOf(u"S"_s, groups, std::nullopt), u"HK-01"_s);
    // A stored choice that is no longer a member is passed over in favour of the core's choice.
    EXPECT_EQ(proxyNameOf(u"S"_s, groups, u"gone"_s), u"HK-01"_s);
    // Z has no members and an empty core choice. A stale stored choice then gives no name, while
    // no stored choice at all gives the empty string, so callers must tell the two apart.
    EXPECT_EQ(proxyNameOf(u"Z"_s, groups, u"gone"_s), std::nullopt);
    EXPECT_EQ(proxyNameOf(u"Z"_s, groups, std::nullopt), u""_s);
    EXPECT_EQ(proxyNameOf(u"missing"_s, groups, std::nullopt), std::nullopt);

    EXPECT_EQ(proxyDescOf(Proxy { u"S"_s, u"Selector"_s, {} }, groups, {}), u"Selector(HK-01)"_s);
    // A group with no choice resolves to its own name.
    EXPECT_EQ(proxyDescOf(Proxy { u"Z"_s, u"Selector"_s, {} }, groups, {}), u"Selector(Z)"_s);
    // A plain proxy shows its type alone; the resolved name in brackets is added for groups.
    EXPECT_EQ(proxyDescOf(Proxy { u"HK-01"_s, u"Shadowsocks"_s, {} }, groups, {}), u"Shadowsocks"_s);

    const DelayTable delays = { { u"u1"_s, { { u"X"_s, 120 } } }, { u"app"_s, { { u"HK-01"_s, 80 } } } };
    // The choice leads from S over U to X, and U's own URL u1 replaces the passed one, giving 120.
    EXPECT_EQ(delayOf(u"S"_s, u"app"_s, groups, { { u"S"_s, u"U"_s } }, delays), 120);
    // Without a stored choice S leads to HK-01. S has no test URL, so the passed "app" is used and
    // gives 80.
    EXPECT_EQ(delayOf(u"S"_s, u"app"_s, groups, {}, delays), 80);
    EXPECT_EQ(delayOf(u"S"_s, u"other"_s, groups, {}, delays), std::nullopt);
}

TEST(GroupSelectionTest, MemberOrder)
{
    Group g = group(u"G"_s, GroupType::Selector, {}, { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s }, u"t"_s);
    // The group's own URL t takes precedence over the x passed below. Measured delays come first,
    // 80 before 120, then b with 0 and e with no entry, and c with -1 comes last.
    const DelayTable delays = { { u"t"_s, { { u"a"_s, 120 }, { u"b"_s, 0 }, { u"c"_s, -1 }, { u"d"_s, 80 } } } };
    EXPECT_EQ(names(sortGroupMembers(u"x"_s, delays, { g }, {}, ProxiesSortType::delay)[0]),
        (QList<QString> { u"d"_s, u"a"_s, u"b"_s, u"e"_s, u"c"_s }));
    EXPECT_EQ(names(sortGroupMembers(u"x"_s, delays, { g }, {}, ProxiesSortType::none)[0]), names(g));

    Group n = group(u"N"_s, GroupType::Selector, {}, { u"b"_s, u"B"_s, u"a"_s });
    // The comparison is case-sensitive: uppercase B sorts before lowercase a, which a case-blind
    // order would put first.
    EXPECT_EQ(names(sortGroupMembers({}, {}, { n }, {}, ProxiesSortType::name)[0]),
        (QList<QString> { u"B"_s, u"a"_s, u"b"_s }));

    // A member group ranks by the real proxy it leads to, under its own test URL.
    const QList<Group> nested = { group(u"Top"_s, GroupType::Selector, {}, { u"p"_s, u"Inner"_s }),
        group(u"Inner"_s, GroupType::URLTest, u"q"_s, { u"q"_s }, u"i"_s) };
    // Inner leads to q with 50 under URL i, so it moves ahead of p with 300 under the passed URL
    // d.
    const DelayTable nestedDelays = { { u"d"_s, { { u"p"_s, 300 } } }, { u"i"_s, { { u"q"_s, 50 } } } };
    EXPECT_EQ(names(sortGroupMembers(u"d"_s, nestedDelays, nested, {}, ProxiesSortType::delay)[0]),
        (QList<QString> { u"Inner"_s, u"p"_s }));
}

TEST(GroupSelectionTest, DisplayListPerModeAndFilter)
{
    const QList<Group> groups = { group(u"Shown"_s, GroupType::Selector, u"HK-01"_s, { u"HK-01"_s, u"hk-02"_s, u"US"_s }),
        group(u"Hidden"_s, GroupType::Selector, {}, { u"x"_s }, {}, true),
        group(u"NoFlag"_s, GroupType::Selector, {}, { u"y"_s }, {}, std::nullopt),
        group(u"GLOBAL"_s, GroupType::Selector, {}, { u"Shown"_s }) };
    auto groupNames = [](const GroupsState& s) {
        QList<QString> result;
        for (const Group& g : s.value)
            result.append(g.name);
        return result;
    };
    // Rule mode shows only groups whose flag says not hidden; one without the flag is left out.
    EXPECT_EQ(groupNames(currentGroupsFor(Mode::rule, groups)), (QList<QString> { u"Shown"_s }));
    // Global mode keeps all four groups, the hidden one and the one without a flag included.
    EXPECT_EQ(groupNames(currentGroupsFor(Mode::global, groups)).size(), 4);
    EXPECT_TRUE(currentGroupsFor(Mode::direct, groups).value.isEmpty());

    QList<Group> moved = groups;
    moved[0].now = u"US"_s;
    // A different current choice in a group does not make the displayed state unequal.
    EXPECT_EQ(currentGroupsFor(Mode::rule, moved), currentGroupsFor(Mode::rule, groups));

    const GroupsState all = currentGroupsFor(Mode::global, groups);
    const GroupsState hk = filterGroups(all, u"hk"_s);
    // The filter ignores case and works on members: US is dropped from Shown, and the three groups
    // left without a match disappear entirely.
    ASSERT_EQ(hk.value.size(), 1);
    EXPECT_EQ(names(hk.value[0]), (QList<QString> { u"HK-01"_s, u"hk-02"_s }));
    EXPECT_EQ(filterGroups(all, {}), all);
}

TEST(GroupSelectionTest, Columns)
{
    EXPECT_EQ(proxiesColumns(700, ProxiesLayout::standard), 3);
    EXPECT_EQ(proxiesColumns(700, ProxiesLayout::loose), 2);
    EXPECT_EQ(proxiesColumns(700, ProxiesLayout::tight), 4);
    // Even a width too small for the usual count gives one column, not zero.
    EXPECT_EQ(proxiesColumns(100, ProxiesLayout::loose), 1);
}

TEST(CoreFacingStateTest, UpdateParamsProxyStateAndSetupState)
{
    ClashConfig patch;
    patch.keepAliveInterval = 99;
    patch.port = 1234;
    // The patch's port and keep-alive interval and the differing route mode leave no trace in the
    // result. The mixed port comes from the last argument.
    EXPECT_EQ(updateParamsFor(patch, RouteMode::config, 1), updateParamsFor(ClashConfig {}, RouteMode::bypassPrivate, 1));
    EXPECT_EQ(updateParamsFor(patch, RouteMode::config, 7000).mixedPort, 7000);

    NetworkProps network;
    EXPECT_EQ(proxyStateFor(true, network, 7000), (ProxyState { true, network.systemProxy, network.bypassDomain, 7000 }));

    // Without a profile the id and date stay empty and the overwrite type falls back to standard.
    const SetupState none = setupStateFor(std::nullopt, Dns {}, std::nullopt, false, {});
    EXPECT_EQ(none.profileId, std::nullopt);
    EXPECT_EQ(none.profileLastUpdateDate, std::nullopt);
    EXPECT_EQ(none.overwriteType, OverwriteType::standard);

    Profile profile;
    profile.id = 5;
    profile.lastUpdateDate = DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'123'456LL);
    profile.overwriteType = OverwriteType::script;
    const SetupState state = setupStateFor(profile, Dns {}, std::nullopt, true, { Rule { 1, u"MATCH,X"_s, {} } });
    // The date goes in as microseconds and comes out as whole milliseconds, so the final 456 is
    // cut off.
    EXPECT_EQ(state.profileLastUpdateDate, 1'700'000'000'123LL);
    EXPECT_EQ(state.overwriteType, OverwriteType::script);
    EXPECT_EQ(state.addedRules.size(), 1);
}
