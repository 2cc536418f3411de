#pragma once

// The override scripts page: the list with its selection, and the flows that
// add, edit, save and delete a script. A script is edited in the code-editor
// page, shown in an adaptive sheet; its text goes to the script's file first,
// then the record to the scripts list and the database.

#include "components/OverlayStack.h"
#include "l10n/Localizer.h"
#include "model/profile/Script.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

class AppController;

// The check of the name prompt: empty gives emptyTip, a label other than the
// edited script's own that another script has gives existsTip (both of `name`).
std::optional<QString> scriptNameError(const QList<Script>& scripts, const QString& editedLabel, const QString& value);

// Not final: QML derives from element types.
class ScriptsViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(ScriptsViewModel)
    // The labels in list order.
    Q_PROPERTY(QStringList labels READ labels NOTIFY scriptsChanged)
    // The row of the selected script, -1 for none.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // Loaded and without a script.
    Q_PROPERTY(bool empty READ empty NOTIFY scriptsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY textsChanged)
    // Where the editor and the dialogs open; the app-wide stack when none.
    Q_PROPERTY(vantorel::OverlayStack* overlayStack READ overlayStack WRITE setOverlayStack NOTIFY overlayStackChanged)
    // The open editor page, none while there is none.
    Q_PROPERTY(QQuickItem* editor READ editor NOTIFY editorChanged)

public:
    explicit ScriptsViewModel(QObject* parent = nullptr);
    ~ScriptsViewModel() override;

    // Binds to the controller's state; the folder of the script files is the
    // app's unless given.
    void attach(AppController& controller, std::optional<QString> scriptsDir = std::nullopt);

    QStringList labels() const;
    int selectedIndex() const;
    bool hasSelection() const { return m_selectedId.has_value(); }
    std::optional<qint64> selectedId() const { return m_selectedId; }
    bool empty() const;
    QString title() const;
    QString emptyText() const;
    OverlayStack* overlayStack() const { return m_stack; }
    void setOverlayStack(OverlayStack* stack);
    QQuickItem* editor() const { return m_editor; }
    // The key of this page's selection in selectedItemProvider.
    QString selectionKey() const { return m_selectionKey; }

    // A tap on a row: selects its script (the selected one stays selected).
    Q_INVOKABLE void select(int index);
    // Back: clears the selection when there is one; true when the page is to
    // be left instead.
    Q_INVOKABLE bool back();
    // Closes the overlay route that shows the page, when it is one.
    Q_INVOKABLE void leave(QQuickItem* page);
    // Add: the editor on a new script; Edit: on the selected one.
    Q_INVOKABLE void add();
    Q_INVOKABLE void edit();
    // Asks, then deletes the selected script's record, row and file.
    Q_INVOKABLE void deleteSelected();

    // The editor for the script of the id, or for a new script (none).
    QCoro::Task<> openScriptEditor(std::optional<qint64> id);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void scriptsChanged();
    void selectionChanged();
    void textsChanged();
    void overlayStackChanged();
    void editorChanged();

private:
    QList<Script> scripts() const;
    void setSelected(std::optional<qint64> id);
    QCoro::Task<QQuickItem*> createEditor(const std::optional<Script>& script, const QString& text);
    void setEditor(QQuickItem* editor);
    QCoro::Task<> deleteFlow(qint64 id);

    AppController* m_controller = nullptr;
    QString m_scriptsDir;
    QString m_selectionKey;
    std::optional<qint64> m_selectedId;
    QPointer<OverlayStack> m_stack;
    QPointer<QQuickItem> m_editor;
    l10n::Localizer m_localizer;
    Subscription m_scriptsSubscription;
    Subscription m_selectionSubscription;
};

} // namespace vantorel
