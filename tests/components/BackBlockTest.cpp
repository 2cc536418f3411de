#include "components/BackBlockCounter.h"
#include "components/BackBlockGuard.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// QTest's QTRY macros do not report to GoogleTest.
#define WAIT_FOR(expr) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, 5000)) << #expr

using namespace vantorel;

TEST(BackBlock, TwoScopesHoldTheBlockUntilTheLastCloses)
{
    StateProvider<bool> flag(QStringLiteral("backBlockProvider"), false);
    BackBlockCounter counter(flag);

    auto first = std::make_unique<BackBlockGuard>(&counter);
    EXPECT_FALSE(flag.value()); // written after the frame
    WAIT_FOR(flag.value());
    auto second = std::make_unique<BackBlockGuard>(&counter);
    EXPECT_EQ(counter.holders(), 2);

    first.reset();
    EXPECT_EQ(counter.holders(), 1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(flag.value()); // the other scope still blocks

    second.reset();
    EXPECT_TRUE(flag.value()); // a close request before the next frame is still ignored
    WAIT_FOR(!flag.value());
    EXPECT_EQ(counter.holders(), 0);
}

TEST(BackBlock, InactiveScopeHoldsNothingAndReleasesOnce)
{
    StateProvider<bool> flag(QStringLiteral("backBlockProvider"), false);
    BackBlockCounter counter(flag);
    BackBlockGuard guard(&counter);
    EXPECT_EQ(counter.holders(), 1);
    guard.setActive(false);
    guard.setActive(false);
    EXPECT_EQ(counter.holders(), 0);
    guard.setActive(true);
    EXPECT_EQ(counter.holders(), 1);
    guard.setActive(false);
    WAIT_FOR(!flag.value());
    // More releases than holds never go below zero.
    counter.release();
    EXPECT_EQ(counter.holders(), 0);
}
