/*
 * Backs two QML pages about one profile: its override settings and the global rules it switches
 * off. The getters read the store at each call, and the subscriptions made in attach only turn
 * store changes into notify signals. QML sets the key first, then componentComplete parses it and
 * calls attach if the controller is attached. A change to the profile goes to the store, then asks
 * for the setup to be applied, and comes back to the page through the subscriptions. Edits that
 * wait for a dialog run as detached coroutines and check afterwards that the model still exists.
 */
#include "pages/profiles/ProfileOverrideModel.h"

#include "common/Detached.h"
#include "common/Identifiers.h"
#include "components/Dialogs.h"
#include "components/GuardedTask.h"
#include "components/OverlayStack.h"
#include "components/Sheets.h"
#include "l10n/AppLocalizations.h"
#include "pages/profiles/ProfileRoads.h"
#include "components/RuleEditDialogModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/RuleMoves.h"
#include "store/state/Announce.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// The whole key has to be a number: "42" gives 42, while an empty key or "4x" gives none.
std::optional<qint64> idOfKey(const QString& key)
{
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

bool attachedController(const ProfilesPageServices& services)
{
    return services.controller && services.controller->isAttached();
}

} // namespace

// The selection lives in the store under a key drawn once here, so it belongs to this model and
// not to the profile.
ProfileOverrideModel::ProfileOverrideModel(QObject* parent)
    : QObject(parent)
    , m_selectionKey(generateUniqueId())
{
    // The mode description is translated text and is announced by profileChanged, so a language
    // change has to raise that signal.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ProfileOverrideModel::profileChanged);
}

ProfileOverrideModel::~ProfileOverrideModel() = default;

void ProfileOverrideModel::componentComplete()
{
    // QML has set the initial properties by now, so the key is known. A model already attached
    // from C++ has its id and is left alone.
    const ProfilesPageServices* services = profilesPageServices(this);
    if (!m_profileId && services && attachedController(*services)) {
        if (const std::optional<qint64> id = idOfKey(m_key))
            attach(*services, *id);
    }
}

// The services are stored first because container() reads them. Clearing the subscriptions before
// making new ones keeps a second attach from announcing each change twice.
void ProfileOverrideModel::attach(const ProfilesPageServices& services, qint64 profileId)
{
    m_services = services;
    m_profileId = profileId;
    m_key = QString::number(profileId);
    m_subscriptions.clear();
    ProviderContainer* c = container();
    if (!c)
        return;
    // The chosen row depends on the profile's script id as well as on the script list, so a
    // profile change announces the scripts too.
    m_subscriptions.push_back(announce(c->profileProvider(profileId), this, &ProfileOverrideModel::profileChanged,
        &ProfileOverrideModel::scriptsChanged));
    m_subscriptions.push_back(announce(c->scriptsProvider, this, &ProfileOverrideModel::scriptsChanged));
    // The selection marks are listed per rule row: when rules are added, removed or moved, the
    // marks have to be read again even if the selected ids stayed the same.
    m_subscriptions.push_back(announce(c->profileAddedRulesProvider(profileId), this,
        &ProfileOverrideModel::rulesChanged, &ProfileOverrideModel::selectionChanged));
    m_subscriptions.push_back(
        announce(c->selectedItemsProvider(m_selectionKey), this, &ProfileOverrideModel::selectionChanged));
    // Bindings may have read the empty defaults before the container was there; these signals make
    // them read again.
    Q_EMIT profileChanged();
    Q_EMIT scriptsChanged();
    Q_EMIT rulesChanged();
    Q_EMIT selectionChanged();
}

// Looked up at each use instead of being kept, so the result follows the controller's state. It is
// null while no controller is attached, and callers have to check for that.
ProviderContainer* ProfileOverrideModel::container() const
{
    return attachedController(m_services) ? &m_services.controller->container() : nullptr;
}

void ProfileOverrideModel::setOverlayStack(OverlayStack* stack)
{
    m_stack = stack;
}

QString ProfileOverrideModel::profileKey() const
{
    return m_key;
}

// Stores only the key; the subscriptions belong to the id given to attach. An unchanged key raises
// no signal.
void ProfileOverrideModel::setProfileKey(const QString& key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT profileChanged();
}

