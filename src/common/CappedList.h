#pragma once

// A list that keeps at most maxLength items (0: no limit), oldest first.
// Several CappedLists may share one item list: a state provider publishes a
// change by making a new CappedList over the same items (shareItems()) and
// adding to it. Capped lists have no value equality: two are equal only when
// they are the same list object (copies of one CappedList count as the same).

#include <QList>

#include <memory>

namespace vantorel {

template <class T> class CappedList final {
public:
    explicit CappedList(qsizetype maxLength = 0, std::shared_ptr<QList<T>> items = {})
        : m_maxLength(maxLength)
        , m_items(items ? std::move(items) : std::make_shared<QList<T>>())
        , m_identity(std::make_shared<char>())
    {
        trim();
    }

    // A new capped list (a new identity) of the same capacity over the same items.
    CappedList shareItems() const { return CappedList(m_maxLength, m_items); }

    qsizetype maxLength() const { return m_maxLength; }
    const QList<T>& items() const { return *m_items; }
    qsizetype size() const { return m_items->size(); }
    bool isEmpty() const { return m_items->isEmpty(); }

    // Appends in place (every sharer sees it), then trims.
    void add(T item)
    {
        m_items->append(std::move(item));
        trim();
    }
    // Removes the oldest items in one step until at most maxLength remain.
    void trim()
    {
        if (m_maxLength > 0 && m_items->size() > m_maxLength)
            m_items->remove(0, m_items->size() - m_maxLength);
    }

    friend bool operator==(const CappedList& a, const CappedList& b) { return a.m_identity == b.m_identity; }

private:
    qsizetype m_maxLength;
    std::shared_ptr<QList<T>> m_items;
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
