#pragma once

// The list editor page's working copy of a list of texts: add, edit, select,
// delete, reorder and reset, handed back whole when the page closes. Nothing
// is written to settings here; the opening row writes the result.

#include "l10n/Localizer.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

// Not final: QML derives from element types.
class ListInputModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ListInputModel)
    // The list the page starts with; later values are not taken over.
    Q_PROPERTY(QList<QString> seedItems READ initialItems WRITE setSeedItems NOTIFY seeded)
    Q_PROPERTY(QStringList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QStringList selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY selectionChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY itemsChanged)
    Q_PROPERTY(QString addText READ addText NOTIFY textsChanged)
    Q_PROPERTY(QString selectAllText READ selectAllText NOTIFY textsChanged)
    Q_PROPERTY(QString noDataText READ noDataText NOTIFY textsChanged)

public:
    enum Roles { TextRole = Qt::UserRole + 1, SelectedRole, FirstRole, LastRole };

    explicit ListInputModel(QObject* parent = nullptr);
    ~ListInputModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSeedItems(const QStringList& items);
    QStringList initialItems() const { return m_initial; }
    QStringList items() const { return m_items; }
    QStringList selection() const { return m_selection; }
    bool selectionMode() const { return !m_selection.isEmpty(); }
    // Element by element as texts.
    bool hasChanges() const { return m_items != m_initial; }
    static QString addText();
    static QString selectAllText();
    static QString noDataText();

    // The error for a typed value: another item already has it. The edited
    // item's own value passes.
    std::optional<QString> validateUniqueValue(const QString& text, const std::optional<QString>& edited) const;
    // A confirmed dialog: the first item equal to the edited one becomes the
    // text, or the text is appended when nothing was edited.
    void applyValue(const std::optional<QString>& edited, const QString& text);
    // Moves the item at `from` to the gap before `to` (the gap after the last
    // row is the row count).
    void moveItem(int from, int to);

    Q_INVOKABLE void toggleSelected(const QString& text);
    // Selects every item, or clears the selection when all are selected.
    Q_INVOKABLE void toggleAllSelected();
    // Removes the selected items at once, without asking.
    Q_INVOKABLE void deleteSelected();
    // A dragged row let go over the row `over`.
    Q_INVOKABLE void dropAt(int from, int over);
    // Opens the add dialog (no text) or the edit dialog for the text.
    Q_INVOKABLE void add();
    Q_INVOKABLE void edit(const QString& text);
    // Asks first; only a confirmation restores the starting list.
    Q_INVOKABLE void reset();
    // Back: clears the selection in selection mode, else closes the page that
    // holds the context with the list.
    Q_INVOKABLE void leave(QObject* context);

    QCoro::Task<> addOrEditListValue(std::optional<QString> edited);
    QCoro::Task<> resetListEditorChanges();

Q_SIGNALS:
    void seeded();
    void textsChanged();
    void itemsChanged();
    void selectionChanged();

private:
    void setItems(QStringList items);
    void setSelection(QStringList selection);

    QStringList m_items;
    QStringList m_initial;
    QStringList m_selection;
    bool m_seeded = false;
    l10n::Localizer m_localizer;
};

} // namespace vantorel
