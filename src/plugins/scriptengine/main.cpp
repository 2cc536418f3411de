// The JavaScript engine's program: runs one override script per process
// (core/ScriptEngineProgram.h says what it reads and writes).

#include "SpiderMonkeyRun.h"

#include "core/ScriptEngineProgram.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vantorel;

namespace {

struct Job {
    std::string script;
    std::string configJson;
    std::chrono::milliseconds timeLimit { 0 };
    ScriptOutcome outcome { scriptengine::kFailed, {} };
};

void limitMemory()
{
    // Address space would count the engine's reserved, unused ranges;
    // writable memory is what a script can fill.
    const rlimit data { scriptengine::kMemoryLimitBytes, scriptengine::kMemoryLimitBytes };
    setrlimit(RLIMIT_DATA, &data);
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
}

bool readInput(Job& job)
{
    std::string input;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        input.append(buffer, got);
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string::npos)
        return false;
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(input.data(), input.data() + lineEnd, length);
    if (error != std::errc() || end != input.data() + lineEnd || length > input.size() - lineEnd - 1)
        return false;
    job.script = input.substr(lineEnd + 1, length);
    job.configJson = input.substr(lineEnd + 1 + length);
    return true;
}

void* runJob(void* data)
{
    auto* job = static_cast<Job*>(data);
    job->outcome = runScript(job->script, job->configJson, job->timeLimit);
    return nullptr;
}

// The engine's recursion quota counts from the thread's stack base: the
// thread gets a stack of known size instead of whatever the platform gives.
bool runOnOwnStack(Job& job)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, scriptengine::kStackBytes) == 0
        && pthread_create(&thread, &attributes, runJob, &job) == 0;
    pthread_attr_destroy(&attributes);
    return started && pthread_join(thread, nullptr) == 0;
}

void answer(const ScriptOutcome& outcome)
{
    std::fputc(outcome.outcome, stdout);
    std::fwrite(outcome.text.data(), 1, outcome.text.size(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    limitMemory();
    Job job;
    long long limit = 0;
    if (argc != 2 || std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), limit).ec != std::errc()
        || limit <= 0 || !readInput(job)) {
        answer({ scriptengine::kFailed, "JavaScript engine: unreadable request" });
        return 2;
    }
    job.timeLimit = std::chrono::milliseconds(limit);
    if (!runOnOwnStack(job))
        job.outcome = { scriptengine::kFailed, "JavaScript engine: no thread to run the script" };
    answer(job.outcome);
    // The engine's teardown is no use to a process that ends here.
    _exit(0);
}
