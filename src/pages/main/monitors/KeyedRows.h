#pragma once

// The rows of a list model, each with a key, brought to a new list of keys by
// ranges of removals, insertions and moves, and changed in place where a kept
// row's value differs, never by a reset: a view keeps its delegates and its
// scroll position, and rows under the user's pointer stay where they are.

#include <QHash>
#include <QList>
#include <QSet>

#include <utility>

namespace vantorel {

// What a model does around each step (its begin/end calls of QAbstractItemModel).
class RowOps {
public:
    virtual void beginInsert(qsizetype first, qsizetype last) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(qsizetype first, qsizetype last) = 0;
    virtual void endRemove() = 0;
    virtual void beginMove(qsizetype from, qsizetype to) = 0;
    virtual void endMove() = 0;
    virtual void changed(qsizetype first, qsizetype last) = 0;

protected:
    ~RowOps() = default;
};

template <class Key, class Value> class KeyedRows final {
public:
    const QList<Key>& keys() const { return m_keys; }
    const Value& at(qsizetype row) const { return m_values.at(row); }
    qsizetype size() const { return m_keys.size(); }

    // Makes the rows those of keys, in that order. value(i) gives the value of
    // keys[i]; it is read for new rows, and for kept rows only when compare is
    // set (a kept row whose value differs is replaced and reported changed).
    // A key that repeats counts once, at its first place.
    template <class ValueOf> void sync(const QList<Key>& keys, ValueOf value, RowOps& ops, bool compare)
    {
        // The places of the target that count, and which keys it holds.
        QHash<Key, qsizetype> wanted;
        wanted.reserve(keys.size());
        QList<qsizetype> places;
        places.reserve(keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const qsizetype before = wanted.size();
            wanted.insert(keys.at(i), i);
            if (wanted.size() != before)
                places.append(i);
        }

        // Rows that go, in runs from the end so the earlier places hold.
        for (qsizetype end = m_keys.size(); end > 0;) {
            if (wanted.contains(m_keys.at(end - 1))) {
                --end;
                continue;
            }
            qsizetype first = end - 1;
            while (first > 0 && !wanted.contains(m_keys.at(first - 1)))
                --first;
            ops.beginRemove(first, end - 1);
            m_keys.remove(first, end - first);
            m_values.remove(first, end - first);
            ops.endRemove();
            end = first;
        }

        QSet<Key> present(m_keys.cbegin(), m_keys.cend());
        qsizetype changedFrom = -1;
        const auto flushChanged = [&](qsizetype upTo) {
            if (changedFrom >= 0)
                ops.changed(changedFrom, upTo - 1);
            changedFrom = -1;
        };
        // Rows [0, row) are the target's first places, in order.
        for (qsizetype row = 0; row < places.size();) {
            const qsizetype at = places.at(row);
            const Key& key = keys.at(at);
            if (!present.contains(key)) {
                flushChanged(row);
                qsizetype end = row + 1;
                while (end < places.size() && !present.contains(keys.at(places.at(end))))
                    ++end;
                ops.beginInsert(row, end - 1);
                m_keys.insert(row, end - row, Key());
                m_values.insert(row, end - row, Value());
                for (qsizetype r = row; r < end; ++r) {
                    m_keys[r] = keys.at(places.at(r));
                    m_values[r] = value(places.at(r));
                }
                ops.endInsert();
                row = end;
                continue;
            }
            if (m_keys.at(row) != key) {
                flushChanged(row);
                const qsizetype from = m_keys.indexOf(key, row + 1);
                ops.beginMove(from, row);
                m_keys.move(from, row);
                m_values.move(from, row);
                ops.endMove();
            }
            if (compare) {
                decltype(auto) next = value(at);
                if (!(m_values.at(row) == next)) {
                    m_values[row] = next;
                    if (changedFrom < 0)
                        changedFrom = row;
                } else {
                    flushChanged(row);
                }
            }
            ++row;
        }
        flushChanged(places.size());
    }

private:
    QList<Key> m_keys;
    QList<Value> m_values;
};

} // namespace vantorel