int ProfileOverrideModel::overwriteType() const
{
    // From the profile itself: this model hears the profile's changes, and a
    // selector derived from it may not have caught up when it does.
    ProviderContainer* c = container();
    const std::optional<Profile> profile = c && m_profileId ? c->profileProvider(m_profileId).value() : std::nullopt;
    // A missing container or profile reads as standard mode.
    return int(profile ? profile->overwriteType : OverwriteType::standard);
}

QString ProfileOverrideModel::modeDescription() const
{
    return overwriteType() == int(OverwriteType::script) ? texts().scriptModeDesc() : texts().standardModeDesc();
}

QList<Script> ProfileOverrideModel::scripts() const
{
    ProviderContainer* c = container();
    return c ? c->scriptsProvider.value().valueOr({}) : QList<Script>();
}

QStringList ProfileOverrideModel::scriptLabels() const
{
    QStringList labels;
    for (const Script& script : scripts())
        labels.append(script.label);
    return labels;
}

// Turns the profile's script id into a row. With scripts 7, 9 and 12 and script id 9 the result is
// 1. An id that is not in the list gives -1, the same as no choice.
int ProfileOverrideModel::chosenScript() const
{
    ProviderContainer* c = container();
    if (!c || !m_profileId)
        return -1;
    const std::optional<Profile> profile = c->profileProvider(m_profileId).value();
    if (!profile || !profile->scriptId)
        return -1;
    const QList<Script> list = scripts();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).id == *profile->scriptId)
            return int(i);
    }
    return -1;
}

// The one source for rules(), selected() and the row-based actions, so a row number means the same
// rule in all of them.
QList<Rule> ProfileOverrideModel::ruleList() const
{
    ProviderContainer* c = container();
    return c && m_profileId ? c->profileAddedRulesProvider(*m_profileId).value().valueOr({}) : QList<Rule>();
}

QStringList ProfileOverrideModel::rules() const
{
    QStringList values;
    for (const Rule& rule : ruleList())
        values.append(rule.value);
    return values;
}

// With rules 4, 6 and 8 and only 6 selected, the marks are false, true, false. Selected ids that
// have no row are passed over.
QVariantList ProfileOverrideModel::selected() const
{
    QVariantList marks;
    ProviderContainer* c = container();
    if (!c)
        return marks;
    const OrderedSet<qint64>& ids = c->selectedItemsProvider(m_selectionKey).value();
    for (const Rule& rule : ruleList())
        marks.append(ids.contains(rule.id));
    return marks;
}

bool ProfileOverrideModel::hasSelection() const
{
    ProviderContainer* c = container();
    return c && !c->selectedItemsProvider(m_selectionKey).value().isEmpty();
}

// Raises no signal itself: the subscription to the same provider in attach announces the new
// selection.
void ProfileOverrideModel::setSelection(const OrderedSet<qint64>& ids)
{
    if (ProviderContainer* c = container())
        c->selectedItemsProvider(m_selectionKey).set(ids);
}

void ProfileOverrideModel::setType(int type)
{
    ProviderContainer* c = container();
    // The number comes from QML and is cast to the enum below, so anything but the two known modes
    // is refused here.
    if (!c || !m_profileId || (type != int(OverwriteType::standard) && type != int(OverwriteType::script)))
        return;
    // The change is made on a copy of the profile handed to the callback, so its other fields keep
    // the values the store has at that moment.
    c->updateProfile(*m_profileId, [type](const Profile& profile) {
        Profile next = profile;
        next.overwriteType = OverwriteType(type);
        return next;
    });
    scheduleApply();
}

void ProfileOverrideModel::selectScript(int row)
{
    ProviderContainer* c = container();
    const QList<Script> list = scripts();
    if (!c || !m_profileId || row < 0 || row >= list.size())
        return;
    const qint64 tapped = list.at(row).id;
    c->updateProfile(*m_profileId, [tapped](const Profile& profile) {
        Profile next = profile;
        // Compared with the stored choice: with 9 chosen, tapping 9 clears it and tapping 12
        // replaces it.
        next.scriptId = profile.scriptId == tapped ? std::nullopt : std::optional<qint64>(tapped);
        return next;
    });
    scheduleApply();
}

