#pragma once

// A list that keeps at most maxLength items (0: no limit), oldest first.
// Several CappedLists may share one item list: a state provider publishes a
// change by making a new CappedList over the same items (shareItems()) and
// adding to it. Capped lists have no value equality: two are equal only when
// they are the same list object (copies of one CappedList count as the same).
// The shared items also count every item ever added to them, so a reader can
// tell entries apart by arrival: the item at position i arrived as number
// addedCount() - size() + i.

#include <QList>

#include <memory>

namespace vantorel {

template <class T> class CappedList final {
public:
    explicit CappedList(qsizetype maxLength = 0)
        : CappedList(maxLength, std::make_shared<Store>())
    {
    }

    // A new capped list (a new identity) of the same capacity over the same items.
    CappedList shareItems() const { return CappedList(m_maxLength, m_store); }

    qsizetype maxLength() const { return m_maxLength; }
    const QList<T>& items() const { return m_store->items; }
    qsizetype size() const { return m_store->items.size(); }
    bool isEmpty() const { return m_store->items.isEmpty(); }
    // Items ever added to the shared items, the dropped ones included.
    quint64 addedCount() const { return m_store->added; }
    // True when both lists are over the same items (one was made from the other by shareItems()).
    bool sharesItemsWith(const CappedList& other) const { return m_store == other.m_store; }

    // Appends in place (every sharer sees it), then trims.
    void add(T item)
    {
        m_store->items.append(std::move(item));
        ++m_store->added;
        trim();
    }
    // Removes the oldest items in one step until at most maxLength remain.
    void trim()
    {
        QList<T>& items = m_store->items;
        if (m_maxLength > 0 && items.size() > m_maxLength)
            items.remove(0, items.size() - m_maxLength);
    }

    friend bool operator==(const CappedList& a, const CappedList& b) { return a.m_identity == b.m_identity; }

private:
    struct Store {
        QList<T> items;
        quint64 added = 0;
    };
    CappedList(qsizetype maxLength, std::shared_ptr<Store> store)
        : m_maxLength(maxLength)
        , m_store(std::move(store))
        , m_identity(std::make_shared<char>())
    {
        trim();
    }

    qsizetype m_maxLength;
    std::shared_ptr<Store> m_store;
    std::shared_ptr<char> m_identity;
};

template <class T> void addToCappedList(CappedList<T>& list, T item)
{
    list.add(std::move(item));
}
template <class T> void trimCappedList(CappedList<T>& list)
{
    list.trim();
}

} // namespace vantorel
