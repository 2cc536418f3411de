/*
 * Exposes the part of a ProxiesListModel that meets the span from top to bottom, as rows counted
 * from the window's start. Moving an edge goes through follow(), which turns the difference into
 * row removals and insertions, while a new source or a source reset goes through reset(). Source
 * row m_first + n is window row n, and both bounds may change only between the matching begin and
 * end calls, because rowCount() is computed from them.
 */
#include "pages/main/proxies/ProxiesListWindow.h"

#include <algorithm>

namespace vantorel {

ProxiesListWindow::ProxiesListWindow(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ProxiesListWindow::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_last - m_first;
}

QVariant ProxiesListWindow::data(const QModelIndex& index, int role) const
{
    if (!m_source || !index.isValid() || index.row() >= rowCount())
        return {};
    const int row = m_first + index.row();
    // The source has no offset role, so this one is answered from the entry itself; the other
    // roles go to the source's data().
    if (role == OffsetRole)
        return m_source->entries().at(row).item.offset;
    return m_source->data(m_source->index(row), role);
}

QHash<int, QByteArray> ProxiesListWindow::roleNames() const
{
    // A temporary source model lends its role names, so both models offer the same ones.
    QHash<int, QByteArray> names = ProxiesListModel(nullptr).roleNames();
    names.insert(OffsetRole, "offset");
    return names;
}

void ProxiesListWindow::setSource(ProxiesListModel* source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &QAbstractItemModel::modelReset, this, &ProxiesListWindow::reset);
        connect(m_source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // Cuts the change to the window and shifts it. With source rows 10 to 19 shown, a
                // change of rows 8 to 12 becomes window rows 0 to 2; a change outside the window
                // is dropped.
                const int a = std::max(from.row(), m_first);
                const int b = std::min(to.row(), m_last - 1);
                if (a <= b)
                    Q_EMIT dataChanged(index(a - m_first), index(b - m_first), roles);
            });
    }
    reset();
    Q_EMIT sourceChanged();
}

// Top and bottom arrive one after the other and each moves the window at once. If top passes the
// old bottom, the window is empty until bottom follows.
void ProxiesListWindow::setTop(double top)
{
    if (top == m_top)
        return;
    m_top = top;
    follow();
    Q_EMIT windowChanged();
}

void ProxiesListWindow::setBottom(double bottom)
{
    if (bottom == m_bottom)
        return;
    m_bottom = bottom;
    follow();
    Q_EMIT windowChanged();
}

std::pair<int, int> ProxiesListWindow::span() const
{
    if (!m_source || m_bottom <= m_top)
        return {0, 0};
    const auto& entries = m_source->entries();
    // Offsets grow with the index: the first item that ends below top, and
    // the first that starts at or below bottom.
    const auto begin = std::partition_point(entries.cbegin(), entries.cend(),
        [this](const ProxiesListModel::Entry& e) { return e.item.offset + e.item.height <= m_top; });
    // The search starts at begin, so the end can never lie before it.
    const auto end = std::partition_point(
        begin, entries.cend(), [this](const ProxiesListModel::Entry& e) { return e.item.offset < m_bottom; });
    return {int(begin - entries.cbegin()), int(end - entries.cbegin())};
}

void ProxiesListWindow::reset()
{
    beginResetModel();
    // The source's rows have been replaced, so the old bounds say nothing about which items stay;
    // the window is computed afresh.
    std::tie(m_first, m_last) = span();
    endResetModel();
}

void ProxiesListWindow::follow()
{
    const auto [first, last] = span();
    if (first == m_first && last == m_last)
        return;
    // The old and new spans do not overlap, or the window was empty.
    if (first >= m_last || last <= m_first || m_first == m_last) {
        // No row stays: one removal and one insertion.
        if (m_last > m_first) {
            beginRemoveRows({}, 0, m_last - m_first - 1);
            m_first = m_last = first;
            endRemoveRows();
        }
        m_first = m_last = first;
        if (last > first) {
            beginInsertRows({}, 0, last - first - 1);
            m_last = last;
            endInsertRows();
        }
        return;
    }
    // Trimming comes before growing, and each step counts from the current m_first. From [10, 20)
    // to [12, 23), rows 0 and 1 go, m_first becomes 12, and rows 8 to 10 are inserted at the end.
    if (first > m_first) {
        beginRemoveRows({}, 0, first - m_first - 1);
        m_first = first;
        endRemoveRows();
    }
    if (last < m_last) {
        beginRemoveRows({}, last - m_first, m_last - m_first - 1);
        m_last = last;
        endRemoveRows();
    }
    if (first < m_first) {
        beginInsertRows({}, 0, m_first - first - 1);
        m_first = first;
        endInsertRows();
    }
    if (last > m_last) {
        // The front is settled by now, so m_last - m_first is the place just after the last row
        // that stayed.
        beginInsertRows({}, m_last - m_first, last - m_first - 1);
        m_last = last;
        endInsertRows();
    }
}

} // namespace vantorel
