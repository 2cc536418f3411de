#pragma once

// The add and edit rule dialog: a rule type, a payload, a target and, for the
// types that take them, the "src" and "no-resolve" options, written as one
// rule line on Confirm. The fields are checked only on Confirm; a failing
// field keeps its message under it until the next Confirm.

#include "components/DialogModel.h"
#include "components/OverlayStack.h"
#include "core/Rules.h"
#include "model/profile/Rule.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace vantorel {



// Not final: QML derives from element types.
class RuleEditDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showRuleEditDialog")
    Q_DISABLE_COPY_MOVE(RuleEditDialogModel)
    // The base's texts again: this module's type information does not see
    // the properties of a base registered in the components module.
    Q_PROPERTY(QString heading READ title CONSTANT)
    Q_PROPERTY(QString typeText READ typeText NOTIFY changed)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY changed)
    Q_PROPERTY(QString target READ target WRITE setTarget NOTIFY changed)
    Q_PROPERTY(bool noResolve READ noResolve NOTIFY changed)
    Q_PROPERTY(bool src READ src NOTIFY changed)
    // The payload field is left out for a type without one (MATCH).
    Q_PROPERTY(bool takesContent READ takesContent NOTIFY changed)
    Q_PROPERTY(bool takesIpOptions READ takesIpOptions NOTIFY changed)
    Q_PROPERTY(QString contentError READ contentError NOTIFY changed)
    Q_PROPERTY(QString targetError READ targetError NOTIFY changed)
    Q_PROPERTY(QStringList targetChoices READ targetChoices CONSTANT)

public:
    // A new rule (none) or the rule to edit.
    explicit RuleEditDialogModel(const std::optional<Rule>& rule, QObject* parent = nullptr);

    QString typeText() const;
    QString content() const { return m_state.content; }
    void setContent(const QString& content);
    QString target() const { return m_state.ruleTarget; }
    void setTarget(const QString& target);
    bool noResolve() const { return m_state.noResolve; }
    bool src() const { return m_state.src; }
    bool takesContent() const;
    bool takesIpOptions() const;
    QString contentError() const { return m_contentError; }
    QString targetError() const { return m_targetError; }
    static QStringList targetChoices();
    QUrl view() const override;

    RuleAction ruleAction() const { return m_state.ruleAction; }
    void setRuleAction(RuleAction action);
    // Where the type picker opens; the app-wide stack when none.
    void setStack(OverlayStack* stack);

    // The type button: the picker of the offered types; a choice sets the type.
    Q_INVOKABLE void chooseType();
    Q_INVOKABLE void toggleSrc();
    Q_INVOKABLE void toggleNoResolve();
    // Checks the fields; when they pass, closes with the rule.
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> pickType();

    std::optional<Rule> m_rule;
    RuleEditorState m_state;
    QString m_contentError;
    QString m_targetError;
    QPointer<OverlayStack> m_stack;
};

// Opens the dialog on the stack (the app-wide one when none): the new or
// changed rule, or none when it is dismissed.
QCoro::Task<std::optional<Rule>> showRuleEditDialog(std::optional<Rule> rule, OverlayStack* stack = nullptr);

} // namespace vantorel

Q_DECLARE_METATYPE(vantorel::Rule)
