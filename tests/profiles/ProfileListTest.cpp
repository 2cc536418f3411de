/*
 * Checks the pure list functions for profiles, without the fixture, a server or a database: the
 * defaults of a new profile, how labels are numbered and kept unique, and how a profile is put
 * into a list. These build on each other, since putting a profile makes its label unique, and that
 * in turn counts the label up. The last test covers the conversion of the update interval for a
 * database row.
 */
#include "profiles/ProfileList.h"
#include "store/db/RowConversions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vantorel {
namespace {

// Ids count up from 100, so they stay clear of the ids 1 and 999 that the tests use for new or
// missing profiles.
QList<Profile> withLabels(const QList<QString>& labels)
{
    QList<Profile> list;
    qint64 id = 100;
    for (const QString& label : labels)
        list.append(newProfileWithId(id++, label));
    return list;
}

TEST(ProfileList, NewProfileDefaults)
{
    const Profile profile = newProfileWithId(7, u"Home"_s, u"https://example.test/sub"_s);
    EXPECT_EQ(profile.id, 7);
    EXPECT_EQ(profile.label, u"Home"_s);
    EXPECT_EQ(profile.url, u"https://example.test/sub"_s);
    EXPECT_EQ(profile.autoUpdateDuration.inSeconds(), 86400);
    EXPECT_TRUE(profile.autoUpdate);
    EXPECT_EQ(profile.overwriteType, OverwriteType::standard);
    EXPECT_TRUE(profile.selectedMap.isEmpty());
    // All of these are optional values, so the whole expression is false only when every one of
    // them is empty.
    EXPECT_FALSE(profile.currentGroupName || profile.lastUpdateDate || profile.subscriptionInfo
        || profile.scriptId || profile.order);
    EXPECT_EQ(newProfileWithId(8).label, QString());
}

TEST(ProfileList, NextNumberedLabel)
{
    // Only digits in brackets at the very end count as a number. "Home()" has no digits and
    // "Home(1) " ends in a space, so both get a new "(1)". The twenty nines do not fit in 64 bits,
    // so the count must not go through a plain integer.
    const QList<std::pair<QString, QString>> cases = {
        {u"Home"_s, u"Home(1)"_s},
        {u"Home(1)"_s, u"Home(2)"_s},
        {u"Home(9)"_s, u"Home(10)"_s},
        {u"Home(99)"_s, u"Home(100)"_s},
        {u"Home (1)"_s, u"Home (2)"_s},
        {u"(1)"_s, u"(2)"_s},
        {u"Home()"_s, u"Home()(1)"_s},
        {u"Home(1) "_s, u"Home(1) (1)"_s},
        {u"x(99999999999999999999)"_s, u"x(100000000000000000000)"_s},
    };
    for (const auto& [label, next] : cases)
        EXPECT_EQ(nextNumberedLabel(label), next) << label.toStdString();
}

TEST(ProfileList, UniqueLabels)
{
    struct Case {
        QList<QString> stored;
        QString label;
        QString expected;
    };
    // Labels are compared without outer spaces, but kept as typed when nothing collides. With
    // "Home" and "Home(1)" stored, "Home" becomes "Home(1)", which is taken, and then "Home(2)".
    // On a collision the number goes on the trimmed text, so "  Home  " turns into "Home(1)".
    const QList<Case> cases = {
        {{u"Home"_s}, u"Home"_s, u"Home(1)"_s},
        {{u"Home"_s, u"Home(1)"_s}, u"Home"_s, u"Home(2)"_s},
        {{u"Home(99)"_s}, u"Home(99)"_s, u"Home(100)"_s},
        {{u"(1)"_s}, u"(1)"_s, u"(2)"_s},
        {{u"Work"_s}, u"  Home  "_s, u"  Home  "_s},
        {{u"Home"_s}, u"  Home  "_s, u"Home(1)"_s},
        {{u"Work"_s}, u"   "_s, u"   "_s},
        {{}, QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uniqueProfileLabel(withLabels(c.stored), c.label, 1), c.expected) << c.label.toStdString();

    // A blank label collides with a profile labelled with the new profile's id.
    EXPECT_EQ(uniqueProfileLabel(withLabels({u"1"_s}), u" "_s, 1), u"1(1)"_s);
}

TEST(ProfileList, PutReplacesInPlaceAndAppendsNew)
{
    QList<Profile> list = withLabels({u"A"_s, u"B"_s, u"C"_s});
    Profile changed = list.at(1);
    changed.url = u"https://changed.test"_s;
    // The id is already in the list, so the profile is replaced at index 1. It returns the new
    // list together with the profile as stored, whose label may differ from the one passed in.
    const auto [next, stored] = putProfileIntoList(list, changed);
    ASSERT_EQ(next.size(), 3);
    EXPECT_EQ(next.at(1).url, u"https://changed.test"_s);
    EXPECT_EQ(stored.label, u"B"_s) << "its own label is no collision";

    // Id 1 is new, so the profile goes to the end, and its label collides with that of the first
    // one.
    const auto [appended, added] = putProfileIntoList(next, newProfileWithId(1, u"A"_s));
    ASSERT_EQ(appended.size(), 4);
    EXPECT_EQ(appended.last().label, u"A(1)"_s);
    EXPECT_EQ(added.label, u"A(1)"_s);

    EXPECT_EQ(findProfileById(appended, 1)->label, u"A(1)"_s);
    EXPECT_FALSE(findProfileById(appended, 999));
    EXPECT_FALSE(findProfileById(appended, std::nullopt));
}

TEST(ProfileList, RowStoresTheIntervalInWholeMilliseconds)
{
    Profile profile = newProfileWithId(5, u"A"_s);
    profile.autoUpdateDuration = Duration::fromMinutes(90);
    EXPECT_EQ(db::toProfileRow(profile).autoUpdateDurationMillis.value(), 5400000);
    // 1999 microseconds are 1.999 milliseconds and are stored as 1: the rest is cut off, not
    // rounded.
    profile.autoUpdateDuration = Duration::fromMicroseconds(1999);
    EXPECT_EQ(db::toProfileRow(profile).autoUpdateDurationMillis.value(), 1);
}

} // namespace
} // namespace vantorel
