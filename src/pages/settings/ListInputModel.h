#pragma once

// The list editor page's working copy of a list of texts, handed back whole
// when the page closes. Items are selected by their text.

#include "pages/settings/EditorListModel.h"

#include <QStringList>

namespace vantorel {

// Not final: QML derives from element types.
class ListInputModel : public vantorel::EditorListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ListInputModel)
    // The list the page starts with; later values are not taken over.
    Q_PROPERTY(QList<QString> seedItems READ initialItems WRITE setSeedItems NOTIFY seeded)
    Q_PROPERTY(QStringList items READ items NOTIFY itemsChanged)

public:
    explicit ListInputModel(QObject* parent = nullptr);
    ~ListInputModel() override;

    void setSeedItems(const QStringList& items);
    QStringList initialItems() const;
    QStringList items() const;

    // The error for a typed value: another item already has it. The edited
    // item's own value passes.
    std::optional<QString> validateUniqueValue(const QString& text, const std::optional<QString>& edited) const;
    // A confirmed dialog: the first item equal to the edited one becomes the
    // text, or the text is appended when nothing was edited.
    void applyValue(const std::optional<QString>& edited, const QString& text);

    // Opens the edit dialog for the text.
    Q_INVOKABLE void edit(const QString& text);

    QCoro::Task<> addOrEditListValue(std::optional<QString> edited);

protected:
    // Element by element as texts.
    bool differs(const QList<EditorEntry>& a, const QList<EditorEntry>& b) const override;
    QCoro::Task<> addOrEdit(std::optional<EditorEntry> edited) override;
    QVariant result() const override { return QVariant(items()); }
};

} // namespace vantorel