void ProfileOverrideModel::toggleSelection(int row)
{
    ProviderContainer* c = container();
    const QList<Rule> list = ruleList();
    if (!c || row < 0 || row >= list.size())
        return;
    // A copy is changed and then set as a whole; the provider's own value is not touched in place.
    OrderedSet<qint64> ids = c->selectedItemsProvider(m_selectionKey).value();
    const qint64 id = list.at(row).id;
    if (ids.contains(id))
        ids.remove(id);
    else
        ids.insert(id);
    setSelection(ids);
}

void ProfileOverrideModel::selectAll()
{
    ProviderContainer* c = container();
    if (!c)
        return;
    OrderedSet<qint64> all;
    for (const Rule& rule : ruleList())
        all.insert(rule.id);
    // Works as a switch: when every rule is already selected, the selection is cleared instead.
    setSelection(c->selectedItemsProvider(m_selectionKey).value() == all ? OrderedSet<qint64>() : all);
}

void ProfileOverrideModel::deleteSelected()
{
    if (hasSelection())
        runDetached(deleteSelectedProfileRules(), u"delete profile rules"_s);
}

QCoro::Task<> ProfileOverrideModel::deleteSelectedProfileRules()
{
    // The page may be closed while the question is open, which can destroy this model. The guard
    // is tested after the wait, before any member is used.
    QPointer<ProfileOverrideModel> self(this);
    const QString message = texts().deleteMultipTip(texts().rule());
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(message, std::nullopt, true, m_stack);
    const std::optional<bool> answer = co_await asking;
    // A refusal and a question closed without an answer both end here; only an explicit yes goes
    // on.
    if (!self || answer != std::optional<bool>(true))
        co_return;
    ProviderContainer* c = container();
    if (!c || !m_profileId)
        co_return;
    // Read after the answer, so what is deleted is the selection as it stands then, not as it was
    // when the question opened.
    const OrderedSet<qint64> ids = c->selectedItemsProvider(m_selectionKey).value();
    c->deleteProfileRules(*m_profileId, QList<qint64>(ids.begin(), ids.end()));
    // The deleted ids would otherwise stay selected: hasSelection() would remain true, and the
    // next back() would clear them instead of leaving the page.
    setSelection({});
    scheduleApply();
}

// The row is turned into a rule before the dialog opens, so a list that changes meanwhile cannot
// switch the edit to another rule. A row outside the list counts as a new rule.
void ProfileOverrideModel::editRule(int row)
{
    const QList<Rule> list = ruleList();
    std::optional<Rule> rule;
    if (row >= 0 && row < list.size())
        rule = list.at(row);
    runDetached(editProfileAddedRule(rule), u"edit profile rule"_s);
}

QCoro::Task<> ProfileOverrideModel::editProfileAddedRule(std::optional<Rule> rule)
{
    QPointer<ProfileOverrideModel> self(this);
    QCoro::Task<std::optional<Rule>> editing = showRuleEditDialog(std::move(rule), m_stack);
    const std::optional<Rule> edited = co_await editing;
    // No rule comes back when the dialog is left without a result, and then nothing is stored.
    if (!self || !edited)
        co_return;
    // An edited rule keeps its link and its key; a new one comes first.
    if (ProviderContainer* c = container(); c && m_profileId) {
        c->putProfileRule(*m_profileId, *edited);
        scheduleApply();
    }
}

void ProfileOverrideModel::moveRule(int from, int to)
{
    runDetached(reorderProfileAddedRule(from, to), u"move profile rule"_s);
}

// Both rows are list indexes, with the target counted after the move. Moving row 1 to row 3 gives
// drop position 4, because the moved rule still takes up a place above it; moving row 3 to row 1
// gives 1.
QCoro::Task<> ProfileOverrideModel::reorderProfileAddedRule(int from, int to)
{
    ProviderContainer* c = container();
    if (!c || !m_profileId || from == to)
        co_return;
    // The drop position as the list counts it: one further for a move down.
    const qsizetype drop = to > from ? to + 1 : to;
    const qint64 profileId = *m_profileId;
    GuardedTaskOptions options;
    options.stack = m_stack;
    QPointer<ProfileOverrideModel> self(this);
    // The namespace is spelled out because the member moveRule would otherwise hide the free
    // function of that name.
    QCoro::Task<bool> moving = runSafely([c, profileId, from, drop] { return vantorel::moveRule(*c, profileId, from, drop); },
        options);
    const bool moved = co_await moving;
    // A move that failed or was refused changes nothing in the setup, so no apply is asked for.
    if (self && moved)
        scheduleApply();
}

