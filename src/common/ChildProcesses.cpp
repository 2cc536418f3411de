/*
 * Keeps one process-wide, mutex-guarded list of child pids and can end them all with signals.
 * Callers add a pid once its child runs and remove it when the child is gone; endAll works on a
 * copy, so the lock is free while it waits.
 */
#include "common/ChildProcesses.h"

#include <algorithm>
#include <csignal>
#include <mutex>
#include <thread>

#include <sys/types.h>

namespace vantorel::ChildProcesses {

namespace {

std::mutex& mutex()
{
    static std::mutex instance;
    return instance;
}

std::vector<qint64>& list()
{
    static std::vector<qint64> instance;
    return instance;
}

bool alive(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

void add(qint64 pid)
{
    // Given zero or a negative pid, kill() would signal a whole process group or more.
    if (pid <= 0)
        return;
    const std::lock_guard lock(mutex());
    list().push_back(pid);
}

void remove(qint64 pid)
{
    const std::lock_guard lock(mutex());
    auto& pids = list();
    pids.erase(std::remove(pids.begin(), pids.end(), pid), pids.end());
}

std::vector<qint64> pids()
{
    const std::lock_guard lock(mutex());
    return list();
}

void endAll(std::chrono::milliseconds grace)
{
    const std::vector<qint64> children = pids();
    for (const qint64 pid : children)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    const auto anyAlive = [&children] { return std::any_of(children.begin(), children.end(), alive); };
    // Polls every 20 ms and leaves early once none is left; a grace of zero goes straight to
    // SIGKILL.
    while (anyAlive() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (const qint64 pid : children)
        if (alive(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
}

} // namespace vantorel::ChildProcesses
