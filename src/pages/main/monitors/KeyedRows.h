#pragma once

// The rows of a list model, each with a key, brought to a new list of keys by
// ranges of removals, insertions and moves, and changed in place where a kept
// row's value differs, never by a reset: a view keeps its delegates and its
// scroll position, and rows under the user's pointer stay where they are.

#include <QHash>
#include <QList>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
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
    // What changed in the rows, as the comparison of the model reported it
    // (the union over the range).
    virtual void changed(qsizetype first, qsizetype last, unsigned what) = 0;

protected:
    ~RowOps() = default;
};

template <class Key, class Value> class KeyedRows final {
    struct Row {
        Key key;
        // Shared: a record the caller already holds is not copied.
        std::shared_ptr<const Value> value;
    };
    static std::shared_ptr<const Value> held(std::shared_ptr<const Value> value) { return value; }
    static std::shared_ptr<const Value> held(const Value& value) { return std::make_shared<const Value>(value); }

public:
    // The rows a sync removed or replaced: the caller may let them go where
    // it suits it (thousands of records are thousands of frees).
    class Leftovers {
    public:
        bool empty() const { return m_rows.empty() && m_values.empty(); }

    private:
        friend class KeyedRows;
        std::vector<std::unique_ptr<Row>> m_rows;
        std::vector<std::shared_ptr<const Value>> m_values;
    };

    KeyedRows() = default;
    KeyedRows(const KeyedRows&) = delete;
    KeyedRows& operator=(const KeyedRows&) = delete;
    ~KeyedRows()
    {
        for (Row* row : m_rows)
            delete row;
    }

    const Key& keyAt(qsizetype row) const { return m_rows[size_t(row)]->key; }
    const Value& at(qsizetype row) const { return *m_rows[size_t(row)]->value; }
    qsizetype size() const { return qsizetype(m_rows.size()); }

    // Makes the rows those of keys, in that order. value(i) gives the value of
    // keys[i] (a reference, copied, or a shared pointer, kept); it is read for
    // new rows, and for kept rows that compare says differ: unless it is
    // nullptr, compare(shown, i) says what differs (0: nothing) between a kept
    // row's value and that of keys[i], and such a row is replaced and
    // reported changed.
    // A key that repeats counts once, at its first place.
    // Each step costs what it moves: rows are held by pointer.
    template <class ValueOf, class Compare>
    [[nodiscard]] Leftovers sync(const QList<Key>& keys, ValueOf value, RowOps& ops, Compare compare)
    {
        Leftovers leftovers;
        // The target's keys, each marked once it is found among the rows,
        // and the places of the target that count.
        QHash<Key, bool> kept;
        kept.reserve(keys.size());
        QList<qsizetype> places;
        places.reserve(keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const qsizetype before = kept.size();
            kept.emplace(keys.at(i), false);
            if (kept.size() != before)
                places.append(i);
        }

        // Rows that go, in runs from the end so the earlier places hold.
        for (qsizetype end = size(); end > 0;) {
            if (const auto found = kept.find(keyAt(end - 1)); found != kept.end()) {
                *found = true;
                --end;
                continue;
            }
            qsizetype first = end - 1;
            while (first > 0 && !kept.contains(keyAt(first - 1)))
                --first;
            ops.beginRemove(first, end - 1);
            for (qsizetype r = first; r < end; ++r)
                leftovers.m_rows.emplace_back(m_rows[size_t(r)]);
            m_rows.erase(m_rows.begin() + first, m_rows.begin() + end);
            ops.endRemove();
            end = first;
        }

        const auto present = [&](qsizetype place) { return kept.value(keys.at(place)); };
        qsizetype changedFrom = -1;
        unsigned changedWhat = 0;
        const auto flushChanged = [&](qsizetype upTo) {
            if (changedFrom >= 0)
                ops.changed(changedFrom, upTo - 1, changedWhat);
            changedFrom = -1;
            changedWhat = 0;
        };
        // Rows [0, row) are the target's first places, in order.
        for (qsizetype row = 0; row < places.size();) {
            const qsizetype at = places.at(row);
            const Key& key = keys.at(at);
            if (!present(at)) {
                flushChanged(row);
                qsizetype end = row + 1;
                while (end < places.size() && !present(places.at(end)))
                    ++end;
                ops.beginInsert(row, end - 1);
                std::vector<Row*> added;
                added.reserve(size_t(end - row));
                for (qsizetype r = row; r < end; ++r)
                    added.push_back(new Row {keys.at(places.at(r)), held(value(places.at(r)))});
                m_rows.insert(m_rows.begin() + row, added.begin(), added.end());
                ops.endInsert();
                row = end;
                continue;
            }
            if (keyAt(row) != key) {
                flushChanged(row);
                const auto found = std::find_if(
                    m_rows.begin() + row + 1, m_rows.end(), [&key](const Row* r) { return r->key == key; });
                const qsizetype from = qsizetype(found - m_rows.begin());
                ops.beginMove(from, row);
                std::rotate(m_rows.begin() + row, m_rows.begin() + from, m_rows.begin() + from + 1);
                ops.endMove();
            }
            if constexpr (!std::is_null_pointer_v<Compare>) {
                Row* shown = m_rows[size_t(row)];
                if (const unsigned what = compare(*shown->value, at)) {
                    leftovers.m_values.push_back(std::exchange(shown->value, held(value(at))));
                    if (changedFrom < 0)
                        changedFrom = row;
                    changedWhat |= what;
                } else {
                    flushChanged(row);
                }
            }
            ++row;
        }
        flushChanged(places.size());
        return leftovers;
    }

private:
    std::vector<Row*> m_rows;
};

} // namespace vantorel
