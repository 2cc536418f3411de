/*
 * Pins the values that state providers start from. One test goes through a default-constructed
 * record, one calls the static functions that take a tag or key, and one checks that two records
 * do not share a capped list. The tests hold no common state, so they can run in any order.
 */
#include "model/state/ProviderInitialValues.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::StringLiterals;

// The table of built-in values, provider by provider.
TEST(ProviderInitialValues, MatchTheBuiltInTable)
{
    const ProviderInitialValues v;
    EXPECT_FALSE(v.realTunEnable);
    EXPECT_FALSE(v.init);
    EXPECT_FALSE(v.backBlock);
    EXPECT_TRUE(v.logs.isEmpty());
    // The built-in cap is 0, unlike a default AppState, whose logs are capped at 1000 and traffics
    // at 30.
    EXPECT_EQ(v.logs.maxLength(), 0);
    EXPECT_TRUE(v.requests.isEmpty());
    EXPECT_EQ(v.requests.maxLength(), 0);
    EXPECT_TRUE(v.traffics.isEmpty());
    EXPECT_EQ(v.traffics.maxLength(), 0);
    EXPECT_TRUE(v.providers.isEmpty());
    EXPECT_TRUE(v.packages.isEmpty());
    EXPECT_EQ(v.systemBrightness, Brightness::dark);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(v.totalTraffic, (Traffic {qint64(0), qint64(0)}));
    EXPECT_FALSE(v.localIp);
    EXPECT_FALSE(v.runTime);
    EXPECT_EQ(v.viewSize, (ViewSize {0.0, 0.0}));
    EXPECT_EQ(v.sideWidth, Real(0.0));
    EXPECT_EQ(v.currentPageLabel, PageLabel::dashboard);
    EXPECT_EQ(v.sortNum, 0);
    EXPECT_EQ(v.checkIpNum, 0);
    EXPECT_EQ(v.version, 0);
    EXPECT_TRUE(v.groups.isEmpty());
    EXPECT_TRUE(v.delayDataSource.isEmpty());
    EXPECT_EQ(v.systemUiOverlayStyleState, SystemUiOverlayStyle {});
    EXPECT_FALSE(v.systemUiOverlayStyleState.statusBarColor);
    EXPECT_EQ(v.coreStatus, CoreStatus::disconnected);
    EXPECT_EQ(v.networkDetection, (NetworkDetectionState {true, std::nullopt}));
    EXPECT_FALSE(v.authToken);
    EXPECT_TRUE(v.profiles.isEmpty());
}

TEST(ProviderInitialValues, FamiliesGiveTheirValueForAnyArgument)
{
    // Comparing with QString() accepts a null or an empty string alike, since Qt treats the two as
    // equal.
    for (const QueryTag tag : enumValues<QueryTag>())
        EXPECT_EQ(ProviderInitialValues::query(tag), QString());
    for (const LoadingTag tag : enumValues<LoadingTag>())
        EXPECT_FALSE(ProviderInitialValues::loading(tag));
    for (const QString& key : {QString(), u"rules-page"_s}) {
        EXPECT_TRUE(ProviderInitialValues::selectedItems(key).isEmpty());
        // Stricter than isEmpty: an empty but non-null string would fail here.
        EXPECT_TRUE(ProviderInitialValues::selectedItem(key).isNull());
        EXPECT_FALSE(ProviderInitialValues::isUpdating(key));
    }
}

TEST(ProviderInitialValues, AreFreshForEachProvider)
{
    const ProviderInitialValues v;
    ProviderInitialValues w;
    // Each capped list is its own list: adding to one leaves the others empty.
    w.logs.add(Log {});
    EXPECT_TRUE(v.logs.isEmpty());
    // Capped lists compare by identity, so these two differ whatever they hold.
    EXPECT_FALSE(v.logs == w.logs);
    EXPECT_TRUE(w.requests.isEmpty());
}
