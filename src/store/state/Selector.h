#pragma once

#include "store/state/Listeners.h"

#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace vantorel {

// A value derived from providers (or other selectors) by a pure function. It
// recomputes when an input announces a change and announces only a result
// that differs (==) from the previous one. Its input subscriptions end with it.
template <class T> class Selector final {
public:
    using OnChange = std::function<void(const T& previous, const T& next)>;

    Selector() = default;
    Selector(Selector&&) noexcept = default;
    Selector& operator=(Selector&&) noexcept = default;

    const T& value() const { return m_state->value; }
    bool isValid() const { return static_cast<bool>(m_state); }

    Subscription listen(OnChange onChange, bool fireImmediately = false)
    {
        if (fireImmediately)
            onChange(m_state->value, m_state->value);
        return m_state->listeners.add(std::move(onChange));
    }

    // A reader of the current value that stays valid when this selector is moved.
    std::function<const T&()> reader() const
    {
        return [state = m_state]() -> const T& { return state->value; };
    }

    // Builds a selector over the inputs; compute receives their current values.
    template <class F, class... Inputs> static Selector make(F compute, Inputs&... inputs)
    {
        Selector selector;
        auto state = std::make_shared<State>();
        auto evaluate = [compute = std::move(compute), ... read = readerOf(inputs)]() { return compute(read()...); };
        state->value = evaluate();
        std::weak_ptr<State> weak = state;
        auto recompute = [weak, evaluate](const auto&, const auto&) {
            auto s = weak.lock();
            if (!s)
                return;
            T next = evaluate();
            if (next == s->value)
                return;
            T previous = std::exchange(s->value, std::move(next));
            s->listeners.notify(previous, s->value);
        };
        (state->inputs.push_back(inputs.listen(recompute)), ...);
        selector.m_state = std::move(state);
        return selector;
    }

private:
    template <class Input> static auto readerOf(Input& input)
    {
        if constexpr (requires { input.reader(); })
            return input.reader();
        else
            return [p = &input]() -> decltype(auto) { return p->value(); };
    }

    struct State {
        T value{};
        Listeners<const T&, const T&> listeners;
        std::vector<Subscription> inputs;
    };
    std::shared_ptr<State> m_state;
};

// select(compute, inputs...): a Selector of compute's result type.
template <class F, class... Inputs> auto select(F compute, Inputs&... inputs)
{
    using R = std::decay_t<decltype(compute(inputs.value()...))>;
    return Selector<R>::make(std::move(compute), inputs...);
}

} // namespace vantorel
