#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace vantorel::test {

// Runs the task to its end on a nested event loop and gives its result, or
// rethrows its exception. QCoro::waitFor of QCoro 0.8 never returns when the
// task throws, so the exception is caught inside a wrapper coroutine here.
template <class T> T waitForTask(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                result.emplace(true);
            } else {
                result.emplace(co_await task);
            }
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
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// Awaits the task and stores its result in `out`, for a test that lets
// several requests wait at once. A named coroutine: an immediately invoked
// lambda coroutine would read its captures from a destroyed temporary.
template <class T, class Out> QCoro::Task<> storeResultOf(QCoro::Task<T> task, Out& out)
{
    out = co_await task;
}

} // namespace vantorel::test
