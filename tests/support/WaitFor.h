#pragma once

#include <gtest/gtest.h>

#include <QTest>

// Waits on the event loop until the condition holds, failing the GoogleTest
// test when it does not within the time (QTest's QTRY_* macros would end the
// test early without telling GoogleTest).
#define VT_WAIT_FOR_MS(condition, ms) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, ms)) << #condition
#define VT_WAIT_FOR(condition) VT_WAIT_FOR_MS(condition, 5000)
