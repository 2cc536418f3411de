#pragma once

// What the list editor and the key/value editor pages share: a working copy of
// their entries with selection, reordering, delete, select-all, reset and
// leave. The pages differ only in their entries' shape, their add/edit dialog,
// their change test and the result they close with. Nothing is written to
// settings here; the opening row writes the result.


#include <QAbstractListModel>
#include <QCoroTask>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

// One row: the list page keeps its text as the key and no value. The serial
// tells entries apart that went through the edit dialog.
struct EditorEntry {
    QString key;
    QString value;
    quint64 serial = 0;
};

// Not final: QML derives from element types.
class EditorListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use ListInputModel or MapInputModel")
    Q_DISABLE_COPY_MOVE(EditorListModel)
    // The selected keys (the list page's texts).
    Q_PROPERTY(QStringList selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY selectionChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY itemsChanged)

public:
    enum Roles { TextRole = Qt::UserRole + 1, SubtitleRole, SelectedRole, FirstRole, LastRole };

    ~EditorListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList selection() const { return m_selection; }
    bool selectionMode() const { return !m_selection.isEmpty(); }
    bool hasChanges() const;

    // Moves the entry at `from` to the gap before `to` (the gap after the last
    // row is the row count).
    void moveItem(int from, int to);

    Q_INVOKABLE void toggleSelected(const QString& key);
    // Selects every entry, or clears the selection when all are selected.
    Q_INVOKABLE void toggleAllSelected();
    // Removes the selected entries at once, without asking.
    Q_INVOKABLE void deleteSelected();
    // A dragged row let go over the row `over`.
    Q_INVOKABLE void dropAt(int from, int over);
    // Opens the add dialog.
    Q_INVOKABLE void add();
    // Opens the edit dialog for the row.
    Q_INVOKABLE void editAt(int row);
    // Asks first; only a confirmation restores the starting entries.
    Q_INVOKABLE void reset();
    // Back: clears the selection in selection mode, else closes the page that
    // holds the context with the result.
    Q_INVOKABLE void leave(QObject* context);

    QCoro::Task<> resetEditorChanges();

Q_SIGNALS:
    void seeded();
    void itemsChanged();
    void selectionChanged();

protected:
    explicit EditorListModel(QObject* parent = nullptr);

    const QList<EditorEntry>& entries() const { return m_entries; }
    const QList<EditorEntry>& initialEntries() const { return m_initial; }
    // Taken once: later seeds are ignored.
    void seed(QList<EditorEntry> entries);
    void setEntries(QList<EditorEntry> entries);
    EditorEntry makeEntry(QString key, QString value = {});
    // The row of the first entry with the key, or -1.
    int rowOfKey(const QString& key) const;
    // The error for a typed key: another entry already has it. The edited
    // entry's own key passes.
    std::optional<QString> validateUnique(
        const QString& key, const std::optional<QString>& edited, const QString& label) const;
    // A confirmed dialog: the first entry whose key equals the edited one is
    // replaced, or the entry is appended when nothing was edited.
    void applyEntry(const std::optional<QString>& edited, QString key, QString value);

    // Whether the entries differ from the starting ones.
    virtual bool differs(const QList<EditorEntry>& a, const QList<EditorEntry>& b) const = 0;
    virtual QCoro::Task<> addOrEdit(std::optional<EditorEntry> edited) = 0;
    // What the page closes with.
    virtual QVariant result() const = 0;

private:
    void setSelection(QStringList selection);

    QList<EditorEntry> m_entries;
    QList<EditorEntry> m_initial;
    QStringList m_selection;
    quint64 m_nextSerial = 1;
    bool m_seeded = false;
};

} // namespace vantorel
