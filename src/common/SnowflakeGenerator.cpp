/*
 * Turns clock readings into increasing 64-bit ids. Each next() reads the clock, picks a sequence
 * number, packs both into an id and lifts it above m_floor if needed; remember() then raises the
 * floor and, when due, saves a new mark before the id is returned. nextSnowflakeId() shares one
 * generator behind a mutex.
 */
#include "common/SnowflakeGenerator.h"

#include "common/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSaveFile>

#include <chrono>
#include <stdexcept>

namespace vantorel {

namespace {
// Rounds towards minus infinity, where C++ division truncates towards zero: -1 by 1000 gives 0 - 1
// = -1, so a reading just before 1970 does not land in millisecond 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The id right after id, carrying a full sequence into the next millisecond.
qint64 successor(qint64 id)
{
    const qint64 sequence = SnowflakeGenerator::sequenceOf(id);
    // At sequence 4095 a plain + 1 would carry into the node bits.
    if (sequence < SnowflakeGenerator::kSequenceMask)
        return id + 1;
    return SnowflakeGenerator::compose(SnowflakeGenerator::millisecondOf(id) + 1, 0);
}
} // namespace

SnowflakeGenerator::SnowflakeGenerator(Clock clock, Memory memory)
    : m_clock(std::move(clock))
    , m_memory(std::move(memory))
{
    if (m_memory.load) {
        if (const auto mark = m_memory.load()) {
            m_floor = *mark;
            m_savedMark = *mark;
        }
    }
}

qint64 SnowflakeGenerator::systemClock()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

qint64 SnowflakeGenerator::clockMilliseconds() const
{
    return floorDiv(m_clock(), 1000);
}

qint64 SnowflakeGenerator::waitNextMillisecond(qint64 lastMs) const
{
    qint64 ms = clockMilliseconds();
    while (ms <= lastMs)
        ms = clockMilliseconds();
    return ms;
}

qint64 SnowflakeGenerator::next()
{
    qint64 ms = clockMilliseconds();
    if (ms < m_lastMs) {
        throw std::invalid_argument(
            "Clock moved backwards. Refusing to generate id for " + std::to_string(m_lastMs - ms) + " milliseconds");
    }
    if (ms == m_lastMs) {
        m_sequence = (m_sequence + 1) & kSequenceMask;
        // Zero after masking means all 4096 sequence numbers of this millisecond are used up.
        if (m_sequence == 0)
            ms = waitNextMillisecond(m_lastMs);
    } else {
        m_sequence = 0;
    }
    m_lastMs = ms;
    qint64 id = compose(ms, m_sequence);
    // Happens while the clock lags a mark loaded from an earlier run; ids then count up from the
    // floor until the clock passes it.
    if (id <= m_floor)
        id = successor(m_floor);
    remember(id);
    return id;
}

void SnowflakeGenerator::remember(qint64 id)
{
    m_floor = id;
    // A mark saved for an id at millisecond T covers ids through T + 1000, so the next write comes
    // at T + 1001 or later.
    if (!m_memory.save || id <= m_savedMark)
        return;
    // One second ahead: after a restart ids start past every id of this run.
    const qint64 mark = compose(millisecondOf(id) + 1000, kSequenceMask);
    m_memory.save(mark);
    m_savedMark = mark;
}

SnowflakeGenerator::Memory SnowflakeGenerator::fileMemory(const QString& path)
{
    Memory memory;
    memory.load = [path]() -> std::optional<qint64> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bool ok = false;
        const qint64 value = file.readAll().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    };
    memory.save = [path](qint64 mark) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QByteArray::number(mark));
        file.commit();
    };
    return memory;
}

qint64 nextSnowflakeId()
{
    // Also called from workers (the conversion of older data).
    static QMutex mutex;
    // next() changes the generator's fields without a lock of its own, so this one spans the whole
    // call.
    const QMutexLocker lock(&mutex);
    static SnowflakeGenerator generator(
        SnowflakeGenerator::systemClock, SnowflakeGenerator::fileMemory(AppPaths::instance().identifierMarkFilePath()));
    return generator.next();
}

} // namespace vantorel
