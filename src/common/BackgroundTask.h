#pragma once

// Work for a thread of the global pool whose failure reaches the awaiting code
// as the exception it threw (QtConcurrent::run wraps anything that is not a
// QException, hiding its type and text); and a large value let go there.

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace vantorel {

template <class F> auto runInBackground(F f) -> QFuture<std::invoke_result_t<F>>
{
    using R = std::invoke_result_t<F>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, f = std::move(f)]() mutable {
        try {
            if constexpr (std::is_void_v<R>)
                f();
            else
                promise->addResult(f());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// The value is destroyed on a thread of the pool: thousands of records are
// thousands of frees that would otherwise hold up the caller's thread.
template <class T> void releaseInBackground(T value)
{
    auto held = std::make_shared<T>(std::move(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace vantorel
