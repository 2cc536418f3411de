#pragma once

// The rows of a list model, each with a key, brought to a new list of keys by
// ranges of removals, insertions and moves, and changed in place where a kept
// row's value differs, never by a reset: a view keeps its delegates and its
// scroll position, and rows under the user's pointer stay where they are.

#include <QHash>
#include <QList>
#include <QObject>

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

// RowOps of a list model, through its own begin and end calls. They are
// protected, so the model names this its friend:
//     class M : public QAbstractListModel, protected ListRowOps<M> { friend class ListRowOps<M>; … };
// A template rather than a list model base: the type registration of a QML
// module does not see a base registered in another module.
template <class Model> class ListRowOps : public RowOps {
protected:
    ~ListRowOps() = default;

    void beginInsert(qsizetype first, qsizetype last) override { model().beginInsertRows({}, int(first), int(last)); }
    void endInsert() override { model().endInsertRows(); }
    void beginRemove(qsizetype first, qsizetype last) override { model().beginRemoveRows({}, int(first), int(last)); }
    void endRemove() override { model().endRemoveRows(); }
    void beginMove(qsizetype from, qsizetype to) override
    {
        model().beginMoveRows({}, int(from), int(from), {}, int(to));
    }
    void endMove() override { model().endMoveRows(); }
    void changed(qsizetype first, qsizetype last, unsigned what) override
    {
        Q_EMIT model().dataChanged(model().index(int(first)), model().index(int(last)), changedRoles(what));
    }
    // The roles that a change the model's comparison reported touches; none: all.
    virtual QList<int> changedRoles(unsigned what) const
    {
        Q_UNUSED(what)
        return {};
    }

private:
    Model& model() { return static_cast<Model&>(*this); }
};

// The steps that bring rows keyed by one list to another, worked out from
// the keys alone (any thread may do it) and replayed by KeyedRows::apply.
enum class RowStep : unsigned char { remove, insert, move, change };

template <class Key> struct RowPlan {
    using Kind = RowStep;
    struct Step {
        Kind kind;
        // remove, insert, change: the rows first..last; move: from, to.
        qsizetype first;
        qsizetype last;
        // change: what the model's comparison reported (the union over the rows).
        unsigned what = 0;
    };
    std::vector<Step> steps;
    // The target's first places, in the order of the rows made.
    QList<qsizetype> places;
    // The rows' keys once the plan is applied.
    QList<Key> rows;
    qsizetype shownCount = 0;
};

