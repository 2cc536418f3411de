/*
 * Adapts a keyed entry editor to a plain list of texts by storing each text as an entry's key.
 * Seeding turns texts into entries, reading turns entries back into texts, and a dialog coroutine
 * sits between a request to add or edit and the change it makes.
 */
#include "pages/settings/ListInputModel.h"

#include "components/Dialogs.h"
#include "components/KeyValueDialogModel.h"
#include "l10n/AppLocalizations.h"

#include <QPointer>

#include <algorithm>

namespace vantorel {

namespace {

QStringList keysOf(const QList<EditorEntry>& entries)
{
    QStringList keys;
    keys.reserve(entries.size());
    for (const EditorEntry& entry : entries)
        keys.append(entry.key);
    return keys;
}

} // namespace

ListInputModel::ListInputModel(QObject* parent)
    : EditorListModel(parent)
{
}

ListInputModel::~ListInputModel() = default;

void ListInputModel::setSeedItems(const QStringList& items)
{
    QList<EditorEntry> entries;
    entries.reserve(items.size());
    for (const QString& text : items)
        entries.append(makeEntry(text));
    seed(std::move(entries));
}

QStringList ListInputModel::initialItems() const
{
    return keysOf(initialEntries());
}

QStringList ListInputModel::items() const
{
    return keysOf(entries());
}

// Compares texts in order, so replacing an item with an equal text is no difference, while
// swapping two unequal items is.
bool ListInputModel::differs(const QList<EditorEntry>& a, const QList<EditorEntry>& b) const
{
    return keysOf(a) != keysOf(b);
}

std::optional<QString> ListInputModel::validateUniqueValue(
    const QString& text, const std::optional<QString>& edited) const
{
    return validateUnique(text, edited, l10n::AppLocalizations::current().value());
}

void ListInputModel::applyValue(const std::optional<QString>& edited, const QString& text)
{
    applyEntry(edited, text, QString());
}

void ListInputModel::edit(const QString& text)
{
    addOrEditListValue(text);
}

QCoro::Task<> ListInputModel::addOrEdit(std::optional<EditorEntry> edited)
{
    return addOrEditListValue(edited ? std::optional<QString>(edited->key) : std::nullopt);
}

QCoro::Task<> ListInputModel::addOrEditListValue(std::optional<QString> edited)
{
    const auto l10n = l10n::AppLocalizations::current();
    QPointer<ListInputModel> self(this);
    Field value;
    value.label = l10n.value();
    value.value = edited.value_or(QString());
    // The dialog can call this after the model is gone, so it holds a guarded pointer and then
    // lets the text pass.
    value.validator = [self, edited](const QString& text) -> std::optional<QString> {
        return self ? self->validateUniqueValue(text, edited) : std::nullopt;
    };
    auto* dialog = new KeyValueDialogModel(edited ? l10n.edit() : l10n.add(), std::nullopt, value);
    QCoro::Task<QVariant> shown = showAppDialog(dialog);
    const QVariant result = co_await std::move(shown);
    // The model may be destroyed while the dialog is open. An empty string is still a valid
    // QVariant, so validity is what marks a dismissed dialog.
    if (!self || !result.isValid())
        co_return;
    self->applyValue(edited, result.toString());
}

} // namespace vantorel
