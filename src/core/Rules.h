#pragma once

// The records first: common/Hashing.h must be seen before the enumerations'
// own qHash overloads, or its enumeration branch finds only those.
#include "model/profile/ParsedRule.h"
#include "model/profile/Rule.h"

#include "model/Enums.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantorel {

// The outcome of taking a rule text apart.
struct RuleParse final {
    enum class Status { Parsed, Invalid };

    Status status = Status::Invalid;
    ParsedRule rule; // when Parsed
    QString error; // when Invalid: what is wrong with the text

    bool isParsed() const { return status == Status::Parsed; }
};

// The text of a rule type in rule lines ("DOMAIN-SUFFIX").
QString ruleActionText(RuleAction action);
std::optional<RuleAction> ruleActionFromText(QStringView text);

// Whether the options "src" and "no-resolve" apply to the type.
bool takesIpRuleOptions(RuleAction action);

// Splits "TYPE,payload,target[,src][,no-resolve]". Options count only after
// the target; a type that is not known reads as DOMAIN; the parts between the
// type and the target are the payload, commas and all. An empty or a missing
// part makes the text Invalid.
RuleParse parseRule(const QString& text);

// The rule's text, options only where the type takes them. Nothing when the
// rule lacks its payload or target, or when a part would not read back as the
// same rule (an empty part, a comma inside a single-part payload).
std::optional<QString> formatRule(const ParsedRule& rule);

// The add/edit rule dialog's fields.
struct RuleEditorState final {
    RuleAction ruleAction = RuleAction::DOMAIN;
    QString content;
    QString ruleTarget;
    bool noResolve = false;
    bool src = false;
    // Set when an edited rule's text could not be taken apart; the fields are then those of a new rule.
    QString error;

    // The fixed targets offered before the profile's groups.
    static QList<RuleTarget> targetChoices();
    // Every type but MATCH, RULE-SET and SUB-RULE, in their order.
    static QList<RuleAction> offeredActions();

    // The rule of the fields, for formatRule.
    ParsedRule toParsedRule() const;

    friend bool operator==(const RuleEditorState&, const RuleEditorState&) = default;
};

// The fields for a new rule (none) or for editing one.
RuleEditorState initRuleEditor(const std::optional<Rule>& rule);

} // namespace vantorel
