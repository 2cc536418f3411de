/*
 * Checks how Profile, Rule and SubscriptionInfo pass between records and JSON. The written form is
 * compared as exact text, older forms come from fixture files, and tables of broken input check
 * that a JsonError names both the record and the path of the field. fullProfile() supplies the
 * filled record for the writing and round-trip tests. The two time helpers build expected dates
 * together with their UTC flag, because a UTC date is written with a trailing Z and a local one
 * without.
 */
#include "model/profile/Profile.h"
#include "model/profile/Rule.h"
#include "model/profile/SubscriptionInfo.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

using namespace vantorel;
using namespace Qt::StringLiterals;

namespace {

Json parseText(const char* text) { return json::parse(QByteArray(text)); }

// The path is put together from VANTOREL_SOURCE_DIR at compile time. A file that cannot be opened
// throws std::runtime_error, which the calling tests do not catch, so it shows up as a failure of
// that test.
Json legacyFixture(const char* name)
{
    QFile file(QStringLiteral(VANTOREL_SOURCE_DIR "/tests/model/profile/legacy/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture");
    return json::parse(file.readAll());
}

// Takes wall-clock time in the zone of the machine running the test. QTime stops at milliseconds,
// so microseconds are added after the conversion: ms 123 and us 456 give a fraction of 123456
// microseconds. The false marks the result as local.
DateTime localTime(int y, int mo, int d, int h, int mi, int s, int ms, int us = 0)
{
    const QDateTime local(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
    return DateTime::fromMicrosecondsSinceEpoch(local.toMSecsSinceEpoch() * 1000 + us, false);
}

DateTime utcTime(int y, int mo, int d, int h, int mi, int s, int ms)
{
    const QDateTime utc(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
    return DateTime::fromMicrosecondsSinceEpoch(utc.toMSecsSinceEpoch() * 1000, true);
}

Profile fullProfile()
{
    Profile p;
    // Fits a signed 64-bit integer but lies far above 2^53, so a detour through double would
    // change its digits.
    p.id = 8'123'456'789'012'345'678LL;
    p.label = u"Work \u00e9"_s;
    p.currentGroupName = u"Proxy"_s;
    p.url = u"https://sub.example.test/x"_s;
    p.lastUpdateDate = utcTime(2024, 3, 1, 12, 0, 0, 250);
    p.autoUpdateDuration = Duration::fromMinutes(90);
    p.subscriptionInfo = SubscriptionInfo {1, 2, 3, 1735689600};
    p.autoUpdate = false;
    // Proxy goes in before Auto, here and in the set below, so output sorted by name would be
    // noticed.
    p.selectedMap.insert(u"Proxy"_s, u"HK-01"_s);
    p.selectedMap.insert(u"Auto"_s, u"SG"_s);
    p.unfoldSet.insert(u"Proxy"_s);
    p.unfoldSet.insert(u"Auto"_s);
    p.overwriteType = OverwriteType::script;
    p.scriptId = 77;
    p.order = 3;
    return p;
}

} // namespace

// Pins names, order and formats in one text: 90 minutes become 5400000000 microseconds, 250
// milliseconds become .250 with a Z for UTC, and é is written as itself and not as an escape.
TEST(ProfileJson, WritesEveryKeyInOrder)
{
    Profile p = fullProfile();
    EXPECT_EQ(json::dump(p.toJson()),
              uR"({"id":8123456789012345678,"label":"Work é","currentGroupName":"Proxy",)"
              uR"("url":"https://sub.example.test/x","lastUpdateDate":"2024-03-01T12:00:00.250Z",)"
              uR"("autoUpdateDuration":5400000000,)"
              uR"("subscriptionInfo":{"upload":1,"download":2,"total":3,"expire":1735689600},)"
              uR"("autoUpdate":false,"selectedMap":{"Proxy":"HK-01","Auto":"SG"},"unfoldSet":["Proxy","Auto"],)"
              uR"("overwriteType":"script","scriptId":77,"order":3})"_s);

    // With little more than an id and a duration set, absent optionals are written as null and
    // empty containers as {} and [], so the keys are the same as for a full profile.
    Profile bare;
    bare.id = 1;
    bare.autoUpdateDuration = Duration::fromHours(24);
    EXPECT_EQ(json::dump(bare.toJson()),
              uR"({"id":1,"label":"","currentGroupName":null,"url":"","lastUpdateDate":null,)"
              uR"("autoUpdateDuration":86400000000,"subscriptionInfo":null,"autoUpdate":true,)"
              uR"("selectedMap":{},"unfoldSet":[],"overwriteType":"standard","scriptId":null,"order":null})"_s);
}

TEST(ProfileJson, RoundTripsThroughText)
{
    Profile withMicros = fullProfile();
    // 3 milliseconds and 21 microseconds make a fraction of .003021, which three digits could not
    // hold.
    withMicros.lastUpdateDate = localTime(2023, 7, 14, 6, 5, 4, 3, 21);
    Profile bare;
    bare.id = 5;
    for (const Profile& p : {fullProfile(), withMicros, bare}) {
        const Profile back = Profile::fromJson(json::parse(json::dump(p.toJson())));
        EXPECT_EQ(back, p) << back.toString().toStdString();
        // Order is compared directly, without relying on Profile's == to notice it.
        EXPECT_EQ(back.unfoldSet.values(), p.unfoldSet.values());
        EXPECT_EQ(back.selectedMap.keys(), p.selectedMap.keys());
    }
}

// id and autoUpdateDuration are required, so 42 and the 24 hours come from the file; the values
// checked after them are defaults.
TEST(ProfileJson, MinimalObjectTakesDefaults)
{
    const Profile p = Profile::fromJson(legacyFixture("minimal-profile.json"));
    EXPECT_EQ(p.id, 42);
    EXPECT_EQ(p.autoUpdateDuration, Duration::fromHours(24));
    EXPECT_EQ(p.label, QString());
    EXPECT_EQ(p.url, QString());
    EXPECT_TRUE(p.autoUpdate);
    EXPECT_TRUE(p.selectedMap.isEmpty());
    EXPECT_TRUE(p.unfoldSet.isEmpty());
    EXPECT_EQ(p.overwriteType, OverwriteType::standard);
    EXPECT_FALSE(p.currentGroupName);
    EXPECT_FALSE(p.lastUpdateDate);
    EXPECT_FALSE(p.subscriptionInfo);
    EXPECT_FALSE(p.scriptId);
    EXPECT_FALSE(p.order);
}

// A profile map of data version 0 after its ids were renumbered: the old
// "overwrite" map rides along, dates are local with microseconds, no order.
TEST(ProfileJson, ReadsVersionZeroProfileMap)
{
    const Profile p = Profile::fromJson(legacyFixture("v0-profile.json"));
    EXPECT_EQ(p.id, 9007199254740993LL); // above 2^53, read exactly
    EXPECT_EQ(p.label, u"Office"_s);
    EXPECT_EQ(p.currentGroupName, u"Proxy"_s);
    EXPECT_EQ(p.lastUpdateDate, localTime(2023, 11, 5, 8, 30, 15, 123, 456));
    EXPECT_EQ(p.autoUpdateDuration, Duration::fromHours(12));
    // The third count is 100 * 2^30 and needs more than 32 bits.
    EXPECT_EQ(p.subscriptionInfo, (SubscriptionInfo {1024, 2048, 107374182400LL, 0}));
    EXPECT_FALSE(p.autoUpdate);
    EXPECT_EQ(p.selectedMap.value(u"Auto"_s), u"JP-02"_s);
    EXPECT_EQ(p.unfoldSet.values(), (QList<QString> {u"Proxy"_s, u"Auto"_s}));
    EXPECT_EQ(p.overwriteType, OverwriteType::script);
    EXPECT_EQ(p.scriptId, 9007199254740995LL);
    EXPECT_FALSE(p.order);

    // Written again it is the current form: the old map is gone, every key is there.
    const Json written = p.toJson();
    EXPECT_FALSE(written.contains("overwrite"));
    EXPECT_TRUE(written.contains("order") && written["order"].is_null());
    // Six fraction digits are written when there are microseconds, three when there are none, as
    // in the .250 of the full profile.
    EXPECT_EQ(written["lastUpdateDate"], "2023-11-05T08:30:15.123456");
    EXPECT_EQ(Profile::fromJson(written), p);
}

// An older backup: numbers written as reals, a UTC date, keys no longer known.
TEST(ProfileJson, ReadsOlderBackupProfile)
{
    const Profile p = Profile::fromJson(legacyFixture("backup-profile.json"));
    EXPECT_EQ(p.id, 271828182845904LL);
    EXPECT_EQ(p.lastUpdateDate, utcTime(2024, 2, 29, 23, 59, 59, 500));
    EXPECT_TRUE(p.lastUpdateDate->isUtc());
    EXPECT_EQ(p.autoUpdateDuration, Duration::fromHours(24));
    EXPECT_EQ(p.order, 2);
    EXPECT_FALSE(p.currentGroupName);
    EXPECT_FALSE(p.subscriptionInfo);
    EXPECT_FALSE(p.toJson().contains("type"));
}

// Integer fields accept a real and drop its fraction. The -1.5 shows the direction: the result is
// -1, where rounding down would give -2.
TEST(ProfileJson, FractionsAreCutTowardZero)
{
    const Profile p = Profile::fromJson(parseText(R"({"id": 12.9, "autoUpdateDuration": 1500.7, "order": -1.5})"));
    EXPECT_EQ(p.id, 12);
    EXPECT_EQ(p.autoUpdateDuration.microseconds, 1500);
    EXPECT_EQ(p.order, -1);
}

TEST(ProfileJson, MalformedInputNamesTheRecord)
{
    // record and field are what the JsonError must report; field is empty when the input as a
    // whole is not an object.
    struct Case {
        const char* name;
        const char* text;
        const char* record;
        const char* field;
    };
    // The record is plain "Profile" until the id is known and "Profile 7" afterwards, so the id
    // has to be read before the other fields. The path leads into containers: "selectedMap.G" for
    // a map key, "unfoldSet.[1]" for the second list entry, counted from zero. February 30 is
    // refused and not rolled over into March, and 1e30 is refused because a signed 64-bit integer
    // cannot hold it.
    const Case cases[] = {
        {"not an object", R"(["id", 1])", "Profile", ""},
        {"no id", R"({"autoUpdateDuration": 1})", "Profile", "id"},
        {"null id", R"({"id": null, "autoUpdateDuration": 1})", "Profile", "id"},
        {"legacy text id", R"({"id": "p-1", "autoUpdateDuration": 1})", "Profile", "id"},
        {"no duration", R"({"id": 7})", "Profile 7", "autoUpdateDuration"},
        {"duration as text", R"({"id": 7, "autoUpdateDuration": "1d"})", "Profile 7", "autoUpdateDuration"},
        {"bad date", R"({"id": 7, "autoUpdateDuration": 1, "lastUpdateDate": "yesterday"})", "Profile 7",
         "lastUpdateDate"},
        {"impossible date", R"({"id": 7, "autoUpdateDuration": 1, "lastUpdateDate": "2024-02-30T00:00:00.000"})",
         "Profile 7", "lastUpdateDate"},
        {"short date", R"({"id": 7, "autoUpdateDuration": 1, "lastUpdateDate": "2024-1-1"})", "Profile 7",
         "lastUpdateDate"},
        {"empty date", R"({"id": 7, "autoUpdateDuration": 1, "lastUpdateDate": ""})", "Profile 7", "lastUpdateDate"},
        {"date as number", R"({"id": 7, "autoUpdateDuration": 1, "lastUpdateDate": 1700000000000})", "Profile 7",
         "lastUpdateDate"},
        {"label as number", R"({"id": 7, "autoUpdateDuration": 1, "label": 3})", "Profile 7", "label"},
        {"autoUpdate as text", R"({"id": 7, "autoUpdateDuration": 1, "autoUpdate": "true"})", "Profile 7",
         "autoUpdate"},
        {"selection not a text", R"({"id": 7, "autoUpdateDuration": 1, "selectedMap": {"G": 1}})", "Profile 7",
         "selectedMap.G"},
        {"selection as array", R"({"id": 7, "autoUpdateDuration": 1, "selectedMap": ["G"]})", "Profile 7",
         "selectedMap"},
        {"unfold entry not a text", R"({"id": 7, "autoUpdateDuration": 1, "unfoldSet": ["G", null]})", "Profile 7",
         "unfoldSet.[1]"},
        {"unknown overwrite", R"({"id": 7, "autoUpdateDuration": 1, "overwriteType": "Standard"})", "Profile 7",
         "overwriteType"},
        {"script id as text", R"({"id": 7, "autoUpdateDuration": 1, "scriptId": "s-1"})", "Profile 7", "scriptId"},
        {"order as text", R"({"id": 7, "autoUpdateDuration": 1, "order": "a0"})", "Profile 7", "order"},
        {"info as array", R"({"id": 7, "autoUpdateDuration": 1, "subscriptionInfo": [1, 2]})", "Profile 7",
         "subscriptionInfo"},
        {"info count as text", R"({"id": 7, "autoUpdateDuration": 1, "subscriptionInfo": {"total": "1G"}})",
         "Profile 7", "subscriptionInfo.total"},
        {"id out of range", R"({"id": 1e30, "autoUpdateDuration": 1})", "Profile", "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Profile::fromJson(json::parse(QByteArray(c.text)));
            // Not fatal, so the remaining rows still run.
            ADD_FAILURE() << "read without error";
        } catch (const JsonError& error) {
            EXPECT_EQ(error.record(), QLatin1String(c.record));
            EXPECT_EQ(error.field(), QLatin1String(c.field));
            // The message itself must open with the record's name, so it can be understood without
            // asking for record().
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QLatin1String(c.record)));
        }
    }
}

// A rule's order is a text such as a0, whereas a profile's order is an integer; an absent one is
// written as null in both.
TEST(RuleJson, WritesAndRoundTrips)
{
    const Rule rule {301, u"DOMAIN-SUFFIX,example.test,DIRECT"_s, u"a0"_s};
    EXPECT_EQ(json::dump(rule.toJson()), uR"({"id":301,"value":"DOMAIN-SUFFIX,example.test,DIRECT","order":"a0"})"_s);
    const Rule unordered {302, u"MATCH,Proxy"_s, std::nullopt};
    EXPECT_EQ(json::dump(unordered.toJson()), uR"({"id":302,"value":"MATCH,Proxy","order":null})"_s);
    for (const Rule& r : {rule, unordered})
        EXPECT_EQ(Rule::fromJson(json::parse(json::dump(r.toJson()))), r);
}

TEST(RuleJson, ReadsVersionZeroRuleList)
{
    const auto rules = fromJson<QList<Rule>>(legacyFixture("v0-rules.json"));
    // Fatal, because the indexed reads below would run past the end of a shorter list.
    ASSERT_EQ(rules.size(), 3);
    EXPECT_EQ(rules[0], (Rule {301, u"DOMAIN-SUFFIX,example.test,DIRECT"_s, u"a0"_s}));
    EXPECT_EQ(rules[1], (Rule {302, u"IP-CIDR,10.0.0.0/8,REJECT,no-resolve"_s, std::nullopt}));
    EXPECT_EQ(rules[2], (Rule {303, u"MATCH,Proxy"_s, std::nullopt}));
}

TEST(RuleJson, MalformedInputNamesTheRecord)
{
    struct Case {
        const char* name;
        const char* text;
        const char* record;
        const char* field;
    };
    // As with profiles, the id joins the name once it is known, so a fault in value or order is
    // reported under "Rule 4".
    const Case cases[] = {
        {"not an object", R"("DOMAIN,a,DIRECT")", "Rule", ""},
        {"no id", R"({"value": "MATCH,DIRECT"})", "Rule", "id"},
        {"legacy text id", R"({"id": "r-1", "value": "MATCH,DIRECT"})", "Rule", "id"},
        {"no value", R"({"id": 4})", "Rule 4", "value"},
        {"null value", R"({"id": 4, "value": null})", "Rule 4", "value"},
        {"value as list", R"({"id": 4, "value": ["MATCH", "DIRECT"]})", "Rule 4", "value"},
        {"order as number", R"({"id": 4, "value": "MATCH,DIRECT", "order": 1})", "Rule 4", "order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Rule::fromJson(json::parse(QByteArray(c.text)));
            ADD_FAILURE() << "read without error";
        } catch (const JsonError& error) {
            EXPECT_EQ(error.record(), QLatin1String(c.record));
            EXPECT_EQ(error.field(), QLatin1String(c.field));
        }
    }
    // In a list the failing element is named by its place.
    try {
        fromJson<QList<Rule>>(parseText(R"([{"id": 1, "value": "MATCH,DIRECT"}, {"id": 2}])"));
        ADD_FAILURE() << "read without error";
    } catch (const JsonError& error) {
        // The two numbers mean different things: "Rule 2" carries the id of the failing element,
        // "[1]" its position counted from zero.
        EXPECT_EQ(error.record(), u"Rule 2"_s);
        EXPECT_EQ(error.field(), u"[1].value"_s);
    }
}

// fromJson() reads lower-case keys and fromCoreJson() capitalised ones; what toJson() writes is
// meant for the first.
TEST(SubscriptionInfoJson, BothFormsReadMissingAsZero)
{
    EXPECT_EQ(SubscriptionInfo::fromJson(Json::object()), SubscriptionInfo {});
    // Null counts as missing, and 9.9 is cut to 9.
    EXPECT_EQ(SubscriptionInfo::fromJson(parseText(R"({"upload": 5, "total": null, "expire": 9.9})")),
              (SubscriptionInfo {5, 0, 0, 9}));
    // "Upload" supplies the 10, and the lower-case 99 beside it is ignored.
    EXPECT_EQ(SubscriptionInfo::fromCoreJson(parseText(R"({"Upload": 10, "upload": 99})")),
              (SubscriptionInfo {10, 0, 0, 0}));
    const SubscriptionInfo info {10, 20, 30, 40};
    EXPECT_EQ(json::dump(info.toJson()), uR"({"upload":10,"download":20,"total":30,"expire":40})"_s);
    EXPECT_EQ(SubscriptionInfo::fromJson(info.toJson()), info);
    // A boolean does not pass for a number: true is an error and not 1.
    EXPECT_THROW(SubscriptionInfo::fromJson(parseText(R"({"upload": true})")), JsonError);
}
