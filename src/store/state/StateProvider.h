#pragma once

#include "store/state/ChangeRule.h"
#include "store/state/Listeners.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace vantorel {

// A named value that tells its listeners about real changes only (see
// ChangeRule). Used on the user-interface thread only.
template <class T, class Rule = DefaultChangeRule<T>> class StateProvider final {
public:
    using Value = T;
    using OnChange = std::function<void(const T& previous, const T& next)>;

    explicit StateProvider(QString name, T initial = T{})
        : m_name(std::move(name))
        , m_value(std::move(initial))
    {
    }
    StateProvider(const StateProvider&) = delete;
    StateProvider& operator=(const StateProvider&) = delete;

    const QString& name() const { return m_name; }
    const T& value() const { return m_value; }

    // Replaces the state; announces only when the change rule says it differs.
    void set(T next)
    {
        if (Rule::same(m_value, next))
            return;
        T previous = std::exchange(m_value, std::move(next));
        m_listeners.notify(previous, m_value);
    }

    // Changes the state in place through f(T&), then announces it with the new
    // state as both previous and next: for a large state that grows by one
    // entry at a time, where a copy per change would cost more than the change.
    // Only for states whose listeners read the new value alone.
    template <class F> void modifyInPlace(F&& f)
    {
        std::forward<F>(f)(m_value);
        m_listeners.notify(m_value, m_value);
    }

    // Copy-with: set(f(value())).
    template <class F> void update(F&& f) { set(std::forward<F>(f)(std::as_const(m_value))); }
    // The notifier helpers: the whole state replaced by f(state) in one step.
    template <class F> void updateState(F&& f) { update(std::forward<F>(f)); }
    // f gives an optional state; none leaves the state as it is, announcing nothing.
    template <class F> void updateStateUnlessNull(F&& f)
    {
        std::optional<T> next = std::forward<F>(f)(std::as_const(m_value));
        if (next)
            set(std::move(*next));
    }

    // Calls onChange(previous, next) after each announced change; with
    // fireImmediately also once at once, with the current value as both.
    Subscription listen(OnChange onChange, bool fireImmediately = false)
    {
        if (fireImmediately)
            onChange(m_value, m_value);
        return m_listeners.add(std::move(onChange));
    }

    std::size_t listenerCount() const { return m_listeners.size(); }
    // Called when the last listener goes away.
    void setOnUnwatched(std::function<void()> callback) { m_listeners.setOnEmpty(std::move(callback)); }

private:
    QString m_name;
    T m_value;
    Listeners<const T&, const T&> m_listeners;
};

} // namespace vantorel
