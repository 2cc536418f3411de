/*
 * Takes rule lines such as "DOMAIN,a.com,DIRECT" apart into fields, puts them back together, and
 * maps both ways to the fields of the rule dialog. parseRule and formatRule work as a pair:
 * formatRule parses its own text again and gives nothing when the result differs from the rule it
 * was handed. initRuleEditor goes from a stored text to the dialog's fields and toParsedRule goes
 * back; both keep a rule set's provider and a sub-rule's name in the shared payload and target
 * fields.
 */
#include "core/Rules.h"

#include <QStringList>

namespace vantorel {

namespace {

const QString kSrc = QStringLiteral("src");
const QString kNoResolve = QStringLiteral("no-resolve");

RuleParse invalid(QString error)
{
    RuleParse parse;
    parse.status = RuleParse::Status::Invalid;
    parse.error = std::move(error);
    return parse;
}

// What formatRule writes of a rule, so that a rule is compared with what its
// text reads back as.
ParsedRule writtenPart(ParsedRule rule)
{
    // parseRule strips trailing options whatever the type, but formatRule writes them for these
    // types only. A DOMAIN rule with src set must therefore compare as if it were unset, or it
    // could not be formatted.
    if (!takesIpRuleOptions(rule.ruleAction)) {
        rule.noResolve = false;
        rule.src = false;
    }
    // For "MATCH,DIRECT" parseRule stores an empty payload, not an unset one, so the content is
    // made empty here; a reset would make the comparison in formatRule fail.
    if (rule.ruleAction == RuleAction::MATCH)
        rule.content = QString();
    if (rule.ruleAction == RuleAction::RULE_SET)
        rule.content.reset();
    else
        rule.ruleProvider.reset();
    if (rule.ruleAction == RuleAction::SUB_RULE)
        rule.ruleTarget.reset();
    else
        rule.subRule.reset();
    return rule;
}

} // namespace

QString ruleActionText(RuleAction action)
{
    return enumValueName(action).replace(u'_', u'-');
}

std::optional<RuleAction> ruleActionFromText(QStringView text)
{
    // Enumeration names have underscores where rule lines have hyphens. Without this check
    // "IP_CIDR" would pass for "IP-CIDR"; refused here, it is read as DOMAIN by parseRule.
    if (text.contains(u'_'))
        return std::nullopt;
    return enumFromName<RuleAction>(text.toString().replace(u'-', u'_'));
}

bool takesIpRuleOptions(RuleAction action)
{
    switch (action) {
    case RuleAction::IP_CIDR:
    case RuleAction::IP_CIDR6:
    case RuleAction::IP_SUFFIX:
    case RuleAction::IP_ASN:
    case RuleAction::GEOIP:
    case RuleAction::SRC_IP_ASN:
    case RuleAction::RULE_SET:
        return true;
    default:
        return false;
    }
}

RuleParse parseRule(const QString& text)
{
    const QStringList parts = text.split(u',');
    // The number of parts without trailing options: "GEOIP,CN,DIRECT,no-resolve" splits into 4 and
    // leaves 3, the last being the target. The loop stops at 1, so the type is kept and
    // parts[count - 1] stays in range.
    qsizetype count = parts.size();
    bool src = false;
    bool noResolve = false;
    // Options follow the target; an option word in the target's place leaves
    // the rule without one.
    while (count > 1 && (parts[count - 1] == kSrc || parts[count - 1] == kNoResolve)) {
        (parts[count - 1] == kSrc ? src : noResolve) = true;
        --count;
    }
    // An empty text still splits into one empty part; caught here, it gets its own message instead
    // of the stray-comma one below.
    if (text.trimmed().isEmpty())
        return invalid(QStringLiteral("The rule is empty"));
    for (qsizetype i = 0; i < count; ++i) {
        if (parts[i].trimmed().isEmpty())
            return invalid(QStringLiteral("The rule has an empty part (a stray comma?): %1").arg(text));
    }
    if (count < 2)
        return invalid(QStringLiteral("The rule has no target: %1").arg(text));

    const RuleAction action = ruleActionFromText(parts[0]).value_or(RuleAction::DOMAIN);
    // MATCH needs only a type and a target; the other types need a payload between them, so
    // "DOMAIN,DIRECT" is refused.
    const qsizetype wanted = action == RuleAction::MATCH ? 2 : 3;
    if (count < wanted)
        return invalid(QStringLiteral("The rule has no payload or no target: %1").arg(text));

    ParsedRule rule;
    rule.ruleAction = action;
    rule.src = src;
    rule.noResolve = noResolve;
    const QString last = parts[count - 1];
    // Joined again, so payloads with commas of their own (AND, OR, NOT) come back whole.
    const QString middle = parts.mid(1, count - 2).join(u',');
    if (action == RuleAction::SUB_RULE)
        rule.subRule = last;
    else
        rule.ruleTarget = last;
    if (action == RuleAction::RULE_SET)
        rule.ruleProvider = middle;
    else
        rule.content = middle;

    RuleParse parse;
    parse.status = RuleParse::Status::Parsed;
    parse.rule = std::move(rule);
    return parse;
}

std::optional<QString> formatRule(const ParsedRule& rule)
{
    QStringList parts{ruleActionText(rule.ruleAction)};
    if (rule.ruleAction != RuleAction::MATCH) {
        const auto& payload = rule.ruleAction == RuleAction::RULE_SET ? rule.ruleProvider : rule.content;
        if (!payload)
            return std::nullopt;
        parts.append(*payload);
    }
    const auto& target = rule.ruleAction == RuleAction::SUB_RULE ? rule.subRule : rule.ruleTarget;
    if (!target)
        return std::nullopt;
    parts.append(*target);
    if (takesIpRuleOptions(rule.ruleAction)) {
        if (rule.src)
            parts.append(kSrc);
        if (rule.noResolve)
            parts.append(kNoResolve);
    }
    QString text = parts.join(u',');
    // A text that reads back as another rule would move parts into other fields.
    const RuleParse back = parseRule(text);
    // With the target "a,b" the text "DOMAIN,x,a,b" reads back as payload "x,a" and target "b", so
    // nothing is returned. A target "src" would be stripped as an option and leave too few parts.
    if (!back.isParsed() || back.rule != writtenPart(rule))
        return std::nullopt;
    return text;
}

QList<RuleTarget> RuleEditorState::targetChoices()
{
    return {RuleTarget::DIRECT, RuleTarget::REJECT, RuleTarget::MATCH};
}

QList<RuleAction> RuleEditorState::offeredActions()
{
    QList<RuleAction> actions;
    for (size_t i = 0; i < EnumInfo<RuleAction>::names.size(); ++i) {
        // The cast relies on the enumeration's values running from 0 in the order of the names.
        const auto action = RuleAction(i);
        if (action != RuleAction::MATCH && action != RuleAction::RULE_SET && action != RuleAction::SUB_RULE)
            actions.append(action);
    }
    return actions;
}

ParsedRule RuleEditorState::toParsedRule() const
{
    // The dialog has one payload and one target field; a rule set's provider
    // and a sub-rule's name live in them.
    ParsedRule rule;
    rule.ruleAction = ruleAction;
    rule.noResolve = noResolve;
    rule.src = src;
    if (ruleAction == RuleAction::RULE_SET)
        rule.ruleProvider = content;
    else
        rule.content = content;
    if (ruleAction == RuleAction::SUB_RULE)
        rule.subRule = ruleTarget;
    else
        rule.ruleTarget = ruleTarget;
    return rule;
}

RuleEditorState initRuleEditor(const std::optional<Rule>& rule)
{
    RuleEditorState state;
    state.ruleTarget = QStringLiteral("DIRECT");
    if (!rule)
        return state;
    const RuleParse parse = parseRule(rule->value);
    if (!parse.isParsed()) {
        state.error = parse.error;
        return state;
    }
    const ParsedRule& parsed = parse.rule;
    state.ruleAction = parsed.ruleAction;
    state.content = parsed.ruleAction == RuleAction::RULE_SET ? parsed.ruleProvider.value_or(QString())
                                                              : parsed.content.value_or(QString());
    state.ruleTarget = parsed.ruleAction == RuleAction::SUB_RULE ? parsed.subRule.value_or(QString())
                                                                 : parsed.ruleTarget.value_or(QString());
    state.noResolve = parsed.noResolve;
    state.src = parsed.src;
    return state;
}

} // namespace vantorel
