#pragma once

// A page's own copy of a capped list of the app's state (the log, the
// requests), brought up to date by copying only the entries that arrived
// since, and dropping those the list dropped. Every entry gets a number by
// its arrival, unique for the mirror's life even when the state starts a new
// list, so equal entries (two log lines of one second) stay apart.

#include "common/CappedList.h"

#include <QList>

#include <optional>

namespace vantorel {

// The copy is a list of the page's state record, given at every call.
template <class T> class ArrivalMirror final {
public:
    // The number of entries[0]; the others follow one by one.
    quint64 firstNumber() const { return m_first; }
    quint64 endNumber(const QList<T>& entries) const { return m_first + quint64(entries.size()); }

    // Brings entries, the copy, up to date with the list; false when nothing changed.
    bool sync(const CappedList<T>& list, QList<T>& entries)
    {
        const quint64 added = list.addedCount();
        const quint64 size = quint64(list.size());
        if (!m_source || !m_source->sharesItemsWith(list)) {
            // A new list: its numbers start after every number given so far.
            const bool wasEmpty = entries.isEmpty() && !m_source;
            m_base = m_source ? m_base + m_source->addedCount() + 1 : 0;
            m_source = list;
            // A copy of its own, so the state's next add does not copy the shared items.
            entries = QList<T>(list.items().cbegin(), list.items().cend());
            m_first = m_base + added - size;
            return !(wasEmpty && entries.isEmpty());
        }
        m_source = list;
        const quint64 first = m_base + added - size;
        const quint64 end = m_base + added;
        if (first == m_first && end == endNumber(entries))
            return false;
        const quint64 dropped = std::min<quint64>(first - m_first, quint64(entries.size()));
        entries.remove(0, qsizetype(dropped));
        m_first = first;
        const qsizetype fresh = qsizetype(end - endNumber(entries));
        const QList<T>& items = list.items();
        entries.append(items.sliced(items.size() - fresh));
        return true;
    }

private:
    std::optional<CappedList<T>> m_source;
    quint64 m_base = 0;
    quint64 m_first = 0;
};

} // namespace vantorel
