#pragma once

// Lets a task run only when it has not run in the last 30 seconds. The owner of
// the task holds the gate (the time of the last run, none until the first).

#include <QDateTime>

#include <functional>
#include <optional>

namespace vantorel {

struct IdleGate final {
    std::optional<qint64> lastRunMs;
};

// Runs the task (without waiting for it) when the last run lies at least 30 whole
// seconds back or there was none; nowMs is the current time in ms since 1970.
// True when the task was started.
bool runIfIdleFor30s(
    IdleGate& owner, const std::function<void()>& task, qint64 nowMs = QDateTime::currentMSecsSinceEpoch());

} // namespace vantorel
