/*
 * Checks the generator of text keys that place an item between two neighbours without renumbering
 * the rest. A table of known answers fixes the exact keys, including bounds that must yield none,
 * and a simulation then feeds generated keys back in as bounds to show that order survives many
 * inserts.
 */
#include "store/db/OrderKeyGenerator.h"

#include <QList>

#include <gtest/gtest.h>

#include <random>

using vantorel::db::OrderKeyGenerator;

namespace {

// Keeps null apart from the empty string: null is an absent key, while "" becomes a present but
// invalid one, which the table tests as a bound.
std::optional<QString> key(const char* text)
{
    if (!text)
        return std::nullopt;
    return QString::fromLatin1(text);
}

// A null below or above leaves that side open, so two nulls ask for the very first key.
struct KeyCase {
    const char* below;
    const char* above;
    const char* expected; // nullptr: no key
};

class OrderKeyKnownAnswers : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OrderKeyKnownAnswers, MatchTheScheme)
{
    const KeyCase& c = GetParam();
    const auto result = OrderKeyGenerator().keyBetween(key(c.below), key(c.above));
    EXPECT_EQ(result, key(c.expected)) << (c.below ? c.below : "null") << " .. " << (c.above ? c.above : "null");
}

// Digits sort as 0-9, A-Z, a-z, giving 62 values. Between a0 and a1 the answer adds the middle
// digit, V = 31; between a0V and a1 it is (31 + 62) / 2, rounded up to 47 = l. Stepping past the
// last digit lengthens the key: az is followed by b00, bzz by c000.
INSTANTIATE_TEST_SUITE_P(
    Scheme, OrderKeyKnownAnswers,
    ::testing::Values(KeyCase {nullptr, nullptr, "a0"}, KeyCase {nullptr, "a0", "Zz"}, KeyCase {nullptr, "Zz", "Zy"},
                      KeyCase {"a0", nullptr, "a1"}, KeyCase {"a1", nullptr, "a2"}, KeyCase {"a0", "a1", "a0V"},
                      KeyCase {"a1", "a2", "a1V"}, KeyCase {"a0V", "a1", "a0l"}, KeyCase {"Zz", "a0", "ZzV"},
                      KeyCase {"Zz", "a1", "a0"}, KeyCase {nullptr, "Y00", "Xzzz"}, KeyCase {"bzz", nullptr, "c000"},
                      KeyCase {"a0", "a0V", "a0G"}, KeyCase {"a0", "a0G", "a08"}, KeyCase {"b125", "b129", "b127"},
                      KeyCase {"a0", "a1V", "a1"}, KeyCase {"Zz", "a01", "a0"}, KeyCase {nullptr, "a0V", "a0"},
                      KeyCase {nullptr, "b999", "b99"}, KeyCase {"az", nullptr, "b00"},
                      KeyCase {nullptr, "A000000000000000000000000001", "A000000000000000000000000000V"},
                      KeyCase {"zzzzzzzzzzzzzzzzzzzzzzzzzzy", nullptr, "zzzzzzzzzzzzzzzzzzzzzzzzzzz"},
                      KeyCase {"zzzzzzzzzzzzzzzzzzzzzzzzzzz", nullptr, "zzzzzzzzzzzzzzzzzzzzzzzzzzzV"},
                      // Invalid bounds and bounds out of order give no key.
                      KeyCase {nullptr, "A00000000000000000000000000", nullptr}, KeyCase {"a00", nullptr, nullptr},
                      KeyCase {"a00", "a1", nullptr}, KeyCase {"0", "1", nullptr}, KeyCase {"a1", "a0", nullptr},
                      KeyCase {"a0", "a0", nullptr}, KeyCase {"", nullptr, nullptr}, KeyCase {"a0!", nullptr, nullptr}));

TEST(OrderKeyGenerator, RepeatedMovesKeepKeysStrictlyOrdered)
{
    // Simulates a list in descending key order where rules are moved to random
    // places: every new key lies between its neighbours.
    OrderKeyGenerator generator;
    QList<QString> keys; // ascending
    // The fixed seed repeats the same moves in every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        // The range includes keys.size(), so a key can also go behind the last one. Position 0 has
        // no lower bound and the end position no upper one.
        const qsizetype at = keys.isEmpty() ? 0 : qsizetype(random() % (keys.size() + 1));
        const auto below = at > 0 ? std::optional<QString>(keys[at - 1]) : std::nullopt;
        const auto above = at < keys.size() ? std::optional<QString>(keys[at]) : std::nullopt;
        const auto k = generator.keyBetween(below, above);
        ASSERT_TRUE(k.has_value());
        ASSERT_TRUE(OrderKeyGenerator::isValidKey(*k)) << k->toStdString();
        if (below) {
            // Compares bytes, where capitals sort before small letters, so Zz comes before a0 as
            // the scheme needs.
            ASSERT_LT(below->toLatin1(), k->toLatin1());
        }
        if (above) {
            ASSERT_LT(k->toLatin1(), above->toLatin1());
        }
        keys.insert(at, *k);
    }
}

} // namespace
