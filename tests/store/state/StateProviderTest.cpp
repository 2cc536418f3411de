/*
 * Pins down when a StateProvider, a Selector derived from it and a Family of providers notify,
 * recompute or create. Listeners hear of a set only if the change rule sees a difference, and
 * selectors are themselves listeners on their inputs. Listening lasts as long as the returned
 * Subscription, so the tests keep those handles in scope and use nested blocks to control which
 * object dies first.
 */
#include "store/state/Family.h"
#include "store/state/Selector.h"
#include "store/state/StateProvider.h"

#include <gtest/gtest.h>

#include <QList>

#include <cmath>
#include <limits>
#include <optional>

using namespace vantorel;

namespace {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

} // namespace

TEST(StateProvider, AnnouncesOnlyRealChanges)
{
    StateProvider<int> counter(QStringLiteral("counter"), 1);
    QList<std::pair<int, int>> seen;
    auto sub = counter.listen([&](int prev, int next) { seen.append({prev, next}); });
    counter.set(1);
    counter.set(2);
    // An update that returns the same value is as silent as an equal set, so just two pairs are
    // recorded.
    counter.update([](int v) { return v; });
    counter.update([](int v) { return v + 1; });
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{1, 2}, {2, 3}}));

    StateProvider<Size> size(QStringLiteral("size"));
    int announced = 0;
    auto sizeSub = size.listen([&](const Size&, const Size&) { ++announced; });
    size.set(Size{0, 0});
    EXPECT_EQ(announced, 0) << "an equal record is no change";
    size.set(Size{1, 0});
    EXPECT_EQ(announced, 1);
}

TEST(StateProvider, NotANumberAlwaysAnnounces)
{
    // NaN compares unequal to itself, so setting it again counts as a change each time.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    StateProvider<double> width(QStringLiteral("width"), nan);
    int announced = 0;
    auto sub = width.listen([&](double, double) { ++announced; });
    width.set(nan);
    width.set(nan);
    EXPECT_EQ(announced, 2);
}

TEST(StateProvider, ListsAnnounceEveryNewListUnlessElementWise)
{
    StateProvider<QList<int>> groups(QStringLiteral("groups"));
    int announced = 0;
    auto sub = groups.listen([&](const QList<int>&, const QList<int>&) { ++announced; });
    // Under the default rule a list's contents do not decide: even empty replacing empty is
    // announced.
    groups.set({});
    EXPECT_EQ(announced, 1) << "a new empty list replacing an empty list is a change";

    // This rule compares element by element, so {1, 2} again is silent, while {2, 1} is a change
    // because order counts.
    StateProvider<QList<int>, ElementWiseChangeRule<QList<int>>> profiles(QStringLiteral("profiles"), {1, 2});
    int profileChanges = 0;
    auto profileSub = profiles.listen([&](const QList<int>&, const QList<int>&) { ++profileChanges; });
    profiles.set({1, 2});
    EXPECT_EQ(profileChanges, 0);
    profiles.set({2, 1});
    EXPECT_EQ(profileChanges, 1);
}

TEST(StateProvider, SubscriptionEndsWithItsOwnerAndMayOutliveTheProvider)
{
    int calls = 0;
    // Declared outside the provider's block so that it is destroyed after the provider.
    Subscription outlives;
    {
        StateProvider<int> value(QStringLiteral("v"));
        {
            auto sub = value.listen([&](int, int) { ++calls; });
            value.set(1);
        }
        // The inner handle has already ended, so this change is not counted and calls stays at 1.
        value.set(2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(value.listenerCount(), 0u);
        outlives = value.listen([&](int, int) { ++calls; });
    }
    outlives.reset(); // the provider is gone: ending the listening is harmless
    EXPECT_FALSE(outlives.isActive());
}

TEST(StateProvider, ListenerMayUnsubscribeAnotherDuringNotification)
{
    StateProvider<int> value(QStringLiteral("v"));
    int secondCalls = 0;
    Subscription second;
    // Captures second by reference while it is still empty; the next line fills it before any
    // notification. A listener removed during a round must be skipped in that same round, hence
    // zero calls even for the first set.
    auto first = value.listen([&](int, int) { second.reset(); });
    second = value.listen([&](int, int) { ++secondCalls; });
    value.set(1);
    value.set(2);
    EXPECT_EQ(secondCalls, 0);
}

TEST(StateProvider, FireImmediatelyCallsOnceAtOnce)
{
    StateProvider<int> value(QStringLiteral("v"), 5);
    QList<int> seen;
    // The final argument asks for an immediate call with the current value, so 5 arrives without
    // any set.
    auto sub = value.listen([&](int, int next) { seen.append(next); }, true);
    EXPECT_EQ(seen, QList<int>{5});
}

TEST(Selector, RecomputesOnEveryInputChangeButAnnouncesOnlyChangedResults)
{
    StateProvider<double> width(QStringLiteral("width"), 0);
    StateProvider<double> side(QStringLiteral("side"), 0);
    int computed = 0;
    auto isMobile = select(
        [&](double w, double s) {
            ++computed;
            return w - s <= 600;
        },
        width, side);
    EXPECT_TRUE(isMobile.value());
    int announced = 0;
    auto sub = isMobile.listen([&](bool, bool) { ++announced; });
    width.set(300);
    side.set(10);
    EXPECT_EQ(announced, 0);
    width.set(900);
    EXPECT_FALSE(isMobile.value());
    EXPECT_EQ(announced, 1);
    // One computation at creation and one for each of the three sets. Only the last changes the
    // result, as 900 - 10 is above 600; reading value() computes nothing.
    EXPECT_EQ(computed, 4);
}

TEST(Selector, ChainsAndSurvivesBeingMoved)
{
    StateProvider<int> base(QStringLiteral("base"), 1);
    auto doubled = select([](int v) { return v * 2; }, base);
    auto quadrupled = select([](int v) { return v * 2; }, doubled);
    // quadrupled was built on doubled before the move, so the chain must stay connected: 3 becomes
    // 6 in moved and 12 behind it.
    Selector<int> moved = std::move(doubled);
    base.set(3);
    EXPECT_EQ(moved.value(), 6);
    EXPECT_EQ(quadrupled.value(), 12);
}

TEST(Selector, StopsListeningToItsInputsWhenDestroyed)
{
    StateProvider<int> base(QStringLiteral("base"));
    {
        auto derived = select([](int v) { return v + 1; }, base);
        EXPECT_EQ(base.listenerCount(), 1u);
    }
    // A registration left behind would make the next set call into a destroyed selector.
    EXPECT_EQ(base.listenerCount(), 0u);
    base.set(4); // nothing left to call
}

TEST(Family, EqualArgumentsGiveTheSameMember)
{
    int made = 0;
    Family<QString, StateProvider<bool>> loading(QStringLiteral("loadingProvider"), [&](const QString& key) {
        ++made;
        return std::make_unique<StateProvider<bool>>(key);
    });
    auto& a = loading(QStringLiteral("profiles"));
    auto& b = loading(QStringLiteral("profiles"));
    auto& c = loading(QStringLiteral("backup"));
    // Addresses are compared because callers must share one object per key, not equal copies.
    // Three lookups with two distinct keys run the factory twice.
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    EXPECT_EQ(made, 2);
}
