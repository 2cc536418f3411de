/*
 * Checks the id generator, UUIDs, hex conversion and request ids. The generator is driven through
 * a clock returning microseconds and, where a restart matters, through a memory that holds a mark
 * between generators, so a test sets the time by hand and never depends on the machine's clock.
 * Ids come from next() and are taken apart again with millisecondOf, nodeOf and sequenceOf. A
 * generator without memory knows only its own past, while two that share a memory must keep their
 * ids growing even when the clock went back between them.
 */
#include "common/Identifiers.h"
#include "common/SnowflakeGenerator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <stdexcept>

using namespace vantorel;
using namespace Qt::StringLiterals;

namespace {
constexpr qint64 kEpochUs = SnowflakeGenerator::kEpochMs * 1000;

// A clock the test moves by hand (microseconds since 1970).
struct FakeClock {
    // Held by shared pointer so that the generator's clock function and the test see the same
    // value: moving *now changes what the next reading returns.
    std::shared_ptr<qint64> now = std::make_shared<qint64>(kEpochUs);
    SnowflakeGenerator::Clock clock() const
    {
        // Captures the pointer and not this, so the function stays valid even if the FakeClock is
        // copied or gone.
        return [now = now] { return *now; };
    }
};

// A clock that advances by one microsecond at every reading, so busy waits end.
SnowflakeGenerator::Clock creepingClock(qint64 startUs)
{
    auto now = std::make_shared<qint64>(startUs);
    // The first reading returns startUs itself, since the increment comes after the value is
    // taken.
    return [now] { return (*now)++; };
}

// A stored mark that outlives the generators using it. The empty optional means nothing has been
// stored yet, as on a first start.
struct MemoryCell {
    std::shared_ptr<std::optional<qint64>> value = std::make_shared<std::optional<qint64>>();
    std::shared_ptr<int> writes = std::make_shared<int>(0);
    SnowflakeGenerator::Memory memory() const
    {
        return {[v = value] { return *v; },
            [v = value, w = writes](qint64 mark) {
                *v = mark;
                // Counted so that a test can tell how rarely the mark is written.
                ++*w;
            }};
    }
};
} // namespace

TEST(Snowflake, BitLayout)
{
    struct Case {
        qint64 ms;
        qint64 sequence;
        qint64 id;
    };
    // An id is the milliseconds since the epoch shifted left by 22, plus node 1 at bit 12 (4096),
    // plus the sequence in the low 12 bits. The last row is 1000 * 4194304 + 4096 + 7 =
    // 4194308103.
    const Case cases[] = {
        {SnowflakeGenerator::kEpochMs, 0, 4096},
        {SnowflakeGenerator::kEpochMs, 1, 4097},
        {SnowflakeGenerator::kEpochMs, 4095, 8191},
        {SnowflakeGenerator::kEpochMs + 1, 0, (qint64(1) << 22) | 4096},
        {SnowflakeGenerator::kEpochMs + 1000, 7, (qint64(1000) << 22) | 4096 | 7},
    };
    for (const auto& c : cases) {
        const qint64 id = SnowflakeGenerator::compose(c.ms, c.sequence);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(SnowflakeGenerator::millisecondOf(id), c.ms);
        EXPECT_EQ(SnowflakeGenerator::nodeOf(id), 1);
        EXPECT_EQ(SnowflakeGenerator::sequenceOf(id), c.sequence);
    }
    FakeClock clock;
    SnowflakeGenerator generator(clock.clock());
    EXPECT_EQ(generator.next(), 4096) << "2024-01-01T00:00:00.000Z with sequence 0";
}

TEST(Snowflake, SameMillisecondCountsUpAndANewOneStartsAtZero)
{
    FakeClock clock;
    *clock.now = kEpochUs + 5'000'250; // rounding down to the millisecond
    SnowflakeGenerator generator(clock.clock());
    const qint64 first = generator.next();
    const qint64 second = generator.next();
    EXPECT_EQ(second - first, 1);
    *clock.now += 1000;
    const qint64 third = generator.next();
    EXPECT_EQ(SnowflakeGenerator::sequenceOf(third), 0);
    // The start of 5,000,250 us lies in millisecond 5000. Adding 1000 us gives 5,001,250, which
    // rounds down to 5001.
    EXPECT_EQ(SnowflakeGenerator::millisecondOf(third), SnowflakeGenerator::kEpochMs + 5001);
    EXPECT_GT(third, second);
}

TEST(Snowflake, BurstOverflowSpillsIntoTheNextMillisecond)
{
    // The clock only leaves the millisecond after many readings, as in a tight burst.
    SnowflakeGenerator generator(creepingClock(kEpochUs + 10'000'000));
    QList<qint64> ids;
    for (int i = 0; i < 5000; ++i)
        ids.append(generator.next());
    // Comparing each neighbouring pair for strict growth covers the whole list: it rules out
    // repeats as well as ids that fall back when the millisecond changes.
    for (qsizetype i = 1; i < ids.size(); ++i)
        ASSERT_GT(ids[i], ids[i - 1]) << i;
    // Each clock reading is 1 us, so the burst stays in few milliseconds; find the 4097th of the first.
    const qint64 firstMs = SnowflakeGenerator::millisecondOf(ids.first());
    qsizetype inFirst = 0;
    while (inFirst < ids.size() && SnowflakeGenerator::millisecondOf(ids[inFirst]) == firstMs)
        ++inFirst;
    EXPECT_LE(inFirst, 4096);
}

