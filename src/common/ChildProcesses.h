#pragma once

#include <QtGlobal>

#include <chrono>
#include <vector>

namespace vantorel::ChildProcesses {

// The child processes that must not outlive the app (the core, running tools).
// An exit that runs no destructor (the host's watchdog) ends them through this
// list. Every function may be called from any thread.
void add(qint64 pid);
void remove(qint64 pid);
std::vector<qint64> pids();
// SIGTERM to each, then SIGKILL to those still there after the grace time.
void endAll(std::chrono::milliseconds grace);

} // namespace vantorel::ChildProcesses
