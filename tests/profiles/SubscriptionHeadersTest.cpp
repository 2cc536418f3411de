/*
 * Feeds header texts through the parsers for the subscription info and the download's file name,
 * and through the checks that spot two headers merged into one value. Each table row pairs an
 * input with its exact result, and a missing header is passed as no value.
 */
#include "profiles/SubscriptionHeaders.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vantorel {
namespace {

TEST(SubscriptionHeaders, UserInfo)
{
    struct Case {
        std::optional<QString> value;
        SubscriptionInfo expected;
    };
    // Keys must match exactly, so "Upload" and "upload " are ignored, and "3=4" is read as 3. The
    // last repeat wins even if unreadable: "total=5; total=x" gives 0. Fractions and numbers too
    // large for 64 bits give 0, but -1 is kept.
    const QList<Case> cases = {
        {u"upload=10; download=20; total=300; expire=40"_s, {10, 20, 300, 40}},
        {u"upload=10; download=20; total=300; expire=40;"_s, {10, 20, 300, 40}},
        {u"upload=abc; total=5"_s, {0, 0, 5, 0}},
        {std::nullopt, {0, 0, 0, 0}},
        {QString(), {0, 0, 0, 0}},
        {u"total=5; total=7"_s, {0, 0, 7, 0}},
        {u"total=5; total=x"_s, {0, 0, 0, 0}},
        {u"Upload=1; upload =2; download=3=4"_s, {0, 3, 0, 0}},
        {u"garbage;;=;upload="_s, {0, 0, 0, 0}},
        {u"total=1.5; expire=-1; download=99999999999999999999"_s, {0, 0, 0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseSubscriptionInfo(c.value), c.expected) << c.value.value_or(u"<none>"_s).toStdString();
}

TEST(SubscriptionHeaders, DispositionFileName)
{
    // A semicolon inside quotes does not end the name. The extended form is accepted only with an
    // empty language part: 'en' gives no name at all.
    const QList<std::pair<std::optional<QString>, std::optional<QString>>> cases = {
        {u"attachment; filename*=UTF-8''my%20list.yaml"_s, u"my list.yaml"_s},
        {u"attachment; filename=a.yaml; filename*=UTF-8''b.yaml"_s, u"b.yaml"_s},
        {u"attachment; filename*=b.yaml; filename=a.yaml"_s, u"a.yaml"_s},
        {u"attachment; filename=\"quoted; name.yaml\""_s, u"quoted; name.yaml"_s},
        {u"attachment; FILENAME=Upper.yaml"_s, u"Upper.yaml"_s},
        {u"attachment; filename*=UTF-8'en'%E8%AE%A2%E9%98%85.yaml"_s, std::nullopt},
        {u"attachment; filename*=UTF-8''%E8%AE%A2%E9%98%85.yaml"_s, u"订阅.yaml"_s},
        {u"inline"_s, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(dispositionFileName(value), expected) << value.value_or(u"<none>"_s).toStdString();
}

TEST(SubscriptionHeaders, JoinedValues)
{
    EXPECT_TRUE(isJoinedSubscriptionInfo(u"upload=1; total=2, upload=3; total=4"_s));
    EXPECT_FALSE(isJoinedSubscriptionInfo(u"upload=1; total=2"_s));
    EXPECT_TRUE(isJoinedDisposition(u"attachment; filename=a.yaml, attachment; filename=b.yaml"_s));
    // A comma inside quotes belongs to the name, even when the words after it look like a second
    // header.
    EXPECT_FALSE(isJoinedDisposition(u"attachment; filename=\"a, attachment; b.yaml\""_s));
    EXPECT_FALSE(isJoinedDisposition(u"attachment; filename*=UTF-8''a,b.yaml"_s));
}

} // namespace
} // namespace vantorel
