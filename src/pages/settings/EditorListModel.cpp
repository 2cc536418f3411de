/*
 * Holds key/value rows for a view and funnels every change through two setters: setEntries swaps
 * the whole list inside a model reset, and setSelection replaces the selected keys. The editing
 * methods build a changed copy and hand it over, so views hear of each change once, and not at all
 * when nothing differs. The selection is kept by key rather than by row, so it survives a move.
 * seed supplies the starting list that hasChanges compares with and that a confirmed reset
 * restores.
 */
#include "pages/settings/EditorListModel.h"

#include "components/Dialogs.h"
#include "components/RouteHelpers.h"
#include "components/Validation.h"
#include "l10n/AppLocalizations.h"

#include <QPointer>

#include <algorithm>

namespace vantorel {

EditorListModel::EditorListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

EditorListModel::~EditorListModel() = default;

int EditorListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant EditorListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const EditorEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return entry.key;
    case SubtitleRole:
        return entry.value;
    case SelectedRole:
        return m_selection.contains(entry.key);
    // First and last depend on the position and the list size, so an append or a move changes them
    // on other rows too. The full model reset in setEntries makes views read them again.
    case FirstRole:
        return index.row() == 0;
    case LastRole:
        return index.row() == m_entries.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> EditorListModel::roleNames() const
{
    return { { TextRole, "text" }, { SubtitleRole, "subtitle" }, { SelectedRole, "selected" }, { FirstRole, "first" },
        { LastRole, "last" } };
}

bool EditorListModel::hasChanges() const
{
    return differs(m_entries, m_initial);
}

void EditorListModel::seed(QList<EditorEntry> entries)
{
    if (m_seeded)
        return;
    // The flag and the starting list are set before setEntries signals, so a handler that calls
    // seed again returns at once and one that reads hasChanges compares with the new start.
    m_seeded = true;
    m_initial = entries;
    setEntries(std::move(entries));
    Q_EMIT seeded();
}

EditorEntry EditorListModel::makeEntry(QString key, QString value)
{
    // Every call takes a fresh serial, so confirming an edit without changing its text still
    // yields an entry that setEntries sees as different.
    return EditorEntry { std::move(key), std::move(value), m_nextSerial++ };
}

int EditorListModel::rowOfKey(const QString& key) const
{
    const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(), [&key](const EditorEntry& e) { return e.key == key; });
    return it == m_entries.cend() ? -1 : int(it - m_entries.cbegin());
}

std::optional<QString> EditorListModel::validateUnique(
    const QString& key, const std::optional<QString>& edited, const QString& label) const
{
    // While "a" is edited, typing "a" again passes, but typing "b" when a "b" row exists returns
    // the tip.
    if (rowOfKey(key) < 0 || (edited && key == *edited))
        return std::nullopt;
    return validation::existsTip(label);
}

void EditorListModel::applyEntry(const std::optional<QString>& edited, QString key, QString value)
{
    QList<EditorEntry> copy = m_entries;
    if (edited) {
        // The row is looked up by key at this moment, so an edit whose entry has gone is dropped
        // instead of being appended.
        const int at = rowOfKey(*edited);
        if (at < 0)
            return;
        copy[at] = makeEntry(std::move(key), std::move(value));
    } else {
        copy.append(makeEntry(std::move(key), std::move(value)));
    }
    setEntries(std::move(copy));
}

void EditorListModel::moveItem(int from, int to)
{
    if (from < 0 || from >= m_entries.size() || to < 0 || to > m_entries.size())
        return;
    // Taking the row out shifts later gaps up by one. With rows a, b, c, moving 0 to gap 3 becomes
    // a move to index 2 and gives b, c, a; moving 0 to gap 1 becomes 0 and changes nothing.
    if (from < to)
        --to;
    if (from == to)
        return;
    QList<EditorEntry> copy = m_entries;
    copy.move(from, to);
    setEntries(std::move(copy));
}

void EditorListModel::toggleSelected(const QString& key)
{
    QStringList copy = m_selection;
    if (!copy.removeOne(key))
        copy.append(key);
    setSelection(std::move(copy));
}

void EditorListModel::toggleAllSelected()
{
    QStringList all;
    all.reserve(m_entries.size());
    for (const EditorEntry& entry : std::as_const(m_entries))
        all.append(entry.key);
    // The order of selection does not matter: keys picked in another order than the rows still
    // count as all selected.
    const bool allSelected = m_selection.size() == all.size()
        && std::all_of(all.cbegin(), all.cend(), [this](const QString& key) { return m_selection.contains(key); });
    setSelection(allSelected ? QStringList() : all);
}

void EditorListModel::deleteSelected()
{
    QList<EditorEntry> kept;
    for (const EditorEntry& entry : std::as_const(m_entries)) {
        if (!m_selection.contains(entry.key))
            kept.append(entry);
    }
    // The kept list must be complete before this line, because the loop above reads the selection
    // that is cleared here.
    setSelection({});
    setEntries(std::move(kept));
}

void EditorListModel::dropAt(int from, int over)
{
    // Moving down lands after the row it was let go over.
    moveItem(from, over > from ? over + 1 : over);
}

void EditorListModel::add()
{
    addOrEdit(std::nullopt);
}

void EditorListModel::editAt(int row)
{
    if (row >= 0 && row < m_entries.size())
        addOrEdit(m_entries.at(row));
}

void EditorListModel::reset()
{
    resetEditorChanges();
}

void EditorListModel::leave(QObject* context)
{
    if (selectionMode()) {
        setSelection({});
        return;
    }
    popIfCurrent(context, result());
}

QCoro::Task<> EditorListModel::resetEditorChanges()
{
    // The model can be destroyed while the dialog is open. A dialog closed without an answer gives
    // an empty optional and counts as a refusal.
    QPointer<EditorListModel> self(this);
    const QString tip = l10n::AppLocalizations::current().resetPageChangesTip();
    QCoro::Task<std::optional<bool>> asked = showMessageDialog(tip);
    const std::optional<bool> confirmed = co_await std::move(asked);
    if (!self || confirmed != std::optional<bool>(true))
        co_return;
    self->setEntries(self->m_initial);
}

void EditorListModel::setEntries(QList<EditorEntry> entries)
{
    const bool same = entries.size() == m_entries.size()
        && std::equal(entries.cbegin(), entries.cend(), m_entries.cbegin(), [](const EditorEntry& a, const EditorEntry& b) {
               return a.key == b.key && a.value == b.value && a.serial == b.serial;
           });
    if (same)
        return;
    // The list may change only between the begin and end calls. itemsChanged follows them, so its
    // handlers read the new list.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    Q_EMIT itemsChanged();
}

void EditorListModel::setSelection(QStringList selection)
{
    if (selection == m_selection)
        return;
    m_selection = std::move(selection);
    // Any rows may have changed state, so the full range is refreshed for this one role. An empty
    // list has no valid range to name.
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1), { SelectedRole });
    Q_EMIT selectionChanged();
}

} // namespace vantorel
