#pragma once

// The rows of a list model, each with a key, brought to a new list of keys by
// ranges of removals, insertions and moves, and changed in place where a kept
// row's value differs, never by a reset: a view keeps its delegates and its
// scroll position, and rows under the user's pointer stay where they are.

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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
    const Key& keyAt(qsizetype row) const { return m_keys[size_t(row)]; }
    const Value& at(qsizetype row) const { return *m_values[size_t(row)]; }
    qsizetype size() const { return qsizetype(m_keys.size()); }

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
        // Rows are held by pointer: a run removed moves pointers, not records.
        for (qsizetype end = size(); end > 0;) {
            if (wanted.contains(keyAt(end - 1))) {
                --end;
                continue;
            }
            qsizetype first = end - 1;
            while (first > 0 && !wanted.contains(keyAt(first - 1)))
                --first;
            ops.beginRemove(first, end - 1);
            m_keys.erase(m_keys.begin() + first, m_keys.begin() + end);
            m_values.erase(m_values.begin() + first, m_values.begin() + end);
            ops.endRemove();
            end = first;
        }

        QSet<Key> present;
        present.reserve(size());
        for (const Key& key : m_keys)
            present.insert(key);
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
                std::vector<Key> newKeys;
                std::vector<std::unique_ptr<Value>> newValues;
                newKeys.reserve(size_t(end - row));
                newValues.reserve(size_t(end - row));
                for (qsizetype r = row; r < end; ++r) {
                    newKeys.push_back(keys.at(places.at(r)));
                    newValues.push_back(std::make_unique<Value>(value(places.at(r))));
                }
                m_keys.insert(m_keys.begin() + row, std::make_move_iterator(newKeys.begin()),
                    std::make_move_iterator(newKeys.end()));
                m_values.insert(m_values.begin() + row, std::make_move_iterator(newValues.begin()),
                    std::make_move_iterator(newValues.end()));
                ops.endInsert();
                row = end;
                continue;
            }
            if (keyAt(row) != key) {
                flushChanged(row);
                const auto found = std::find(m_keys.begin() + row + 1, m_keys.end(), key);
                const qsizetype from = qsizetype(found - m_keys.begin());
                ops.beginMove(from, row);
                std::rotate(m_keys.begin() + row, m_keys.begin() + from, m_keys.begin() + from + 1);
                std::rotate(m_values.begin() + row, m_values.begin() + from, m_values.begin() + from + 1);
                ops.endMove();
            }
            if (compare) {
                decltype(auto) next = value(at);
                if (!(*m_values[size_t(row)] == next)) {
                    *m_values[size_t(row)] = next;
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
    std::vector<Key> m_keys;
    std::vector<std::unique_ptr<Value>> m_values;
};

} // namespace vantorel
