/*
 * Checks the value rules of the state records: equality, matching hashes and text forms. A typical
 * test builds a record twice or copies it, passes equal pairs to expectSame, then changes one
 * field and expects inequality. List order counts, while the order in sets and maps does not.
 * Doubles follow a rule of their own, and capped lists and builder functions compare by identity
 * instead of content.
 */
#include "model/state/AppState.h"
#include "model/state/ComputeGroupsState.h"
#include "model/state/GroupsState.h"
#include "model/state/NavigationItemsState.h"
#include "model/state/NavigationState.h"
#include "model/state/NetworkDetectionState.h"
#include "model/state/ProxiesListHeaderSelectorState.h"
#include "model/state/ProxiesListState.h"
#include "model/state/SelectedProxyState.h"
#include "model/state/SetupState.h"
#include "model/state/VM2.h"
#include "model/state/VM3.h"
#include "model/state/VM5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantorel;
using namespace Qt::StringLiterals;

namespace {

// Equal values must also hash alike, or a hashed container could miss a key it holds. Unequal
// records are mostly checked with EXPECT_NE alone, because different values may still collide.
template <class T> void expectSame(const T& a, const T& b)
{
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
}

// Builds a selector group whose proxies keep the order of the given names. A nullopt for now means
// that nothing is selected, and no check is made that the selected name is among the members.
Group selector(const QString& name, std::optional<QString> now, QList<QString> members)
{
    Group g;
    g.type = GroupType::Selector;
    g.name = name;
    g.now = std::move(now);
    for (const auto& member : members)
        g.all.append(Proxy {member, u"Shadowsocks"_s, std::nullopt});
    return g;
}

} // namespace

TEST(StateRecords, GroupsCompareByContentInOrder)
{
    const GroupsState a {{selector(u"G"_s, u"A"_s, {u"A"_s, u"B"_s}), selector(u"H"_s, std::nullopt, {})}};
    const GroupsState rebuilt {{selector(u"G"_s, u"A"_s, {u"A"_s, u"B"_s}), selector(u"H"_s, std::nullopt, {})}};
    expectSame(a, rebuilt);

    // The members are the same and only the selection of G moves from A to B, so equality has to
    // look inside the groups.
    const GroupsState reselected {{selector(u"G"_s, u"B"_s, {u"A"_s, u"B"_s}), selector(u"H"_s, std::nullopt, {})}};
    EXPECT_NE(a, reselected);
    // The same two members in the other order make a different group.
    const GroupsState swapped {{selector(u"G"_s, u"A"_s, {u"B"_s, u"A"_s}), selector(u"H"_s, std::nullopt, {})}};
    EXPECT_NE(a, swapped);

    // Kinds with the same fields hash apart (and never compare: they are different types).
    EXPECT_NE(qHash(GroupsState {}), qHash(NavigationItemsState {}));
}

TEST(StateRecords, UnfoldSetsIgnoreOrder)
{
    ProxiesListState a;
    // Filled as A, B here and as B, A below; neither equality nor the hash may depend on the
    // insertion order.
    a.currentUnfoldSet = {u"A"_s, u"B"_s};
    ProxiesListState b;
    b.currentUnfoldSet = {u"B"_s, u"A"_s};
    expectSame(a, b);
    // Proves something only while the default number of columns is not 2.
    b.columns = 2;
    EXPECT_NE(a, b);
}

// Starts from one base and changes a single input per copy, so a field left out of the comparison
// fails at its own line.
TEST(StateRecords, SetupStateSeesEveryInput)
{
    SetupState base;
    base.profileId = 7;
    base.profileLastUpdateDate = 1'700'000'000'000;
    base.addedRules = {Rule {1, u"MATCH,DIRECT"_s, u"a0"_s}};

    SetupState updated = base;
    // The stamps differ by 1 in the last digit, so a comparison that rounded to thousands would
    // miss the update.
    updated.profileLastUpdateDate = 1'700'000'000'001;
    EXPECT_NE(base, updated);

    SetupState scripted = base;
    scripted.script = Script {3, u"s"_s, DateTime {}};
    EXPECT_NE(base, scripted);

    SetupState reordered = base;
    // Writing through the copy leaves the rule in base at a0, which is what makes the two differ.
    reordered.addedRules.front().order = u"a1"_s;
    EXPECT_NE(base, reordered);

    SetupState dns = base;
    // Flipping the flag instead of setting it makes the change real whatever its default is.
    dns.dns.ipv6 = !dns.dns.ipv6;
    EXPECT_NE(base, dns);

    expectSame(base, SetupState(base));
}

