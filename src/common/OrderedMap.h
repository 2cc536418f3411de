#pragma once

// A map that keeps its entries in insertion order (iteration, text forms and
// JSON writers follow it) while equality and hash ignore that order. Replacing
// the value of an existing key keeps the key's place.
//
//   OrderedMap<QString, QString> hosts;
//   hosts.insert(u"a"_s, u"1.1.1.1"_s);
//   for (const auto& [key, value] : hosts) ...

#include "common/Hashing.h"

#include <QHash>
#include <QList>

#include <initializer_list>
#include <utility>

namespace vantorel {

template <class K, class V> class OrderedMap final {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename QList<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries)
    {
        for (const auto& entry : entries)
            insert(entry.first, entry.second);
    }

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool empty() const { return m_entries.isEmpty(); }
    bool contains(const K& key) const { return m_index.contains(key); }

    // Adds the entry at the end, or replaces the value of an existing key in place.
    void insert(const K& key, V value)
    {
        const auto it = m_index.constFind(key);
        if (it != m_index.cend()) {
            m_entries[*it].second = std::move(value);
            return;
        }
        m_index.insert(key, m_entries.size());
        m_entries.append({ key, std::move(value) });
    }

    // The value of the key to change in place, added at the end as V{} when
    // absent. A map held only here changes without a copy.
    V& operator[](const K& key)
    {
        const auto it = m_index.constFind(key);
        if (it != m_index.cend())
            return m_entries[*it].second;
        m_index.insert(key, m_entries.size());
        m_entries.append({ key, V {} });
        return m_entries.last().second;
    }

    // Removes the entry; later entries keep their relative order.
    bool remove(const K& key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return false;
        const qsizetype at = *it;
        m_entries.removeAt(at);
        m_index.erase(it);
        for (auto& position : m_index) {
            if (position > at)
                --position;
        }
        return true;
    }

    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    // Nullptr when the key is absent.
    const V* find(const K& key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_entries.at(*it).second;
    }
    V value(const K& key, const V& fallback = V {}) const
    {
        const V* found = find(key);
        return found ? *found : fallback;
    }

    QList<K> keys() const
    {
        QList<K> result;
        result.reserve(m_entries.size());
        for (const auto& entry : m_entries)
            result.append(entry.first);
        return result;
    }
    QList<V> values() const
    {
        QList<V> result;
        result.reserve(m_entries.size());
        for (const auto& entry : m_entries)
            result.append(entry.second);
        return result;
    }
    const QList<value_type>& entries() const { return m_entries; }

    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b)
    {
        if (a.m_entries.constData() == b.m_entries.constData() && a.size() == b.size())
            return true;
        if (a.size() != b.size())
            return false;
        for (const auto& [key, value] : a.m_entries) {
            const V* other = b.find(key);
            if (!other || !(value == *other))
                return false;
        }
        return true;
    }

    friend size_t qHash(const OrderedMap& map, size_t seed = 0)
    {
        // A sum of per-entry hashes does not depend on the order of entries.
        size_t sum = 0;
        for (const auto& [key, value] : map.m_entries)
            sum += detail::mixHash(hashOf(key), hashOf(value));
        return detail::mixHash(detail::mixHash(seed, size_t(map.size())), sum);
    }

private:
    QList<value_type> m_entries;
    QHash<K, qsizetype> m_index;
};

} // namespace vantorel
