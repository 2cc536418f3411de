#pragma once

// The global added rules: the list in its stored order with this page's own
// selection, adding and editing through the rule dialog, the drag that gives
// the moved rule (and the keyless rules above it) order keys in one write,
// and the delete after one question. Back clears a selection first.

#include "common/OrderedSet.h"
#include "components/OverlayStack.h"
#include "model/profile/Rule.h"
#include "pages/settings/SettingsPageModel.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

namespace vantorel {

// Not final: QML derives from element types.
class GlobalAddedRulesModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(GlobalAddedRulesModel)
    // The rule lines in the list's order (empty while loading).
    Q_PROPERTY(QStringList rules READ rules NOTIFY rulesChanged)
    // Per row: whether it is selected.
    Q_PROPERTY(QVariantList selected READ selected NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // "No Rule yet", in the current language.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY languageChanged)
    // Where the dialogs open; the app-wide stack when none.
    Q_PROPERTY(vantorel::OverlayStack* overlayStack READ overlayStack WRITE setOverlayStack NOTIFY overlayStackChanged)

public:
    explicit GlobalAddedRulesModel(QObject* parent = nullptr);
    ~GlobalAddedRulesModel() override;

    QStringList rules() const;
    QVariantList selected() const;
    bool hasSelection() const;
    QString emptyText() const;
    OverlayStack* overlayStack() const { return m_stack; }
    void setOverlayStack(OverlayStack* stack);
    QString selectionKey() const { return m_selectionKey; }

    Q_INVOKABLE void toggleSelection(int row);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deleteSelected();
    // A row, or -1 to add a rule.
    Q_INVOKABLE void editRule(int row);
    // The row dragged from `from` was let go over row `to`.
    Q_INVOKABLE void moveRule(int from, int to);
    // Clears the selection when there is one; true when the page is to be left.
    Q_INVOKABLE bool back();

    QCoro::Task<> editGlobalRule(std::optional<Rule> rule);
    QCoro::Task<> deleteSelectedGlobalRules();
    QCoro::Task<> reorderGlobalRule(int from, int to);

Q_SIGNALS:
    void rulesChanged();
    void selectionChanged();
    void overlayStackChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    QList<Rule> ruleList() const;
    OrderedSet<qint64> selection() const;
    void setSelection(const OrderedSet<qint64>& ids);
    void scheduleApply() const;

    QString m_selectionKey;
    QPointer<OverlayStack> m_stack;
};

} // namespace vantorel