// Inside these records NaN equals NaN and 0.0 equals -0.0. The two zeros have different bits, so a
// hash over the raw bytes would break the second case. DonutChartData follows another rule for
// NaN.
TEST(StateRecords, RealsFollowTheRecordRule)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    expectSame(ProxiesListHeaderSelectorState {nan, 1}, ProxiesListHeaderSelectorState {nan, 1});
    expectSame(ProxiesListHeaderSelectorState {0.0, 1}, ProxiesListHeaderSelectorState {-0.0, 1});
    EXPECT_NE((ProxiesListHeaderSelectorState {1.0, 1}), (ProxiesListHeaderSelectorState {1.0, 2}));
}

TEST(StateRecords, NestedDelayMapsCompareDeeply)
{
    ComputeGroupsState a;
    a.delayMap.insert(u"u1"_s, {{u"A"_s, 120}, {u"B"_s, std::nullopt}});
    a.delayMap.insert(u"u2"_s, {{u"A"_s, 80}});
    // Both the outer and the inner maps are filled in the opposite order to a, so order must be
    // ignored at both levels.
    ComputeGroupsState b;
    b.delayMap.insert(u"u2"_s, {{u"A"_s, 80}});
    b.delayMap.insert(u"u1"_s, {{u"B"_s, std::nullopt}, {u"A"_s, 120}});
    expectSame(a, b);

    ComputeGroupsState testing = b;
    // Inserting under an existing key replaces the inner map, so only the delay of B changes, from
    // no value to 0.
    testing.delayMap.insert(u"u1"_s, {{u"B"_s, 0}, {u"A"_s, 120}});
    EXPECT_NE(a, testing); // absent differs from 0 (testing)
}

TEST(StateRecords, CappedListsCompareByIdentity)
{
    const AppState first;
    const AppState copy = first;
    expectSame(first, copy); // the copy shares the capped lists
    EXPECT_NE(first, AppState {}); // fresh capped lists are other lists

    AppState shared = first;
    // Neither log list has been given an item, yet the record counts as changed because the list
    // is another object. Listeners that compare states can thus notice a new list without
    // comparing its items.
    shared.logs = first.logs.shareItems(); // the way a provider publishes a new log list
    EXPECT_NE(first, shared);
    EXPECT_EQ(first.logs.maxLength(), 1000);
    EXPECT_EQ(first.traffics.maxLength(), 30);
    EXPECT_EQ(first.coreStatus, CoreStatus::connecting);
}

TEST(StateRecords, NavigationItemsCompareBuildersByIdentity)
{
    NavigationItem item;
    item.icon = u"dashboard"_s;
    item.builder = [](QObject*) -> QObject* { return nullptr; };
    item.modes = {NavigationItemMode::desktop, NavigationItemMode::mobile};

    NavigationItem sameBuilder = item;
    expectSame(item, sameBuilder);

    NavigationItem lookalike = item;
    // The lambda reads the same but is a separate function object, and identity is what counts.
    lookalike.builder = [](QObject*) -> QObject* { return nullptr; };
    EXPECT_NE(item, lookalike);

    // The builder rule must carry through the enclosing record: the items of a and b hold the same
    // function, so the states are equal.
    NavigationState a {PageLabel::proxies, {item}, ViewMode::desktop, std::nullopt, 1};
    NavigationState b {PageLabel::proxies, {sameBuilder}, ViewMode::desktop, std::nullopt, 1};
    expectSame(a, b);
    // Label, description, keep and path were not set above, so the text shows their defaults, with
    // absent values printed as null.
    EXPECT_EQ(item.toString(),
              u"NavigationItem(icon: dashboard, label: PageLabel.dashboard, description: null, builder: Function, "
              u"keep: false, path: null, modes: [NavigationItemMode.desktop, NavigationItemMode.mobile])"_s);
}

