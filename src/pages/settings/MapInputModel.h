#pragma once

// The key/value editor page's working copy of a map, as its entries in the
// map's order, handed back whole when the page closes. Entries are selected
// by their key.

#include "common/OrderedMap.h"
#include "pages/settings/EditorListModel.h"

#include <QVariantList>

namespace vantorel {

// Not final: QML derives from element types.
class MapInputModel : public vantorel::EditorListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(MapInputModel)
    // The entries the page starts with, each a [key, value] list; later
    // values are not taken over.
    Q_PROPERTY(QVariantList seedEntries READ initialEntryList WRITE setSeedEntries NOTIFY seeded)
    Q_PROPERTY(QVariantList entries READ entryList NOTIFY itemsChanged)

public:
    explicit MapInputModel(QObject* parent = nullptr);
    ~MapInputModel() override;

    // The [key, value] lists of a map, in its order, and back (a later entry
    // with a key already seen replaces that entry's value).
    static QVariantList toEntryList(const OrderedMap<QString, QString>& map);
    static OrderedMap<QString, QString> fromEntryList(const QVariantList& list);

    void setSeedEntries(const QVariantList& entries);
    QVariantList initialEntryList() const;
    QVariantList entryList() const;
    OrderedMap<QString, QString> map() const;

    std::optional<QString> validateUniqueKey(const QString& key, const std::optional<QString>& edited) const;
    void applyPair(const std::optional<QString>& edited, const QString& key, const QString& value);

    QCoro::Task<> addOrEditMapEntry(std::optional<EditorEntry> edited);

protected:
    // Entry by entry as objects: an edited entry is a new one, even when its
    // key and value are the old ones again.
    bool differs(const QList<EditorEntry>& a, const QList<EditorEntry>& b) const override;
    QCoro::Task<> addOrEdit(std::optional<EditorEntry> edited) override;
    QVariant result() const override { return QVariant(entryList()); }
};

} // namespace vantorel
