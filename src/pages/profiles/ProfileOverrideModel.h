#pragma once

// The override page of one profile: the override mode, and in standard mode
// the profile's added rules (select, delete, edit, reorder) and the link to
// the global rules it switches off; in script mode the choice of a script.

#include "components/OverlayStack.h"
#include "model/profile/Rule.h"
#include "model/profile/Script.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include "l10n/Localizer.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace vantorel {

class ProviderContainer;

// Not final: QML derives from element types.
class ProfileOverrideModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(ProfileOverrideModel)
    Q_PROPERTY(QString profileKey READ profileKey WRITE setProfileKey NOTIFY profileChanged)
    // 0 standard, 1 script.
    Q_PROPERTY(int overwriteType READ overwriteType NOTIFY profileChanged)
    Q_PROPERTY(QString modeDescription READ modeDescription NOTIFY profileChanged)
    Q_PROPERTY(QStringList scriptLabels READ scriptLabels NOTIFY scriptsChanged)
    // The row of the chosen script, -1 for none.
    Q_PROPERTY(int chosenScript READ chosenScript NOTIFY scriptsChanged)
    Q_PROPERTY(QStringList rules READ rules NOTIFY rulesChanged)
    // Per row of rules: whether it is selected.
    Q_PROPERTY(QVariantList selected READ selected NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)

public:
    explicit ProfileOverrideModel(QObject* parent = nullptr);
    ~ProfileOverrideModel() override;

    void attach(const ProfilesPageServices& services, qint64 profileId);
    void setOverlayStack(OverlayStack* stack);

    QString profileKey() const;
    void setProfileKey(const QString& key);
    std::optional<qint64> profileId() const { return m_profileId; }
    int overwriteType() const;
    QString modeDescription() const;
    QStringList scriptLabels() const;
    int chosenScript() const;
    QStringList rules() const;
    QVariantList selected() const;
    bool hasSelection() const;
    QString selectionKey() const { return m_selectionKey; }

    Q_INVOKABLE void setType(int type);
    // A second tap on the chosen script clears the choice.
    Q_INVOKABLE void selectScript(int row);
    Q_INVOKABLE void toggleSelection(int row);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deleteSelected();
    // The rule dialog on the row's rule, or on a new rule with -1.
    Q_INVOKABLE void editRule(int row);
    // A drag from one row to the row it was dropped on (its index after the move).
    Q_INVOKABLE void moveRule(int from, int to);
    // Back: clears the selection when there is one; true when the page is to be left.
    Q_INVOKABLE bool back();
    Q_INVOKABLE void preview();
    // Full pages: the scripts page, the global rules page.
    Q_INVOKABLE void openPage(QQmlComponent* page);

    QCoro::Task<> editProfileAddedRule(std::optional<Rule> rule);
    QCoro::Task<> deleteSelectedProfileRules();
    QCoro::Task<> reorderProfileAddedRule(int from, int to);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void profileChanged();
    void scriptsChanged();
    void rulesChanged();
    void selectionChanged();

private:
    l10n::Localizer m_localizer;
    ProviderContainer* container() const;
    QList<Rule> ruleList() const;
    QList<Script> scripts() const;
    void setSelection(const OrderedSet<qint64>& ids);
    void scheduleApply() const;

    ProfilesPageServices m_services;
    std::optional<qint64> m_profileId;
    QString m_key;
    QString m_selectionKey;
    QPointer<OverlayStack> m_stack;
    std::vector<Subscription> m_subscriptions;
};

// The global rules with a switch for one profile.
// Not final: QML derives from element types.
class ProfileDisabledRulesModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(ProfileDisabledRulesModel)
    Q_PROPERTY(QString profileKey READ profileKey WRITE setProfileKey NOTIFY profileChanged)
    Q_PROPERTY(QStringList rules READ rules NOTIFY rulesChanged)
    // Per row: on while the rule applies to the profile.
    Q_PROPERTY(QVariantList enabled READ enabled NOTIFY rulesChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY rulesChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY languageChanged)

public:
    explicit ProfileDisabledRulesModel(QObject* parent = nullptr);

    void attach(const ProfilesPageServices& services, qint64 profileId);
    QString profileKey() const { return m_key; }
    void setProfileKey(const QString& key);
    QStringList rules() const;
    QVariantList enabled() const;
    bool empty() const { return rules().isEmpty(); }
    QString emptyText() const;

    Q_INVOKABLE void setEnabled(int row, bool on);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void languageChanged();
    void profileChanged();
    void rulesChanged();

private:
    l10n::Localizer m_localizer;
    ProviderContainer* m_container = nullptr;
    std::function<void()> m_scheduleApply;
    std::optional<qint64> m_profileId;
    QString m_key;
    std::vector<Subscription> m_subscriptions;
};

} // namespace vantorel
