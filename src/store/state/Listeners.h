#pragma once

#include "store/state/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vantorel {

// The listeners of one value, safe against listeners that add or remove
// listeners (or destroy the owner's subscriptions) while being called.
template <class... Args> class Listeners final {
public:
    using Callback = std::function<void(Args...)>;

    Listeners()
        : m_entries(std::make_shared<std::vector<Entry>>())
    {
    }
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    Subscription add(Callback callback)
    {
        const std::uint64_t id = ++m_nextId;
        m_entries->push_back(Entry{id, std::make_shared<Callback>(std::move(callback))});
        // The subscription may outlive the value it listens to.
        std::weak_ptr<std::vector<Entry>> weak = m_entries;
        std::weak_ptr<std::function<void()>> onEmpty = m_onEmpty;
        return Subscription([weak, onEmpty, id] {
            auto entries = weak.lock();
            if (!entries || std::erase_if(*entries, [id](const Entry& e) { return e.id == id; }) == 0)
                return;
            if (const auto callback = onEmpty.lock(); callback && *callback && entries->empty())
                (*callback)();
        });
    }

    // Called when a removal leaves no listener. It may run inside a
    // notification or an owner's destructor, so it only schedules work.
    void setOnEmpty(std::function<void()> callback) { *m_onEmpty = std::move(callback); }

    void notify(Args... args) const
    {
        // A snapshot: listeners added during the call wait for the next change;
        // listeners removed during the call are skipped.
        const std::vector<Entry> snapshot = *m_entries;
        const std::weak_ptr<std::vector<Entry>> alive = m_entries;
        for (const Entry& entry : snapshot) {
            auto entries = alive.lock();
            if (!entries)
                return;
            const bool stillListening
                = std::any_of(entries->begin(), entries->end(), [&](const Entry& e) { return e.id == entry.id; });
            if (stillListening)
                (*entry.callback)(args...);
        }
    }

    bool isEmpty() const { return m_entries->empty(); }
    std::size_t size() const { return m_entries->size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Callback> callback;
    };
    std::shared_ptr<std::vector<Entry>> m_entries;
    std::shared_ptr<std::function<void()>> m_onEmpty = std::make_shared<std::function<void()>>();
    std::uint64_t m_nextId = 0;
};

} // namespace vantorel
