// The lists of the three pages change by ranges, moves and in-place changes,
// never by a reset, under the model tester; the page's copy of a capped list
// takes only the entries that arrived.
#include "pages/main/monitors/ArrivalMirror.h"
#include "pages/main/monitors/LogsListModel.h"
#include "pages/main/monitors/PreparedConnections.h"
#include "pages/main/monitors/TrackerListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vantorel {
namespace {

TrackerInfo tracker(const QString& id, qint64 upload = 0)
{
    TrackerInfo info;
    info.id = id;
    info.upload = upload;
    info.metadata.network = u"tcp"_s;
    return info;
}

// Every structural signal the model sends, in order.
class ChangeLog {
public:
    explicit ChangeLog(QAbstractItemModel& model)
        : m_reset(&model, &QAbstractItemModel::modelAboutToBeReset)
        , m_layout(&model, &QAbstractItemModel::layoutAboutToBeChanged)
        , m_inserted(&model, &QAbstractItemModel::rowsInserted)
        , m_removed(&model, &QAbstractItemModel::rowsRemoved)
        , m_moved(&model, &QAbstractItemModel::rowsMoved)
        , m_changed(&model, &QAbstractItemModel::dataChanged)
    {
    }
    int resets() const { return m_reset.count() + m_layout.count(); }
    // first..last of each insert / remove.
    static QList<std::pair<int, int>> ranges(const QSignalSpy& spy)
    {
        QList<std::pair<int, int>> list;
        for (const QList<QVariant>& args : spy)
            list.append({args.at(1).toInt(), args.at(2).toInt()});
        return list;
    }
    QList<std::pair<int, int>> inserted() const { return ranges(m_inserted); }
    QList<std::pair<int, int>> removed() const { return ranges(m_removed); }
    int moves() const { return int(m_moved.count()); }
    QList<std::pair<int, int>> changed() const
    {
        QList<std::pair<int, int>> list;
        for (const QList<QVariant>& args : m_changed)
            list.append({args.at(0).toModelIndex().row(), args.at(1).toModelIndex().row()});
        return list;
    }
    void clear()
    {
        m_inserted.clear();
        m_removed.clear();
        m_moved.clear();
        m_changed.clear();
    }

private:
    QSignalSpy m_reset, m_layout, m_inserted, m_removed, m_moved, m_changed;
};

// Syncs the model to the records, keyed by id as the connections page does.
void showConnections(TrackerListModel& model, const QList<TrackerInfo>& infos)
{
    QList<TrackerListModel::Key> keys;
    for (const TrackerInfo& info : infos)
        keys.append({0, info.id});
    model.sync(keys, [&infos](qsizetype at) -> const TrackerInfo& { return infos.at(at); }, true);
}

QStringList ids(const TrackerListModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list.append(model.at(row).id);
    return list;
}

TEST(ConnectionRows, KeptByIdChangedInPlaceAndNeverReset)
{
    TrackerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ChangeLog log(model);

    showConnections(model, {tracker(u"a"_s), tracker(u"b"_s), tracker(u"c"_s), tracker(u"d"_s)});
    EXPECT_EQ(log.inserted(), (QList<std::pair<int, int>> {{0, 3}})) << "one range for the first list";
    log.clear();

    // b and c closed, e and f opened at the end, a's traffic grew.
    showConnections(model, {tracker(u"a"_s, 10), tracker(u"d"_s), tracker(u"e"_s), tracker(u"f"_s)});
    EXPECT_EQ(ids(model), (QStringList {u"a"_s, u"d"_s, u"e"_s, u"f"_s}));
    EXPECT_EQ(log.removed(), (QList<std::pair<int, int>> {{1, 2}}));
    EXPECT_EQ(log.inserted(), (QList<std::pair<int, int>> {{2, 3}}));
    EXPECT_EQ(log.changed(), (QList<std::pair<int, int>> {{0, 0}})) << "only the changed row";
    EXPECT_EQ(model.at(0).upload, 10);
    log.clear();

    // The same answer again changes nothing.
    showConnections(model, {tracker(u"a"_s, 10), tracker(u"d"_s), tracker(u"e"_s), tracker(u"f"_s)});
    EXPECT_TRUE(log.inserted().isEmpty() && log.removed().isEmpty() && log.changed().isEmpty());
    EXPECT_EQ(log.moves(), 0);

    // Reordered: rows move, none is removed and made again.
    showConnections(model, {tracker(u"f"_s), tracker(u"e"_s), tracker(u"a"_s, 10), tracker(u"d"_s)});
    EXPECT_EQ(ids(model), (QStringList {u"f"_s, u"e"_s, u"a"_s, u"d"_s}));
    EXPECT_TRUE(log.inserted().isEmpty() && log.removed().isEmpty());
    EXPECT_GT(log.moves(), 0);
    log.clear();

    // An answer that repeats an id shows it once, at its first place.
    showConnections(model, {tracker(u"f"_s), tracker(u"x"_s), tracker(u"f"_s, 99), tracker(u"d"_s)});
    EXPECT_EQ(ids(model), (QStringList {u"f"_s, u"x"_s, u"d"_s}));
    EXPECT_EQ(model.at(0).upload, 0) << "the first of the repeated records counts";

    showConnections(model, {});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(log.resets(), 0);
}

TEST(ConnectionRows, ALargeShuffleEndsInTheTargetOrder)
{
    TrackerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ChangeLog log(model);
    QList<TrackerInfo> list;
    for (int i = 0; i < 200; ++i)
        list.append(tracker(QString::number(i)));
    showConnections(model, list);
    // Every third goes, the rest turn around, and new ones come between them.
    QList<TrackerInfo> next;
    for (int i = 199; i >= 0; --i) {
        if (i % 3 == 0)
            continue;
        next.append(tracker(QString::number(i)));
        if (i % 7 == 0)
            next.append(tracker(u"new"_s + QString::number(i)));
    }
    showConnections(model, next);
    QStringList expected;
    for (const TrackerInfo& info : next)
        expected.append(info.id);
    EXPECT_EQ(ids(model), expected);
    EXPECT_EQ(log.resets(), 0);
}

// An answer prepared off the user-interface thread, as the connections page
// shows it: keyed by the number of each id, the row steps planned beforehand.
void showPrepared(TrackerListModel& model, PreparedConnections& prepared)
{
    planConnectionRows(prepared, model.keys(), {}, {});
    model.apply(prepared.plan, [&](qsizetype at) { return prepared.records.at(prepared.rowPlaces.at(at)); });
}

TEST(ConnectionRows, APreparedAnswerKeepsNumbersByIdAndChangesOnlyTheRolesThatDiffer)
{
    TrackerListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ChangeLog log(model);
    QSignalSpy roles(&model, &QAbstractItemModel::dataChanged);

    PreparedConnections first = prepareConnections({tracker(u"a"_s), tracker(u"b"_s), tracker(u"c"_s)}, {});
    showPrepared(model, first);
    ASSERT_EQ(ids(model), (QStringList {u"a"_s, u"b"_s, u"c"_s}));

    // a's traffic grew, b's host changed, c closed, d opened, a repeated.
    TrackerInfo moved = tracker(u"b"_s);
    moved.metadata.host = u"example.com"_s;
    PreparedConnections second
        = prepareConnections({tracker(u"a"_s, 10), moved, tracker(u"d"_s), tracker(u"a"_s, 99)}, first);
    EXPECT_EQ(second.numbers.at(0), first.numbers.at(0)) << "an id keeps its number";
    EXPECT_EQ(second.numbers.at(1), first.numbers.at(1));
    EXPECT_EQ(second.numbers.at(3), second.numbers.at(0)) << "a repeated id has the number of its first place";
    EXPECT_FALSE(first.places.contains(u"d"_s));
    EXPECT_GT(second.numbers.at(2), first.numbers.at(2)) << "a new id gets a number never given before";
    EXPECT_EQ(second.changes.at(0), TrackerListModel::difference(tracker(u"a"_s), tracker(u"a"_s, 10)));
    log.clear();
    roles.clear();
    showPrepared(model, second);
    EXPECT_EQ(ids(model), (QStringList {u"a"_s, u"b"_s, u"d"_s}));
    EXPECT_EQ(model.at(0).upload, 10);
    EXPECT_EQ(model.at(1).metadata.host, u"example.com"_s);
    EXPECT_EQ(log.removed(), (QList<std::pair<int, int>> {{2, 2}}));
    EXPECT_EQ(log.inserted(), (QList<std::pair<int, int>> {{2, 2}}));
    ASSERT_EQ(roles.count(), 1) << "the two changed rows are one range";
    EXPECT_EQ(roles.first().at(2).value<QList<int>>(),
        (QList<int> {TrackerListModel::TitleRole, TrackerListModel::SubtitleRole}))
        << "traffic is the subtitle, the host the title; the chips are left alone";

    // The same answer prepared against itself changes nothing.
    roles.clear();
    PreparedConnections same = prepareConnections(second.infos, second);
    showPrepared(model, same);
    EXPECT_EQ(roles.count(), 0);
    EXPECT_EQ(log.resets(), 0);
}

// The log rows as the logs page shows them: newest first, keyed by arrival.
void showNewestFirst(LogsListModel& model, ArrivalMirror<Log>& mirror, const QList<Log>& entries)
{
    QList<quint64> numbers;
    for (qsizetype i = entries.size(); i-- > 0;)
        numbers.append(mirror.firstNumber() + quint64(i));
    model.sync(numbers, [&](qsizetype at) -> const Log& {
        return entries.at(qsizetype(numbers.at(at) - mirror.firstNumber()));
    });
}

TEST(LogRows, AppendsAtTheTopAndTheCapDropsAtTheBottomByRanges)
{
    for (const qsizetype cap : {qsizetype(1000), qsizetype(500)}) {
        CappedList<Log> state(cap);
        ArrivalMirror<Log> mirror;
        QList<Log> copy;
        LogsListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        ChangeLog log(model);
        // Equal entries (one second, one text) are rows of their own.
        for (qsizetype i = 0; i < cap; ++i)
            state.add(Log {LogLevel::info, u"same"_s, u"2024-05-01 10:00:00"_s});
        ASSERT_TRUE(mirror.sync(state, copy));
        showNewestFirst(model, mirror, copy);
        EXPECT_EQ(model.rowCount(), cap);
        log.clear();

        for (int i = 0; i < 3; ++i)
            state.add(Log {LogLevel::error, u"new "_s + QString::number(i), u"2024-05-01 10:00:01"_s});
        ASSERT_TRUE(mirror.sync(state, copy));
        showNewestFirst(model, mirror, copy);
        EXPECT_EQ(model.rowCount(), cap);
        EXPECT_EQ(model.at(0).payload, u"new 2"_s);
        EXPECT_EQ(log.removed(), (QList<std::pair<int, int>> {{int(cap) - 3, int(cap) - 1}})) << cap;
        EXPECT_EQ(log.inserted(), (QList<std::pair<int, int>> {{0, 2}})) << cap;
        EXPECT_EQ(log.resets(), 0);
        EXPECT_FALSE(mirror.sync(state, copy)) << "nothing new";
    }
}

TEST(ArrivalMirror, CopiesOnlyNewEntriesAndNumbersANewListAfterTheOld)
{
    CappedList<int> state(3);
    ArrivalMirror<int> mirror;
    QList<int> copy;
    EXPECT_FALSE(mirror.sync(state, copy)) << "empty stays empty";
    state.add(1);
    state.add(2);
    EXPECT_TRUE(mirror.sync(state, copy));
    EXPECT_EQ(copy, (QList<int> {1, 2}));
    EXPECT_EQ(mirror.firstNumber(), 0u);

    // A new list over the same items, as the core's events make.
    CappedList<int> next = state.shareItems();
    next.add(3);
    next.add(4);
    copy[1] = -2; // a marker: an entry copied again would lose it
    EXPECT_TRUE(mirror.sync(next, copy));
    EXPECT_EQ(copy, (QList<int> {-2, 3, 4})) << "the dropped one went, only the new ones came";
    EXPECT_EQ(mirror.firstNumber(), 1u);

    // A list made afresh (a profile change) starts after every number given.
    CappedList<int> fresh(3);
    fresh.add(9);
    EXPECT_TRUE(mirror.sync(fresh, copy));
    EXPECT_EQ(copy, (QList<int> {9}));
    EXPECT_GT(mirror.firstNumber(), 3u);
}

} // namespace
} // namespace vantorel
