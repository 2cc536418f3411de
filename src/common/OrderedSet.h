#pragma once

// A set that keeps its members in insertion order (iteration, text forms and
// JSON writers follow it) while equality and hash ignore that order.

#include "common/Hashing.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <initializer_list>

namespace vantorel {

template <class T> class OrderedSet final {
public:
    using value_type = T;
    using const_iterator = typename QList<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> members)
    {
        for (const auto& member : members)
            insert(member);
    }

    qsizetype size() const { return m_members.size(); }
    bool isEmpty() const { return m_members.isEmpty(); }
    bool empty() const { return m_members.isEmpty(); }
    bool contains(const T& member) const { return m_index.contains(member); }

    // Adds the member at the end; true when it was not yet there.
    bool insert(const T& member)
    {
        if (m_index.contains(member))
            return false;
        m_index.insert(member);
        m_members.append(member);
        return true;
    }
    bool remove(const T& member)
    {
        if (!m_index.remove(member))
            return false;
        m_members.removeOne(member);
        return true;
    }
    void clear()
    {
        m_members.clear();
        m_index.clear();
    }

    const QList<T>& values() const { return m_members; }
    const_iterator begin() const { return m_members.cbegin(); }
    const_iterator end() const { return m_members.cend(); }

    friend bool operator==(const OrderedSet& a, const OrderedSet& b)
    {
        if (a.size() != b.size())
            return false;
        for (const auto& member : a.m_members) {
            if (!b.contains(member))
                return false;
        }
        return true;
    }

    friend size_t qHash(const OrderedSet& set, size_t seed = 0)
    {
        size_t sum = 0;
        for (const auto& member : set.m_members)
            sum += hashOf(member);
        return detail::mixHash(detail::mixHash(seed, size_t(set.size())), sum);
    }

private:
    QList<T> m_members;
    QSet<T> m_index;
};

} // namespace vantorel
