// Whole numbers read from servers' JSON: the same defined result for every
// number, however large, small or fractional.
#include "common/JsonNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vantorel;
using json::Fraction;

// Each row holds the result for both ways of treating a fraction. The default cuts toward zero, so
// -2.9 gives -2 and not -3, while refused gives nothing unless the number is whole, as 1.0 is.
TEST(JsonNumber, WholeNumbersOfEveryKindOfValue)
{
    struct Case {
        Json value;
        std::optional<qint64> cutOff;
        std::optional<qint64> refused;
    };
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    // The edges are uneven: -2^63 fits qint64 exactly, but 2^63 is one too large. As a double, max
    // itself rounds up to 2^63, so a plain comparison with it would let that value through. Text,
    // booleans and null are not converted.
    const Case cases[] = {
        { 1, 1, 1 },
        { -7, -7, -7 },
        { 1.0, 1, 1 },
        { 1.5, 1, std::nullopt },
        { -2.9, -2, std::nullopt },
        { 0.999, 0, std::nullopt },
        { 1e20, std::nullopt, std::nullopt },
        { -1e20, std::nullopt, std::nullopt },
        { 9223372036854775808.0, std::nullopt, std::nullopt },
        { -9223372036854775808.0, min, min },
        { max, max, max },
        { min, min, min },
        { std::uint64_t(max) + 1, std::nullopt, std::nullopt },
        { std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt },
        { std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt },
        { "1", std::nullopt, std::nullopt },
        { true, std::nullopt, std::nullopt },
        { nullptr, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json::wholeNumberOf(c.value), c.cutOff) << c.value.dump();
        EXPECT_EQ(json::wholeNumberOf(c.value, Fraction::refused), c.refused) << c.value.dump();
    }
}