TEST(Snowflake, The4097thInOneMillisecondWaitsForTheNext)
{
    FakeClock clock;
    auto readings = std::make_shared<int>(0);
    // The clock stands still for 4096 ids, then moves on once waited for.
    SnowflakeGenerator generator([now = clock.now, readings] {
        // Readings 1 to 4096 give the epoch, later ones give 1000 us more. The check for sequence
        // 4095 therefore also demands that construction and the first 4096 ids take no more than
        // 4096 readings together.
        if (++*readings > 4096)
            return *now + 1000;
        return *now;
    });
    qint64 last = 0;
    for (int i = 0; i < 4096; ++i)
        last = generator.next();
    EXPECT_EQ(SnowflakeGenerator::sequenceOf(last), 4095);
    const qint64 next = generator.next();
    EXPECT_EQ(SnowflakeGenerator::millisecondOf(next), SnowflakeGenerator::kEpochMs + 1);
    EXPECT_EQ(SnowflakeGenerator::sequenceOf(next), 0);
}

// Without a memory, a clock behind the last id is an error and not a wait. The 5000 us step back
// is reported in milliseconds, hence the 5 in the text.
TEST(Snowflake, ClockSetBackFailsWithTheDifference)
{
    FakeClock clock;
    *clock.now = kEpochUs + 100'000;
    SnowflakeGenerator generator(clock.clock());
    generator.next();
    *clock.now -= 5000;
    try {
        generator.next();
        FAIL() << "no failure";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Clock moved backwards. Refusing to generate id for 5 milliseconds");
    }
}

TEST(Snowflake, RestartAfterClockSetBackNeverRepeatsAnId)
{
    MemoryCell cell;
    FakeClock clock;
    *clock.now = kEpochUs + 3'600'000'000; // one hour in
    QSet<qint64> issued;
    qint64 largest = 0;
    {
        // The inner scope ends the first generator before the second starts, so only the cell
        // carries knowledge from one to the other.
        SnowflakeGenerator run1(clock.clock(), cell.memory());
        for (int i = 0; i < 10; ++i) {
            const qint64 id = run1.next();
            issued.insert(id);
            largest = std::max(largest, id);
        }
    }
    // Set back by ten minutes, then the app starts again.
    *clock.now -= 600'000'000;
    // The clock now stands at 3000 s after the epoch, while the ids issued so far belong to 3600
    // s. Only the mark in the cell can lift the new ids above them, and next() must not throw
    // here.
    SnowflakeGenerator run2(clock.clock(), cell.memory());
    qint64 previous = 0;
    for (int i = 0; i < 10; ++i) {
        const qint64 id = run2.next();
        EXPECT_GT(id, largest);
        EXPECT_FALSE(issued.contains(id));
        EXPECT_GT(id, previous);
        previous = id;
        *clock.now += 1000;
    }
    // The mark is kept one second ahead, so the file is not rewritten for every id.
    EXPECT_LE(*cell.writes, 2);
}

TEST(Snowflake, FileMemorySurvivesARestart)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so the file memory has to create it for the mark to be
    // kept.
    const QString path = dir.filePath(u"sub/identifier.mark"_s);
    FakeClock clock;
    *clock.now = kEpochUs + 50'000'000;
    qint64 first = 0;
    {
        SnowflakeGenerator generator(clock.clock(), SnowflakeGenerator::fileMemory(path));
        first = generator.next();
    }
    *clock.now = kEpochUs + 1'000'000;
    SnowflakeGenerator again(clock.clock(), SnowflakeGenerator::fileMemory(path));
    // The second clock is 49 seconds behind the first. If the mark were not read back from the
    // file, this id would be the smaller one.
    EXPECT_GT(again.next(), first);
}

TEST(Uuid, VersionAndVariant)
{
    static const QRegularExpression shape(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString uuid = generateUuidV4();
        EXPECT_EQ(uuid.size(), 36);
        EXPECT_TRUE(shape.match(uuid).hasMatch()) << uuid.toStdString();
        // Index 14 follows 8 digits, a dash, 4 digits and a dash. It holds the version, and the
        // digit after the next dash holds the variant, one of 8, 9, a or b.
        EXPECT_EQ(uuid.at(14), u'4');
        seen.insert(uuid);
    }
    // The set swallows repeats, so a size below 200 would mean that a UUID came twice.
    EXPECT_EQ(seen.size(), 200);
}

TEST(Hex, RoundTripAndRejects)
{
    // The length is given because the first byte is zero: without it the array would end there and
    // be empty.
    const QByteArray bytes("\x00\x0f\xff", 3);
    EXPECT_EQ(bytesToHex(bytes), u"000fff"_s);
    EXPECT_EQ(hexToBytes(u"000fff"), bytes);
    EXPECT_EQ(hexToBytes(u"000FFF"), bytes);
    // Empty input is a success with no bytes, unlike the rejected strings below.
    EXPECT_EQ(hexToBytes(u""), QByteArray());
    // An odd length, letters outside hex, a sign, a space and a prefix. General number parsers
    // often accept the last three kinds, so each digit has to be checked on its own.
    for (const auto* bad : {u"abc", u"zz", u"+f", u" f", u"0x"})
        EXPECT_FALSE(hexToBytes(QStringView(bad))) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(byteToHex(0), u"00"_s);
    EXPECT_EQ(byteToHex(171), u"ab"_s);
    const QByteArray key = generateSecureKeyBytes();
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(bytesToHex(key).size(), 64);
    EXPECT_NE(key, generateSecureKeyBytes());
}

TEST(UniqueId, MicrosecondsThenEightLetters)
{
    // Microseconds since 1970 have 16 digits from 2001 until 2286, so the fixed width holds.
    static const QRegularExpression shape(u"^getProxies#\\d{16}[a-z]{8}$"_s);
    const QString id = coreRequestId(ActionMethod::getProxies);
    EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
    // Both calls may fall into the same microsecond, and then the letters have to make the
    // difference.
    EXPECT_NE(generateUniqueId(), generateUniqueId());
}