// Absent optionals print as null, enum values carry their type name, and whole doubles keep a
// decimal, as in 0.0.
TEST(StateRecords, TextForms)
{
    EXPECT_EQ((SelectedProxyState {u"HK-01"_s, true, std::nullopt}).toString(),
              u"SelectedProxyState(proxyName: HK-01, group: true, testUrl: null)"_s);
    EXPECT_EQ((NetworkDetectionState {false, IpInfo {u"203.0.113.5"_s, u"NL"_s}}).toString(),
              u"NetworkDetectionState(isLoading: false, ipInfo: IpInfo(ip: 203.0.113.5, countryCode: NL))"_s);
    EXPECT_EQ((ProxiesListHeaderSelectorState {12.5, 3}).toString(),
              u"ProxiesListHeaderSelectorState(offset: 12.5, currentIndex: 3)"_s);
    const QString app = AppState {}.toString();
    EXPECT_TRUE(app.startsWith(u"AppState(isInit: false, backBlock: false, pageLabel: PageLabel.dashboard, "
                               u"packages: [], sortNum: 0, viewSize: ViewSize(width: 0.0, height: 0.0), "
                               u"sideWidth: 0.0,"_s))
        << app.toStdString();
    EXPECT_TRUE(app.contains(u"logs: CappedList(maxLength: 1000, items: [])"_s));
    EXPECT_TRUE(app.endsWith(u"coreStatus: CoreStatus.connecting)"_s));
}

TEST(GenericTuples, CompareDeeplyAndNameTheirTypes)
{
    using Pair = VM2<qint64, QString>;
    expectSame(Pair {1, u"x"_s}, Pair {1, u"x"_s});
    EXPECT_NE((Pair {1, u"x"_s}), (Pair {1, u"y"_s}));
    // In Qt qint64 is long long, which is the name the text shows. A plain QString argument prints
    // as String, but inside another template it stays QString, as the VM3 text below shows.
    EXPECT_EQ((Pair {1, u"x"_s}).toString(), u"VM2<long long, String>(a: 1, b: x)"_s);
    // Other type arguments make another kind, and the text form says so.
    EXPECT_EQ((VM2<int, QString> {1, u"x"_s}).toString(), u"VM2<int, String>(a: 1, b: x)"_s);

    using Triple = VM3<OrderedSet<QString>, double, std::optional<Mode>>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Combines the set rule with the NaN rule: the order of a and b is swapped and both reals are
    // NaN, yet the tuples are equal with equal hashes.
    expectSame(Triple {{u"a"_s, u"b"_s}, nan, Mode::rule}, Triple {{u"b"_s, u"a"_s}, nan, Mode::rule});
    expectSame(Triple {{}, 0.0, std::nullopt}, Triple {{}, -0.0, std::nullopt});
    EXPECT_NE((Triple {{}, 0.0, std::nullopt}), (Triple {{}, 0.0, Mode::rule}));
    EXPECT_EQ((Triple {{u"a"_s}, 0.5, Mode::global}).toString(),
              u"VM3<OrderedSet<QString>, double, std::optional<Mode>>(a: {a}, b: 0.5, c: Mode.global)"_s);

    using Five = VM5<QList<Group>, bool, qint64, OrderedMap<QString, QString>, ProxiesSortType>;
    Five x {{selector(u"G"_s, u"A"_s, {u"A"_s})}, true, 3, {{u"G"_s, u"A"_s}, {u"H"_s, u"B"_s}}, ProxiesSortType::delay};
    Five y = x;
    // Refilled in the opposite order; despite its name, OrderedMap compares equal by content
    // alone.
    y.d = {{u"H"_s, u"B"_s}, {u"G"_s, u"A"_s}};
    expectSame(x, y);
    y.a.front().now = u"B"_s;
    EXPECT_NE(x, y);
}
