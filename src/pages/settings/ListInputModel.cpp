#include "pages/settings/ListInputModel.h"

#include "components/Dialogs.h"
#include "components/KeyValueDialogModel.h"
#include "components/RouteHelpers.h"
#include "components/Validation.h"
#include "l10n/AppLocalizations.h"

#include <QPointer>

#include <algorithm>

namespace vantorel {

ListInputModel::ListInputModel(QObject* parent)
    : QAbstractListModel(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ListInputModel::textsChanged);
}

ListInputModel::~ListInputModel() = default;

int ListInputModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ListInputModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const QString& text = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return text;
    case SelectedRole:
        return m_selection.contains(text);
    case FirstRole:
        return index.row() == 0;
    case LastRole:
        return index.row() == m_items.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> ListInputModel::roleNames() const
{
    return { { TextRole, "text" }, { SelectedRole, "selected" }, { FirstRole, "first" }, { LastRole, "last" } };
}

void ListInputModel::setSeedItems(const QStringList& items)
{
    if (m_seeded)
        return;
    m_seeded = true;
    m_initial = items;
    setItems(items);
    Q_EMIT seeded();
}

QString ListInputModel::addText()
{
    return l10n::AppLocalizations::current().add();
}

QString ListInputModel::selectAllText()
{
    return l10n::AppLocalizations::current().selectAll();
}

QString ListInputModel::noDataText()
{
    return l10n::AppLocalizations::current().noData();
}

std::optional<QString> ListInputModel::validateUniqueValue(
    const QString& text, const std::optional<QString>& edited) const
{
    if (!m_items.contains(text) || (edited && text == *edited))
        return std::nullopt;
    return validation::existsTip(l10n::AppLocalizations::current().value());
}

void ListInputModel::applyValue(const std::optional<QString>& edited, const QString& text)
{
    QStringList copy = m_items;
    if (edited) {
        const qsizetype at = copy.indexOf(*edited);
        if (at < 0)
            return;
        copy[at] = text;
    } else {
        copy.append(text);
    }
    setItems(std::move(copy));
}

void ListInputModel::moveItem(int from, int to)
{
    if (from < 0 || from >= m_items.size() || to < 0 || to > m_items.size())
        return;
    if (from < to)
        --to;
    if (from == to)
        return;
    QStringList copy = m_items;
    copy.move(from, to);
    setItems(std::move(copy));
}

void ListInputModel::toggleSelected(const QString& text)
{
    QStringList copy = m_selection;
    if (!copy.removeOne(text))
        copy.append(text);
    setSelection(std::move(copy));
}

void ListInputModel::toggleAllSelected()
{
    const bool all = m_selection.size() == m_items.size()
        && std::all_of(m_items.cbegin(), m_items.cend(), [this](const QString& t) { return m_selection.contains(t); });
    setSelection(all ? QStringList() : m_items);
}

void ListInputModel::deleteSelected()
{
    QStringList kept;
    for (const QString& text : std::as_const(m_items)) {
        if (!m_selection.contains(text))
            kept.append(text);
    }
    setSelection({});
    setItems(std::move(kept));
}

void ListInputModel::dropAt(int from, int over)
{
    // Moving down lands after the row it was let go over.
    moveItem(from, over > from ? over + 1 : over);
}

void ListInputModel::add()
{
    addOrEditListValue(std::nullopt);
}

void ListInputModel::edit(const QString& text)
{
    addOrEditListValue(text);
}

void ListInputModel::reset()
{
    resetListEditorChanges();
}

void ListInputModel::leave(QObject* context)
{
    if (selectionMode()) {
        setSelection({});
        return;
    }
    popIfCurrent(context, QVariant(m_items));
}

QCoro::Task<> ListInputModel::addOrEditListValue(std::optional<QString> edited)
{
    const auto l10n = l10n::AppLocalizations::current();
    QPointer<ListInputModel> self(this);
    Field value;
    value.label = l10n.value();
    value.value = edited.value_or(QString());
    value.validator = [self, edited](const QString& text) -> std::optional<QString> {
        return self ? self->validateUniqueValue(text, edited) : std::nullopt;
    };
    auto* dialog = new KeyValueDialogModel(edited ? l10n.edit() : l10n.add(), std::nullopt, value);
    QCoro::Task<QVariant> shown = showAppDialog(dialog);
    const QVariant result = co_await std::move(shown);
    if (!self || !result.isValid())
        co_return;
    self->applyValue(edited, result.toString());
}

QCoro::Task<> ListInputModel::resetListEditorChanges()
{
    QPointer<ListInputModel> self(this);
    const QString tip = l10n::AppLocalizations::current().resetPageChangesTip();
    QCoro::Task<std::optional<bool>> asked = showMessageDialog(tip);
    const std::optional<bool> confirmed = co_await std::move(asked);
    if (!self || confirmed != std::optional<bool>(true))
        co_return;
    self->setItems(self->m_initial);
}

void ListInputModel::setItems(QStringList items)
{
    if (items == m_items)
        return;
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    Q_EMIT itemsChanged();
}

void ListInputModel::setSelection(QStringList selection)
{
    if (selection == m_selection)
        return;
    m_selection = std::move(selection);
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_items.size()) - 1), { SelectedRole });
    Q_EMIT selectionChanged();
}

} // namespace vantorel
