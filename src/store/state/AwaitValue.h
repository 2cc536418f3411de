#pragma once

#include "store/state/Subscription.h"

#include <coroutine>
#include <functional>
#include <optional>
#include <utility>

namespace vantorel {

// co_await awaitValue(source, ready): the source's value once ready(value)
// holds: at once when it holds now, else at the first announced value that
// satisfies it. The source (a provider or selector) must outlive the wait.
template <class Source, class Ready> auto awaitValue(Source& source, Ready ready)
{
    using T = std::decay_t<decltype(source.value())>;
    struct Awaiter {
        Source* source;
        Ready ready;
        std::optional<T> result;
        Subscription subscription;

        bool await_ready()
        {
            if (ready(source->value()))
                result = source->value();
            return result.has_value();
        }
        void await_suspend(std::coroutine_handle<> handle)
        {
            subscription = source->listen([this, handle](const T&, const T& next) {
                if (result || !ready(next))
                    return;
                result = next;
                handle.resume();
            });
        }
        T await_resume()
        {
            subscription.reset();
            return std::move(*result);
        }
    };
    return Awaiter{&source, std::move(ready), std::nullopt, {}};
}

} // namespace vantorel
