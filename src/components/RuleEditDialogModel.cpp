/*
 * Collects the fields of one rule in an editor state and, on confirm, turns them into a single
 * comma-separated line stored in a Rule. Setters and toggles write to m_state and emit changed,
 * the signal shared by the editable properties, so QML rereads them together. showRuleEditDialog
 * creates the model, gives it a stack and awaits the result that confirm passes to finish.
 */
#include "components/RuleEditDialogModel.h"

#include "common/SnowflakeGenerator.h"
#include "components/Dialogs.h"
#include "components/OptionsDialogModel.h"
#include "components/OverlayStack.h"
#include "l10n/AppLocalizations.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// The types whose payload is itself a list and keeps its commas.
bool payloadTakesCommas(RuleAction action)
{
    return action == RuleAction::AND || action == RuleAction::OR || action == RuleAction::NOT
        || action == RuleAction::SUB_RULE;
}

} // namespace

RuleEditDialogModel::RuleEditDialogModel(const std::optional<Rule>& rule, QObject* parent)
    : DialogModel(parent)
    , m_rule(rule)
    , m_state(initRuleEditor(rule))
{
    setTitle(rule ? texts().editRule() : texts().addRule());
    // A stored text that does not read as a rule: say so where the payload goes.
    m_contentError = m_state.error;
}

QString RuleEditDialogModel::typeText() const
{
    return ruleActionText(m_state.ruleAction);
}

void RuleEditDialogModel::setContent(const QString& content)
{
    // Equal text emits nothing, so a field bound in both directions does not echo its own write.
    if (m_state.content == content)
        return;
    m_state.content = content;
    Q_EMIT changed();
}

void RuleEditDialogModel::setTarget(const QString& target)
{
    if (m_state.ruleTarget == target)
        return;
    m_state.ruleTarget = target;
    Q_EMIT changed();
}

bool RuleEditDialogModel::takesContent() const
{
    return m_state.ruleAction != RuleAction::MATCH;
}

bool RuleEditDialogModel::takesIpOptions() const
{
    return takesIpRuleOptions(m_state.ruleAction);
}

QStringList RuleEditDialogModel::targetChoices()
{
    QStringList choices;
    for (RuleTarget target : RuleEditorState::targetChoices())
        choices.append(enumValueName(target));
    return choices;
}

QUrl RuleEditDialogModel::view() const
{
    return QUrl(u"qrc:/qt/qml/Vantorel/Components/RuleEditDialog.qml"_s);
}

void RuleEditDialogModel::setRuleAction(RuleAction action)
{
    if (m_state.ruleAction == action)
        return;
    // The options keep their values across types.
    m_state.ruleAction = action;
    Q_EMIT changed();
}

void RuleEditDialogModel::setStack(OverlayStack* stack)
{
    m_stack = stack;
}

void RuleEditDialogModel::chooseType()
{
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle, so
    // the picker outlasts this call.
    pickType();
}

QCoro::Task<> RuleEditDialogModel::pickType()
{
    // The model can be destroyed while the picker is open, so after the co_await its members are
    // reached only through this guard.
    QPointer<RuleEditDialogModel> self(this);
    auto* picker = new OptionsDialogModel;
    picker->setTitle(texts().ruleName());
    QVariantList options;
    QStringList labels;
    for (RuleAction action : RuleEditorState::offeredActions()) {
        // Options and labels must stay index-aligned; the enum travels as an int and is cast back
        // from the chosen value.
        options.append(int(action));
        labels.append(ruleActionText(action));
    }
    picker->setOptions(options);
    picker->setLabels(labels);
    picker->setValue(int(m_state.ruleAction));
    QCoro::Task<QVariant> asking = showAppDialog(picker, true, m_stack);
    const QVariant chosen = co_await asking;
    if (self && chosen.isValid())
        self->setRuleAction(RuleAction(chosen.toInt()));
}

void RuleEditDialogModel::toggleSrc()
{
    m_state.src = !m_state.src;
    Q_EMIT changed();
}

void RuleEditDialogModel::toggleNoResolve()
{
    m_state.noResolve = !m_state.noResolve;
    Q_EMIT changed();
}

void RuleEditDialogModel::confirm()
{
    const RuleAction action = m_state.ruleAction;
    m_contentError.clear();
    m_targetError.clear();
    // A comma in a one-part field would split the line into other fields.
    if (takesContent()) {
        // The line is joined as type,payload,target, so payload "a,b" with target "T" would give
        // four parts instead of three. List types such as AND are exempt.
        if (m_state.content.isEmpty())
            m_contentError = texts().emptyTip(texts().content());
        else if (!payloadTakesCommas(action) && m_state.content.contains(u','))
            m_contentError = texts().commaTip(texts().content());
    }
    if (m_state.ruleTarget.isEmpty())
        m_targetError = texts().emptyTip(texts().ruleTarget());
    else if (m_state.ruleTarget.contains(u','))
        m_targetError = texts().commaTip(texts().ruleTarget());

    std::optional<QString> line;
    if (m_contentError.isEmpty() && m_targetError.isEmpty()) {
        // Works on a copy, so a payload typed before switching to MATCH is left out of the line
        // but is still there when the type is switched back.
        RuleEditorState state = m_state;
        if (!takesContent())
            state.content.clear();
        line = formatRule(state.toParsedRule());
        // What is left: a list payload that does not read back as written.
        if (!line) {
            // formatRule gives no reason, so the same fields are joined by hand and parsed to get
            // the parser's message; the comma tip stands in when parsing reports none.
            const RuleParse back = parseRule(ruleActionText(action) % u',' % state.content % u',' % state.ruleTarget);
            m_contentError = back.error.isEmpty() ? texts().commaTip(texts().content()) : back.error;
        }
    }
    // Emitted before the early return, since a failed check has to show its messages just as a
    // passed one has to remove the old ones.
    Q_EMIT changed();
    if (!line)
        return;

    Rule result;
    // An edited rule is copied whole and only its value replaced, so its id stays; a new one gets
    // a fresh id.
    if (m_rule) {
        result = *m_rule;
    } else {
        result.id = nextSnowflakeId();
    }
    result.value = *line;
    finish(QVariant::fromValue(result));
}

QCoro::Task<std::optional<Rule>> showRuleEditDialog(std::optional<Rule> rule, OverlayStack* stack)
{
    auto* dialog = new RuleEditDialogModel(rule);
    dialog->setStack(stack);
    QCoro::Task<QVariant> showing = showAppDialog(dialog, true, stack);
    const QVariant result = co_await showing;
    // A result that holds no Rule, such as an invalid QVariant, becomes nullopt.
    if (!result.canConvert<Rule>())
        co_return std::nullopt;
    co_return result.value<Rule>();
}

} // namespace vantorel
