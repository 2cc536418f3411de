/*
 * Checks the value behaviour of the profile records: equality, the matching qHash and the text
 * from toString. Cases build a record in code, copy it, change one field and compare, so a failure
 * points at that field. Maps and sets inside a profile compare without regard to insertion order,
 * while lists in the migration data compare by position. An absent optional is a value of its own,
 * distinct from zero, the epoch or an empty map.
 */
#include "model/profile/MigrationData.h"
#include "model/profile/ParsedRule.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileRuleLink.h"
#include "model/profile/Rule.h"
#include "model/profile/Script.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::StringLiterals;

namespace {

Json parseText(const char* text) { return json::parse(QByteArray(text)); }

// The id is fixed at 1 and other fields keep their defaults, so two results can differ only in the
// set and the map.
Profile profileWith(QList<QString> unfold, QList<std::pair<QString, QString>> selected)
{
    Profile p;
    p.id = 1;
    for (const auto& name : unfold)
        p.unfoldSet.insert(name);
    for (const auto& [group, proxy] : selected)
        p.selectedMap.insert(group, proxy);
    return p;
}

// Equal records must give equal hashes, or a QHash or QSet would miss a key it holds. The reverse
// is not required, so unequal records are compared with EXPECT_NE alone and not by hash.
template <class T> void expectSame(const T& a, const T& b)
{
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
}

} // namespace

TEST(ProfileRecords, SetsAndMapsIgnoreInsertionOrder)
{
    expectSame(profileWith({u"A"_s, u"B"_s}, {{u"G"_s, u"x"_s}, {u"H"_s, u"y"_s}}),
               profileWith({u"B"_s, u"A"_s}, {{u"H"_s, u"y"_s}, {u"G"_s, u"x"_s}}));
    EXPECT_NE(profileWith({u"A"_s}, {}), profileWith({u"A"_s, u"B"_s}, {}));
    EXPECT_NE(profileWith({}, {{u"G"_s, u"x"_s}}), profileWith({}, {{u"G"_s, u"y"_s}}));
}

TEST(ProfileRecords, EveryFieldTakesPartInEquality)
{
    const Profile base;
    Profile dated = base;
    dated.lastUpdateDate = DateTime::fromMicrosecondsSinceEpoch(0);
    EXPECT_NE(base, dated); // absent differs from any date, even the epoch

    Profile utc = dated;
    utc.lastUpdateDate = dated.lastUpdateDate->toUtc();
    EXPECT_NE(dated, utc); // same instant, other flag

    Profile info = base;
    info.subscriptionInfo = SubscriptionInfo {};
    EXPECT_NE(base, info);

    Profile ordered = base;
    // An order of 0 is a real position, so it must not compare equal to having no order.
    ordered.order = 0;
    EXPECT_NE(base, ordered);

    Profile copy = ordered;
    expectSame(copy, ordered);
    copy.order = std::nullopt; // copy-with clearing an optional field
    EXPECT_EQ(copy, base);
}

TEST(ProfileRecords, LinksAndMigrationData)
{
    const ProfileRuleLink global {std::nullopt, 9, std::nullopt, std::nullopt};
    // Only profileId changes, from absent to 1 and back; the link must then equal the untouched
    // one again, hash included.
    ProfileRuleLink scoped = global;
    scoped.profileId = 1;
    EXPECT_NE(global, scoped);
    scoped.profileId = std::nullopt;
    expectSame(global, scoped);

    Profile a;
    a.id = 1;
    Profile b;
    b.id = 2;
    MigrationData first;
    first.profiles = {a, b};
    MigrationData second = first;
    expectSame(first, second);
    second.profiles = {b, a};
    EXPECT_NE(first, second); // lists keep their order

    MigrationData withConfig = first;
    withConfig.configMap = OrderedMap<QString, AnyValue> {};
    EXPECT_NE(first, withConfig); // absent map differs from an empty one

    // Any-value entries compare deeply: 1 equals 1.0 and key order inside does not count.
    MigrationData x = first;
    MigrationData y = first;
    x.configMap.emplace();
    x.configMap->insert(u"n"_s, AnyValue(parseText(R"({"a": 1, "b": [true]})")));
    y.configMap.emplace();
    y.configMap->insert(u"n"_s, AnyValue(parseText(R"({"b": [true], "a": 1.0})")));
    expectSame(x, y);
}

TEST(ProfileRecords, TextForms)
{
    Profile p;
    p.id = 3;
    p.label = u"Home"_s;
    p.autoUpdateDuration = Duration::fromSeconds(3);
    p.selectedMap.insert(u"G"_s, u"x"_s);
    p.unfoldSet.insert(u"G"_s);
    p.subscriptionInfo = SubscriptionInfo {1, 2, 3, 4};
    // An absent optional prints as null, whereas the empty url prints as nothing between its colon
    // and comma. Three seconds become 0:00:03.000000, with six digits for the microseconds.
    // autoUpdate and overwriteType are never set above, so their text shows the defaults.
    EXPECT_EQ(p.toString(),
              u"Profile(id: 3, label: Home, currentGroupName: null, url: , lastUpdateDate: null, "
              u"autoUpdateDuration: 0:00:03.000000, "
              u"subscriptionInfo: SubscriptionInfo(upload: 1, download: 2, total: 3, expire: 4), "
              u"autoUpdate: true, selectedMap: {G: x}, unfoldSet: {G}, overwriteType: OverwriteType.standard, "
              u"scriptId: null, order: null)"_s);

    EXPECT_EQ((ProfileRuleLink {1, 2, RuleScene::disabled, u"a0"_s}).toString(),
              u"ProfileRuleLink(profileId: 1, ruleId: 2, scene: RuleScene.disabled, order: a0)"_s);

    ParsedRule parsed;
    parsed.ruleAction = RuleAction::RULE_SET;
    parsed.ruleProvider = u"ads"_s;
    parsed.ruleTarget = u"REJECT"_s;
    parsed.noResolve = true;
    EXPECT_EQ(parsed.toString(),
              u"ParsedRule(ruleAction: RuleAction.RULE_SET, content: null, ruleTarget: REJECT, ruleProvider: ads, "
              u"subRule: null, noResolve: true, src: false)"_s);

    MigrationData data;
    data.rules = {Rule {1, u"MATCH,DIRECT"_s, std::nullopt}};
    // The second argument marks the time as UTC, which is what puts the trailing Z in the expected
    // text.
    data.scripts = {Script {5, u"s"_s, DateTime::fromMicrosecondsSinceEpoch(0, true)}};
    // Records inside a list print in their own text form, and empty lists print as [] while the
    // absent map prints as null.
    EXPECT_EQ(data.toString(),
              u"MigrationData(configMap: null, rules: [Rule(id: 1, value: MATCH,DIRECT, order: null)], "
              u"scripts: [Script(id: 5, label: s, lastUpdateTime: 1970-01-01 00:00:00.000Z)], profiles: [], "
              u"links: [])"_s);
}

TEST(ProfileRecords, KindsNeverMix)
{
    // Equal field values in two kinds still hash by their kind's name.
    const Rule rule {1, u"x"_s, std::nullopt};
    const Script script {1, u"x"_s, DateTime {}};
    EXPECT_NE(qHash(rule), qHash(script));
}
