/*
 * Edits a string map as a sequence of entries that QML sees as two-element lists. Seeding passes
 * through an ordered map, which leaves one entry per key, and reading rebuilds the lists from the
 * current entries. Adding and editing share one dialog coroutine, whose answer is applied under
 * the key the entry had when the dialog opened.
 */
#include "pages/settings/MapInputModel.h"

#include "components/Dialogs.h"
#include "components/KeyValueDialogModel.h"
#include "l10n/AppLocalizations.h"

#include <QPointer>

#include <algorithm>

namespace vantorel {

namespace {

QVariantList listOf(const QList<EditorEntry>& entries)
{
    QVariantList list;
    list.reserve(entries.size());
    // The inner list is wrapped in a QVariant because appending a bare QVariantList would add its
    // elements one by one: two pairs would become four strings instead of two lists.
    for (const EditorEntry& entry : entries)
        list.append(QVariant(QVariantList { entry.key, entry.value }));
    return list;
}

} // namespace

MapInputModel::MapInputModel(QObject* parent)
    : EditorListModel(parent)
{
}

MapInputModel::~MapInputModel() = default;

QVariantList MapInputModel::toEntryList(const OrderedMap<QString, QString>& map)
{
    QVariantList list;
    list.reserve(map.size());
    for (const auto& [key, value] : map)
        list.append(QVariant(QVariantList { key, value }));
    return list;
}

OrderedMap<QString, QString> MapInputModel::fromEntryList(const QVariantList& list)
{
    OrderedMap<QString, QString> map;
    for (const QVariant& item : list) {
        // An item that is not a list converts to an empty one, so it is skipped like a list of one
        // or three elements.
        const QVariantList pair = item.toList();
        if (pair.size() == 2)
            map.insert(pair.at(0).toString(), pair.at(1).toString());
    }
    return map;
}

void MapInputModel::setSeedEntries(const QVariantList& list)
{
    QList<EditorEntry> entries;
    for (const auto& [key, value] : fromEntryList(list))
        entries.append(makeEntry(key, value));
    seed(std::move(entries));
}

QVariantList MapInputModel::initialEntryList() const
{
    return listOf(initialEntries());
}

QVariantList MapInputModel::entryList() const
{
    return listOf(entries());
}

OrderedMap<QString, QString> MapInputModel::map() const
{
    return fromEntryList(entryList());
}

// Compares serials instead of texts. The four-iterator form of std::equal also reports lists of
// unequal length as different, without reading past the shorter one.
bool MapInputModel::differs(const QList<EditorEntry>& a, const QList<EditorEntry>& b) const
{
    return !std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
        [](const EditorEntry& x, const EditorEntry& y) { return x.serial == y.serial; });
}

std::optional<QString> MapInputModel::validateUniqueKey(const QString& key, const std::optional<QString>& edited) const
{
    return validateUnique(key, edited, l10n::AppLocalizations::current().key());
}

void MapInputModel::applyPair(const std::optional<QString>& edited, const QString& key, const QString& value)
{
    applyEntry(edited, key, value);
}

QCoro::Task<> MapInputModel::addOrEdit(std::optional<EditorEntry> edited)
{
    return addOrEditMapEntry(std::move(edited));
}

QCoro::Task<> MapInputModel::addOrEditMapEntry(std::optional<EditorEntry> edited)
{
    const auto l10n = l10n::AppLocalizations::current();
    QPointer<MapInputModel> self(this);
    // The old key is kept apart from the key field, since the user may rename it: validation and
    // applyPair both need the key the entry had before.
    const std::optional<QString> editedKey = edited ? std::optional<QString>(edited->key) : std::nullopt;
    Field key;
    key.label = l10n.key();
    key.value = editedKey.value_or(QString());
    key.validator = [self, editedKey](const QString& text) -> std::optional<QString> {
        return self ? self->validateUniqueKey(text, editedKey) : std::nullopt;
    };
    Field value;
    value.label = l10n.value();
    value.value = edited ? edited->value : QString();
    auto* dialog = new KeyValueDialogModel(edited ? l10n.edit() : l10n.add(), key, value);
    QCoro::Task<QVariant> shown = showAppDialog(dialog);
    const QVariant result = co_await std::move(shown);
    const QVariantList pair = result.toList();
    // A dismissed dialog gives a result that converts to an empty list, so the size check covers
    // it too.
    if (!self || pair.size() != 2)
        co_return;
    self->applyPair(editedKey, pair.at(0).toString(), pair.at(1).toString());
}

} // namespace vantorel