// The plan from the rows keyed by shown to those of keys. A key that repeats
// counts once, at its first place. Unless it is nullptr, compare(row, at)
// says what differs (0: nothing) between the shown row and keys[at]; such a
// row is replaced and reported changed.
template <class Key, class Compare>
RowPlan<Key> planRows(const QList<Key>& shown, const QList<Key>& keys, Compare compare)
{
    using Kind = RowStep;
    RowPlan<Key> plan;
    plan.shownCount = shown.size();
    // The target's keys, each marked once it is found among the rows.
    QHash<Key, bool> kept;
    kept.reserve(keys.size());
    QList<qsizetype>& places = plan.places;
    places.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const qsizetype before = kept.size();
        kept.emplace(keys.at(i), false);
        if (kept.size() != before)
            places.append(i);
    }
    const auto step = [&plan](Kind kind, qsizetype first, qsizetype last, unsigned what = 0) {
        plan.steps.push_back({kind, first, last, what});
    };

    // The rows as the steps leave them: a shown row by its place in shown, a
    // new one as ~place in keys.
    std::vector<qsizetype> rows(size_t(shown.size()));
    for (qsizetype r = 0; r < shown.size(); ++r)
        rows[size_t(r)] = r;
    const auto keyOf = [&](qsizetype row) -> const Key& {
        const qsizetype entry = rows[size_t(row)];
        return entry >= 0 ? shown.at(entry) : keys.at(~entry);
    };

    // Rows that go, in runs from the end so the earlier places hold.
    for (qsizetype end = shown.size(); end > 0;) {
        if (const auto found = kept.find(shown.at(end - 1)); found != kept.end()) {
            *found = true;
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !kept.contains(shown.at(first - 1)))
            --first;
        step(Kind::remove, first, end - 1);
        rows.erase(rows.begin() + first, rows.begin() + end);
        end = first;
    }

    const auto present = [&](qsizetype place) { return kept.value(keys.at(place)); };
    qsizetype changedFrom = -1;
    unsigned changedWhat = 0;
    const auto flushChanged = [&](qsizetype upTo) {
        if (changedFrom >= 0)
            step(Kind::change, changedFrom, upTo - 1, changedWhat);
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
            step(Kind::insert, row, end - 1);
            std::vector<qsizetype> added;
            added.reserve(size_t(end - row));
            for (qsizetype r = row; r < end; ++r)
                added.push_back(~places.at(r));
            rows.insert(rows.begin() + row, added.begin(), added.end());
            row = end;
            continue;
        }
        if (keyOf(row) != key) {
            flushChanged(row);
            qsizetype from = row + 1;
            while (shown.at(rows[size_t(from)]) != key)
                ++from;
            step(Kind::move, from, row);
            std::rotate(rows.begin() + row, rows.begin() + from, rows.begin() + from + 1);
        }
        if constexpr (!std::is_null_pointer_v<Compare>) {
            if (const unsigned what = compare(rows[size_t(row)], at)) {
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
    plan.rows.reserve(places.size());
    for (const qsizetype at : places)
        plan.rows.append(keys.at(at));
    return plan;
}

template <class Key, class Value> class KeyedRows final {
    struct Row {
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
        bool empty() const { return m_rows.empty() && m_values.empty() && m_keys.isEmpty(); }

    private:
        friend class KeyedRows;
        std::vector<std::unique_ptr<Row>> m_rows;
        std::vector<std::shared_ptr<const Value>> m_values;
        QList<Key> m_keys;
    };

    KeyedRows() = default;
    KeyedRows(const KeyedRows&) = delete;
    KeyedRows& operator=(const KeyedRows&) = delete;
    ~KeyedRows()
    {
        for (Row* row : m_rows)
            delete row;
    }

    const Key& keyAt(qsizetype row) const { return m_keys.at(row); }
    const Value& at(qsizetype row) const { return *m_rows[size_t(row)]->value; }
    qsizetype size() const { return qsizetype(m_rows.size()); }
    // The rows' keys in order, for a plan made elsewhere.
    const QList<Key>& keys() const { return m_keys; }
    // Counts the changes of the rows: a plan fits the rows of its revision only.
    quint64 revision() const { return m_revision; }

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
        if constexpr (std::is_null_pointer_v<Compare>) {
            return apply(planRows(m_keys, keys, nullptr), value, ops);
        } else {
            const auto compareRow = [&](qsizetype row, qsizetype at) { return compare(*m_rows[size_t(row)]->value, at); };
            return apply(planRows(m_keys, keys, compareRow), value, ops);
        }
    }

    // Replays a plan made from keys() at this revision; value as for sync.
    template <class ValueOf>
    [[nodiscard]] Leftovers apply(const RowPlan<Key>& plan, ValueOf value, RowOps& ops)
    {
        Q_ASSERT(plan.shownCount == size());
        Leftovers leftovers;
        const QList<qsizetype>& places = plan.places;
        using Kind = RowStep;
        for (const typename RowPlan<Key>::Step& step : plan.steps) {
            const auto first = m_rows.begin() + step.first;
            switch (step.kind) {
            case Kind::remove: {
                const auto end = m_rows.begin() + step.last + 1;
                ops.beginRemove(step.first, step.last);
                for (auto row = first; row != end; ++row)
                    leftovers.m_rows.emplace_back(*row);
                m_rows.erase(first, end);
                ops.endRemove();
                break;
            }
            case Kind::insert: {
                ops.beginInsert(step.first, step.last);
                std::vector<Row*> added;
                added.reserve(size_t(step.last - step.first + 1));
                for (qsizetype r = step.first; r <= step.last; ++r)
                    added.push_back(new Row {held(value(places.at(r)))});
                m_rows.insert(first, added.begin(), added.end());
                ops.endInsert();
                break;
            }
            case Kind::move:
                ops.beginMove(step.first, step.last);
                std::rotate(m_rows.begin() + step.last, first, first + 1);
                ops.endMove();
                break;
            case Kind::change:
                for (qsizetype r = step.first; r <= step.last; ++r)
                    leftovers.m_values.push_back(std::exchange(m_rows[size_t(r)]->value, held(value(places.at(r)))));
                ops.changed(step.first, step.last, step.what);
                break;
            }
        }
        leftovers.m_keys = std::exchange(m_keys, plan.rows);
        ++m_revision;
        return leftovers;
    }

private:
    std::vector<Row*> m_rows;
    QList<Key> m_keys;
    quint64 m_revision = 0;
};

} // namespace vantorel
