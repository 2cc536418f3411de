// The list layout's window onto its items: which items it holds for a span,
// and that moving the span keeps the items that stay (their views live on).
#include "pages/main/proxies/ProxiesListWindow.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <gtest/gtest.h>

namespace vantorel::test {
namespace {

// Ten items of height 10, 20, 10, 20, ... one after the other.
QList<ProxiesListModel::Entry> entries()
{
    QList<ProxiesListModel::Entry> list;
    double offset = 0;
    for (int i = 0; i < 10; ++i) {
        ProxiesListModel::Entry entry;
        entry.key = QString::number(i);
        entry.item.height = i % 2 == 0 ? 10 : 20;
        entry.item.offset = offset;
        offset += entry.item.height;
        list.append(entry);
    }
    return list;
}

QStringList keysOf(const ProxiesListWindow& window)
{
    QStringList keys;
    for (int row = 0; row < window.rowCount(); ++row)
        keys << window.data(window.index(row), ProxiesListModel::KeyRole).toString();
    return keys;
}

TEST(ProxiesListWindowTest, HoldsTheItemsThatMeetTheSpan)
{
    // Offsets: 0, 10, 30, 40, 60, 70, 90, 100, 120, 130 (the end at 150).
    const struct {
        double top, bottom;
        QStringList keys;
    } cases[] = {
        {0, 10, {u"0"_qs}},
        {0, 10.5, {u"0"_qs, u"1"_qs}},
        {10, 30, {u"1"_qs}},
        {29.5, 41, {u"1"_qs, u"2"_qs, u"3"_qs}},
        {-100, 0, {}},
        {-100, 5, {u"0"_qs}},
        {140, 400, {u"9"_qs}},
        {150, 400, {}},
        {50, 50, {}},
    };
    ProxiesListModel source;
    source.setEntries(entries());
    for (const auto& c : cases) {
        ProxiesListWindow window;
        window.setSource(&source);
        window.setTop(c.top);
        window.setBottom(c.bottom);
        EXPECT_EQ(keysOf(window), c.keys) << c.top << " " << c.bottom;
    }
}

TEST(ProxiesListWindowTest, MovingKeepsTheItemsThatStayAndFollowsTheSource)
{
    ProxiesListModel source;
    source.setEntries(entries());
    ProxiesListWindow window;
    QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.setSource(&source);
    window.setBottom(45);
    ASSERT_EQ(keysOf(window), (QStringList {u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs}));
    const QPersistentModelIndex three = window.index(3);

    // Down, up, one jump past everything, and back.
    const struct {
        double top, bottom;
        QStringList keys;
    } moves[] = {
        {35, 75, {u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}},
        {5, 45, {u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs}},
        {125, 150, {u"8"_qs, u"9"_qs}},
        {0, 20, {u"0"_qs, u"1"_qs}},
    };
    for (const auto& m : moves) {
        window.setTop(m.top);
        window.setBottom(m.bottom);
        EXPECT_EQ(keysOf(window), m.keys) << m.top;
        if (&m == &moves[0]) {
            // Item 3 kept its row object: two went in front of it, two came after.
            ASSERT_TRUE(three.isValid());
            EXPECT_EQ(three.row(), 1);
        }
    }

    // A change of one item in the window reaches it; a change of shape resets it.
    QList<ProxiesListModel::Entry> changed = entries();
    changed[1].header.insert(QStringLiteral("name"), QStringLiteral("x"));
    int changes = 0;
    QObject::connect(&window, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    source.setEntries(changed);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(window.data(window.index(1), ProxiesListModel::HeaderRole).toMap().value(u"name"_qs), u"x"_qs);
    source.setEntries(entries().mid(0, 1));
    EXPECT_EQ(keysOf(window), QStringList {u"0"_qs});
}

} // namespace
} // namespace vantorel::test
