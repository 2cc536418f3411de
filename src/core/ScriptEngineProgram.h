#pragma once

#include <cstddef>
#include <string>

namespace vantorel {

// What the app and the JavaScript engine's program (src/plugins/scriptengine)
// agree on. Each override script runs in a child process of its own, with its
// memory limited: a script that recurses without end, fills the memory or
// crashes the engine ends that process, never the app.
//
// The program is started with the time limit in milliseconds as its one
// argument, reads the script's length in bytes, a line break, the script
// and the configuration's JSON text (UTF-8) from its standard input, and
// writes one outcome byte and its text to its standard output.
namespace scriptengine {

// An object replaced the configuration: the text is its JSON.
constexpr char kReplaced = 'r';
// null, undefined or a number: the configuration stays.
constexpr char kKept = 'k';
// The text is the error.
constexpr char kFailed = 'f';

// The engine's collected heap.
constexpr std::size_t kHeapLimitBytes = 512u * 1024u * 1024u;
// All the program's writable memory, array buffers and texts included.
constexpr std::size_t kMemoryLimitBytes = 1024u * 1024u * 1024u;
// The engine stops deeper recursion with an error; the thread that runs the
// script has kStackBytes, so the quota is always there.
constexpr std::size_t kNativeStackQuota = 1024u * 1024u;
constexpr std::size_t kStackBytes = 4u * kNativeStackQuota;
// The most of a result the app reads: far beyond any real profile.
constexpr std::size_t kResultLimitBytes = 64u * 1024u * 1024u;

// The program text around the script: it calls main with the configuration.
inline std::string programText(const std::string& script, const std::string& configJson)
{
    return "      " + script + "\n      main(" + configJson + ")\n    ";
}

} // namespace scriptengine

} // namespace vantorel