void ProfileOverrideModel::scheduleApply() const
{
    // The profile's mode, script and added rules are part of its setup: a
    // running core gets them (the apply skips a profile that is not current).
    if (m_services.scheduleApplyProfile)
        m_services.scheduleApplyProfile();
}

bool ProfileOverrideModel::back()
{
    if (!hasSelection())
        return true;
    setSelection({});
    return false;
}

void ProfileOverrideModel::preview()
{
    if (m_profileId)
        runDetached(showProfilePreview(m_services, *m_profileId, m_stack), u"profile preview"_s);
}

void ProfileOverrideModel::openPage(QQmlComponent* page)
{
    // Without a container the page opens in the layout for wide windows.
    const bool mobile = container() && container()->isMobileViewProvider.value();
    runDetached(openResponsiveSheet(page, { .asPage = true }, m_stack, mobile, { { u"profileKey"_s, m_key } }),
        u"override page"_s);
}

ProfileDisabledRulesModel::ProfileDisabledRulesModel(QObject* parent)
    : QObject(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ProfileDisabledRulesModel::languageChanged);
}

void ProfileDisabledRulesModel::componentComplete()
{
    const ProfilesPageServices* services = profilesPageServices(this);
    // Here the container marks an earlier attach, since it is set together with the id.
    if (!m_container && services && attachedController(*services)) {
        if (const std::optional<qint64> id = idOfKey(m_key))
            attach(*services, *id);
    }
}

// The controller has to be present and attached: it is used without a check, and componentComplete
// tests it before calling.
void ProfileDisabledRulesModel::attach(const ProfilesPageServices& services, qint64 profileId)
{
    ProviderContainer& container = services.controller->container();
    m_container = &container;
    m_scheduleApply = services.scheduleApplyProfile;
    m_profileId = profileId;
    m_key = QString::number(profileId);
    m_subscriptions.clear();
    // Both sources raise rulesChanged, as the switches take their rows from the global rules and
    // their states from the profile's disabled ids.
    m_subscriptions.push_back(announce(container.globalRulesProvider, this, &ProfileDisabledRulesModel::rulesChanged));
    m_subscriptions.push_back(
        announce(container.profileDisabledRuleIdsProvider(profileId), this, &ProfileDisabledRulesModel::rulesChanged));
    Q_EMIT profileChanged();
    Q_EMIT rulesChanged();
}

void ProfileDisabledRulesModel::setProfileKey(const QString& key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT profileChanged();
}

QStringList ProfileDisabledRulesModel::rules() const
{
    QStringList values;
    if (m_container) {
        for (const Rule& rule : m_container->globalRulesProvider.value().valueOr({}))
            values.append(rule.value);
    }
    return values;
}

QString ProfileDisabledRulesModel::emptyText() const
{
    return texts().nullTip(texts().rule());
}

// The store lists what is off, the page shows what is on. Global rules 1, 2 and 3 with 2 disabled
// give true, false, true.
QVariantList ProfileDisabledRulesModel::enabled() const
{
    QVariantList on;
    if (!m_container || !m_profileId)
        return on;
    const QList<qint64> disabled = m_container->profileDisabledRuleIdsProvider(*m_profileId).value().valueOr({});
    for (const Rule& rule : m_container->globalRulesProvider.value().valueOr({}))
        on.append(!disabled.contains(rule.id));
    return on;
}

void ProfileDisabledRulesModel::setEnabled(int row, bool on)
{
    if (!m_container || !m_profileId)
        return;
    const QList<Rule> list = m_container->globalRulesProvider.value().valueOr({});
    if (row < 0 || row >= list.size())
        return;
    // The switch says enabled and the store records disabled, so the value is inverted.
    m_container->setRuleDisabled(*m_profileId, list.at(row).id, !on);
    // Which global rules apply is part of the profile's setup.
    if (m_scheduleApply)
        m_scheduleApply();
}

} // namespace vantorel
