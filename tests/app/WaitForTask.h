/*
 * Lets synchronous test code wait for a coroutine: a wrapper coroutine awaits the task, keeps its
 * result or exception in locals and quits a nested event loop, after which the caller returns or
 * rethrows.
 */
#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace vantorel::test {

// Runs the task to its end on a local event loop; the task's exception reaches the test.
template <class T> T waitForTask(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::optional<T> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await task);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    // Both the lambda and its task stay in named variables, because the suspended wrapper still
    // uses the lambda's captures.
    auto running = runner();
    // A task that never suspends has already called quit() here, which does nothing before exec();
    // entering the loop then would wait forever.
    if (!done)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

inline void waitForTask(QCoro::Task<> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace vantorel::test
