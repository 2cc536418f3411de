#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

namespace vantorel {

// A tool that could not be started at all (missing, not executable).
class CommandStartError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ToolOutput final {
    // Not 0 also when the tool crashed or was stopped at its time limit.
    int exitCode = -1;
    QString output;
    bool timedOut = false;
};

// Runs a desktop-integration tool to its end: no shell, standard error read and
// dropped, and a time limit so that a hung tool cannot stall the chain of updates
// behind it.
class ToolRunner final {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeLimit { 15000 };

    explicit ToolRunner(std::chrono::milliseconds timeLimit = kDefaultTimeLimit)
        : m_timeLimit(timeLimit)
    {
    }

    // CommandStartError when the tool cannot be started.
    QCoro::Task<ToolOutput> runTool(QString executable, QStringList arguments) const;

    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }

private:
    std::chrono::milliseconds m_timeLimit;
};

} // namespace vantorel
