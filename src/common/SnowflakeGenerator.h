#pragma once

// Time-ordered 64-bit identifiers of profiles, scripts and rules:
//   bits 63..22  milliseconds since 2024-01-01T00:00:00Z
//   bits 21..12  node (always 1)
//   bits 11..0   sequence within the millisecond
//
// A clock that goes back while the app runs makes next() fail (the caller's
// add fails) rather than hand out a smaller id. Across runs the generator also
// remembers the largest id it may have issued (a small file in the home
// folder), so a clock set back before a restart never yields an id that
// already names a stored record: ids then continue after the remembered one.
// To keep writes rare it remembers a mark one second ahead and rewrites the
// file only when ids pass it.

#include <QString>

#include <functional>
#include <optional>

namespace vantorel {

class SnowflakeGenerator final {
public:
    // Microseconds since 1970.
    using Clock = std::function<qint64()>;
    // Where the high-water mark of issued ids is kept between runs.
    struct Memory {
        std::function<std::optional<qint64>()> load;
        std::function<void(qint64)> save;
    };

    static constexpr qint64 kEpochMs = 1704067200000;
    static constexpr qint64 kNode = 1;
    static constexpr int kSequenceMask = 0xfff;

    explicit SnowflakeGenerator(Clock clock = systemClock, Memory memory = {});

    // Throws std::invalid_argument "Clock moved backwards. Refusing to generate id for N milliseconds".
    qint64 next();
    // The first clock reading, in milliseconds, later than lastMs (busy wait).
    qint64 waitNextMillisecond(qint64 lastMs) const;

    static qint64 systemClock();
    // Keeps the mark as decimal text in the file at path (written atomically).
    static Memory fileMemory(const QString& path);

    static constexpr qint64 compose(qint64 ms, qint64 sequence)
    {
        return ((ms - kEpochMs) << 22) | (kNode << 12) | sequence;
    }
    static constexpr qint64 millisecondOf(qint64 id) { return (id >> 22) + kEpochMs; }
    static constexpr qint64 nodeOf(qint64 id) { return (id >> 12) & 0x3ff; }
    static constexpr qint64 sequenceOf(qint64 id) { return id & kSequenceMask; }

private:
    qint64 clockMilliseconds() const;
    void remember(qint64 id);

    Clock m_clock;
    Memory m_memory;
    qint64 m_lastMs = -1;
    qint64 m_sequence = 0;
    // The largest id that may exist (issued now or in an earlier run); ids stay above it.
    qint64 m_floor = -1;
    // The mark last written to the memory.
    qint64 m_savedMark = -1;
};

// The app's generator: created on first use, remembering its mark in the home folder.
qint64 nextSnowflakeId();

} // namespace vantorel
