/*
 * Shows the global rules from the shared state and keeps which of them are selected in a second
 * provider, addressed by this page's own key. The model stores neither list: its getters read the
 * container each time, and subscribe turns provider changes into signals. Rows are translated to
 * rule ids at the edge, so a selection follows its rules when they move. Deleting, editing and
 * moving run as detached coroutines that write to the container first and then ask for the profile
 * to be applied again.
 */
#include "pages/settings/GlobalAddedRulesModel.h"

#include "common/Detached.h"
#include "common/Identifiers.h"
#include "components/Dialogs.h"
#include "components/GuardedTask.h"
#include "l10n/AppLocalizations.h"
#include "pages/settings/SettingsPageServices.h"
#include "components/RuleEditDialogModel.h"
#include "store/ProviderContainer.h"
#include "store/RuleMoves.h"
#include "store/state/Announce.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

// The generated key gives each instance its own entry in the selection provider, so two open pages
// do not share marks.
GlobalAddedRulesModel::GlobalAddedRulesModel(QObject* parent)
    : SettingsPageModel(parent)
    , m_selectionKey(generateUniqueId())
{
}

GlobalAddedRulesModel::~GlobalAddedRulesModel() = default;

void GlobalAddedRulesModel::subscribe(ProviderContainer& c)
{
    // A rule change announces the selection too: the marks are listed per row, so adding, removing
    // or moving a rule shifts them even when the selected ids stay the same.
    keep(announce(c.globalRulesProvider, this, &GlobalAddedRulesModel::rulesChanged,
        &GlobalAddedRulesModel::selectionChanged));
    keep(announce(c.selectedItemsProvider(m_selectionKey), this, &GlobalAddedRulesModel::selectionChanged));
    Q_EMIT rulesChanged();
    Q_EMIT selectionChanged();
}

void GlobalAddedRulesModel::setOverlayStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT overlayStackChanged();
}

QList<Rule> GlobalAddedRulesModel::ruleList() const
{
    // Without a container, or before the rules have loaded, the list is empty, so callers need no
    // check of their own.
    return container() ? container()->globalRulesProvider.value().valueOr({}) : QList<Rule>();
}

QStringList GlobalAddedRulesModel::rules() const
{
    QStringList values;
    for (const Rule& rule : ruleList())
        values.append(rule.value);
    return values;
}

OrderedSet<qint64> GlobalAddedRulesModel::selection() const
{
    return container() ? container()->selectedItemsProvider(m_selectionKey).value() : OrderedSet<qint64>();
}

void GlobalAddedRulesModel::setSelection(const OrderedSet<qint64>& ids)
{
    if (container())
        container()->selectedItemsProvider(m_selectionKey).set(ids);
}

QVariantList GlobalAddedRulesModel::selected() const
{
    // The marks run parallel to rules(). With rule ids 7, 8, 9 and only 8 selected, the result is
    // false, true, false.
    const OrderedSet<qint64> ids = selection();
    QVariantList marks;
    for (const Rule& rule : ruleList())
        marks.append(ids.contains(rule.id));
    return marks;
}

bool GlobalAddedRulesModel::hasSelection() const
{
    return !selection().isEmpty();
}

QString GlobalAddedRulesModel::emptyText() const
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    return texts.nullTip(texts.rule());
}

void GlobalAddedRulesModel::toggleSelection(int row)
{
    const QList<Rule> list = ruleList();
    if (row < 0 || row >= list.size())
        return;
    OrderedSet<qint64> ids = selection();
    // A failed removal means the id was not selected, so it is added instead.
    if (!ids.remove(list.at(row).id))
        ids.insert(list.at(row).id);
    setSelection(ids);
}

void GlobalAddedRulesModel::selectAll()
{
    OrderedSet<qint64> every;
    for (const Rule& rule : ruleList())
        every.insert(rule.id);
    // Calling this while every rule is selected clears the selection.
    setSelection(selection() == every ? OrderedSet<qint64>() : every);
}

void GlobalAddedRulesModel::deleteSelected()
{
    if (hasSelection())
        runDetached(deleteSelectedGlobalRules(), u"delete global rules"_s);
}

QCoro::Task<> GlobalAddedRulesModel::deleteSelectedGlobalRules()
{
    QPointer<GlobalAddedRulesModel> self(this);
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    const QString message = texts.deleteMultipTip(texts.rule());
    const QString title = texts.tip();
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(message, title, true, m_stack);
    const std::optional<bool> answer = co_await asking;
    // Only an explicit yes goes on; a closed dialog gives an empty optional. The self check must
    // come first because container() reads the model, which may be gone after the wait.
    if (!self || answer != std::optional<bool>(true) || !container())
        co_return;
    // The ids are read after the answer, so what is deleted is the selection at that moment. They
    // are a copy, which the clearing below does not touch.
    const OrderedSet<qint64> ids = selection();
    container()->deleteGlobalRules(QList<qint64>(ids.begin(), ids.end()));
    setSelection({});
    scheduleApply();
}

void GlobalAddedRulesModel::editRule(int row)
{
    const QList<Rule> list = ruleList();
    std::optional<Rule> rule;
    // A row outside the list leaves the rule empty, and the dialog then opens for a new one.
    if (row >= 0 && row < list.size())
        rule = list.at(row);
    runDetached(editGlobalRule(rule), u"edit global rule"_s);
}

QCoro::Task<> GlobalAddedRulesModel::editGlobalRule(std::optional<Rule> rule)
{
    QPointer<GlobalAddedRulesModel> self(this);
    QCoro::Task<std::optional<Rule>> editing = showRuleEditDialog(std::move(rule), m_stack);
    const std::optional<Rule> edited = co_await editing;
    if (!self || !edited || !container())
        co_return;
    // The rule is stored before the apply is scheduled, so that the new setup can include it.
    container()->putGlobalRule(*edited);
    scheduleApply();
}

void GlobalAddedRulesModel::moveRule(int from, int to)
{
    runDetached(reorderGlobalRule(from, to), u"move global rule"_s);
}

QCoro::Task<> GlobalAddedRulesModel::reorderGlobalRule(int from, int to)
{
    ProviderContainer* c = container();
    if (!c || from == to)
        co_return;
    // The drop position as the list counts it: one further for a move down.
    const qsizetype drop = to > from ? to + 1 : to;
    GuardedTaskOptions options;
    options.stack = m_stack;
    QPointer<GlobalAddedRulesModel> self(this);
    QCoro::Task<bool> moving
        = runSafely([c, from, drop] { return vantorel::moveRule(*c, std::nullopt, from, drop); }, options);
    const bool moved = co_await moving;
    // A move that did not succeed leaves the core's setup alone, so nothing is applied.
    if (self && moved)
        scheduleApply();
}

void GlobalAddedRulesModel::scheduleApply() const
{
    // The global rules are part of every profile's setup: the core gets them.
    if (const SettingsPageServices* services = settingsPageServices(this); services && services->scheduleApplyProfile)
        services->scheduleApplyProfile();
}

bool GlobalAddedRulesModel::back()
{
    // Leaving takes two steps while rules are selected: the first call clears them and returns
    // false, the next returns true.
    if (!hasSelection())
        return true;
    setSelection({});
    return false;
}

} // namespace vantorel
