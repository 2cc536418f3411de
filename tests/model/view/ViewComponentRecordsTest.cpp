/*
 * Checks how the records behind view components compare, hash and print. Functions held in them
 * compare by identity, so a copy stays equal while a newly wrapped function does not. Messages are
 * told apart by id, and donut data uses ordinary number comparison. The tests are independent and
 * build their own values.
 */
#include "model/state/NavigationItem.h"
#include "model/view/AppBarState.h"
#include "model/view/CommonMessage.h"
#include "model/view/DonutChartData.h"
#include "model/view/Field.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantorel;

TEST(ViewComponentRecords, NavigationItemsCompareTheirBuildersByIdentity)
{
    const FunctionValue<QObject*(QObject*)> builder([](QObject*) -> QObject* { return nullptr; });
    NavigationItem a { QStringLiteral("adb"), PageLabel::logs, QStringLiteral("logsDesc"), builder, true, std::nullopt,
        { NavigationItemMode::desktop } };
    NavigationItem b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.builder = FunctionValue<QObject*(QObject*)>([](QObject*) -> QObject* { return nullptr; });
    EXPECT_NE(a, b) << "an identical-looking builder is another function";
}

// Each call to make gives a new id, so showing the same text twice yields two distinct messages,
// while a copy keeps the id and stays equal.
TEST(ViewComponentRecords, MessagesWithTheSameTextAndOtherIdsDiffer)
{
    const CommonMessage a = CommonMessage::make(QStringLiteral("Saved"));
    const CommonMessage b = CommonMessage::make(QStringLiteral("Saved"));
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.duration, Duration::fromSeconds(3));
    EXPECT_FALSE(a.actionState.has_value());
    CommonMessage copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(qHash(copy), qHash(a));
}

// The value compares as a plain double, unlike the reals in the state records, where NaN equals
// NaN.
TEST(ViewComponentRecords, DonutDataComparesItsValueAsAPlainNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DonutChartData a { nan, 0xFF112233 };
    const DonutChartData b { nan, 0xFF112233 };
    EXPECT_FALSE(a == b) << "NaN differs from another NaN";
    // Plain number comparison would give false for NaN here, so equality has to recognise the same
    // object first.
    EXPECT_TRUE(a == a) << "but an object equals itself";
    EXPECT_EQ((DonutChartData { 2.5, 1 }), (DonutChartData { 2.5, 1 }));
    EXPECT_FALSE((DonutChartData { 2.5, 1 }) == (DonutChartData { 2.5, 2 })) << "the colour counts";
    EXPECT_EQ((DonutChartData { 0.0, 1 }), (DonutChartData { -0.0, 1 }));
    // The two zeros are equal, so their hashes must agree although their bits differ.
    EXPECT_EQ(qHash(DonutChartData { 0.0, 1 }), qHash(DonutChartData { -0.0, 1 }));
    // The text leaves the colour out although equality counts it, so records with equal text may
    // still differ.
    EXPECT_EQ((DonutChartData { 2.5, 0xFF112233 }).toString(), QStringLiteral("DonutChartData{_value: 2.5}"));
    EXPECT_EQ(qHash(DonutChartData { 2.5, 7 }), qHash(DonutChartData { 2.5, 7 }));
}

TEST(ViewComponentRecords, FieldsAndAppBarStatesHoldFunctionsByIdentity)
{
    // A validator returns the error message, or nullopt when the text is accepted.
    const FunctionValue<std::optional<QString>(const QString&)> notEmpty(
        [](const QString& text) { return text.isEmpty() ? std::optional<QString>(QStringLiteral("empty")) : std::nullopt; });
    Field a { QStringLiteral("Name"), QStringLiteral("x"), notEmpty };
    Field b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ((*a.validator)(QString()), QStringLiteral("empty"));
    // Emptying the optional in b leaves a untouched, and a missing validator differs from a
    // present one.
    b.validator.reset();
    EXPECT_NE(a, b);
    EXPECT_EQ(b.toString(), QStringLiteral("Field(label: Name, value: x, validator: null)"));

    AppBarState bar;
    EXPECT_TRUE(bar.actions.isEmpty());
    AppBarSearchState search;
    EXPECT_TRUE(search.autoAddSearch);
    search.onSearch = FunctionValue<void(const QString&)>([](const QString&) {});
    bar.searchState = search;
    AppBarState same = bar;
    EXPECT_EQ(same, bar);
    // The search state is held by value, so editing the copy does not reach bar.
    same.searchState->query = QStringLiteral("hk");
    EXPECT_NE(same, bar);
}
