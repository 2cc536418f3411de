#pragma once

#include <chrono>

namespace vantorel {

class Debouncer;

// The debounce windows of the app-level reactions; tests shorten them.
struct ListenerOptions {
    std::chrono::milliseconds saveConfig { 600 };
    std::chrono::milliseconds updateGroups { 600 };
    std::chrono::milliseconds checkIp { 300 };
    std::chrono::milliseconds updateConfig { 600 };
    // The app's when null (the exit's flush of the pending save needs the app's).
    Debouncer* debouncer = nullptr;
};

} // namespace vantorel
