/*
 * Backs the profiles page: it mirrors provider state into QML properties and turns card actions
 * into detached coroutines. Attaching stores the services, connects the card model and subscribes
 * to the providers; until a controller is attached, the getters fall back to one column, not
 * loading and not mobile. Card actions arrive with a string key that is looked up in the card
 * model first, so a key without a profile does nothing. Update all starts the refreshes together,
 * then collects their failures into one dialog.
 */
#include "pages/profiles/ProfilesViewModel.h"

#include "common/Detached.h"
#include "common/Formatting.h"
#include "components/MessageQueue.h"
#include "components/OverlayStack.h"
#include "components/Sheets.h"
#include "l10n/AppLocalizations.h"
#include "model/state/UpdatingMessage.h"
#include "components/ItemsConfirmDialogModel.h"
#include "pages/profiles/ProfileRoads.h"
#include "profiles/ProfileAutoUpdater.h"
#include "profiles/ProfileError.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// One profile's refresh for update all: its failure, none on success.
QCoro::Task<std::optional<UpdatingMessage>> refreshForAll(ProfileAutoUpdater* updater, Profile profile)
{
    // Must be built before the profile is moved into the refresh below, as the failure message
    // still needs it.
    const QString label = displayLabel(profile.id, profile.label);
    try {
        QCoro::Task<Profile> refreshing = updater->refreshProfileNow(std::move(profile), true);
        co_await refreshing;
    } catch (const std::exception& error) {
        // The error becomes a return value, so one failed refresh does not end the loop that
        // awaits the others.
        co_return UpdatingMessage { label, errorText(error) };
    }
    co_return std::nullopt;
}

} // namespace

ProfilesViewModel::ProfilesViewModel(QObject* parent)
    : QObject(parent)
{
    // hasProfiles is read from the card model's row count, so a reset of that model has to
    // announce it.
    connect(&m_cards, &QAbstractItemModel::modelReset, this, &ProfilesViewModel::profilesChanged);
}

ProfilesViewModel::~ProfilesViewModel() = default;

void ProfilesViewModel::componentComplete()
{
    const ProfilesPageServices* services = profilesPageServices(this);
    // Services that came with a controller through an earlier attach are not replaced by those of
    // the engine.
    if (!m_services.controller && services && services->controller)
        attach(*services);
}

void ProfilesViewModel::attach(const ProfilesPageServices& services)
{
    m_services = services;
    // Cleared before the early return and before new subscriptions are added, so a repeated attach
    // does not pile them up.
    m_subscriptions.clear();
    if (!services.controller || !services.controller->isAttached())
        return;
    ProviderContainer& c = services.controller->container();
    m_cards.attach(c);
    m_subscriptions.push_back(c.profilesStateProvider.listen(
        [this](const ProfilesState& before, const ProfilesState& after) {
            // Only a new column count or a change between empty and not empty is announced here:
            // going from 0 to 1 profiles emits, going from 3 to 4 does not.
            if (before.columns != after.columns || before.profiles.isEmpty() != after.profiles.isEmpty())
                Q_EMIT profilesChanged();
        }));
    m_subscriptions.push_back(announce(c.loadingProvider(LoadingTag::profiles), this, &ProfilesViewModel::loadingChanged));
    Q_EMIT profilesChanged();
    Q_EMIT loadingChanged();
}

int ProfilesViewModel::columns() const
{
    if (!m_services.controller || !m_services.controller->isAttached())
        return 1;
    // At least one column is reported, so a state value of 0 still gives 1.
    return int(std::max<qint64>(1, m_services.controller->container().profilesStateProvider.value().columns));
}

bool ProfilesViewModel::loading() const
{
    return m_services.controller && m_services.controller->isAttached()
        && m_services.controller->container().loadingProvider(LoadingTag::profiles).value();
}

bool ProfilesViewModel::isMobile() const
{
    return m_services.controller && m_services.controller->isAttached()
        && m_services.controller->container().isMobileViewProvider.value();
}

void ProfilesViewModel::setOverlayStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT overlayStackChanged();
}

void ProfilesViewModel::select(const QString& key)
{
    bool ok = false;
    // A key that is not a whole number leaves the current profile unchanged; "12" selects id 12.
    const qint64 id = key.toLongLong(&ok);
    if (ok && m_services.controller && m_services.controller->isAttached())
        m_services.controller->container().currentProfileIdProvider.set(id);
}

namespace {

// The page-storage entry "profiles": the page is made anew each time it is shown.
double& profilesScroll()
{
    // One value for the whole process, shared by all instances and starting at 0.
    static double y = 0;
    return y;
}

} // namespace

double ProfilesViewModel::storedScroll() const
{
    return profilesScroll();
}

void ProfilesViewModel::storeScroll(double y)
{
    profilesScroll() = y;
}

void ProfilesViewModel::updateAll()
{
    runDetached(updateAllProfiles(), u"update all profiles"_s);
}

QCoro::Task<> ProfilesViewModel::updateAllProfiles()
{
    if (m_updating || !m_services.updater)
        co_return;
    // The page may be destroyed while the refreshes are awaited. After the first wait, members may
    // be reached only through this guarded pointer; the tasks and failures are locals of the
    // coroutine and survive.
    QPointer<ProfilesViewModel> self(this);
    m_updating = true;
    Q_EMIT updatingChanged();
    // All at once: each refresh runs from its start here, the waits follow.
    std::vector<QCoro::Task<std::optional<UpdatingMessage>>> running;
    // Profiles without a URL have nothing to download and are left out.
    for (const Profile& profile : m_cards.profiles()) {
        if (!profile.url.isEmpty())
            running.push_back(refreshForAll(m_services.updater, profile));
    }
    QList<UpdatingMessage> failures;
    for (auto& task : running) {
        // Awaited in the order they were started, so failures are listed in card order whichever
        // refresh ends first. If A is slow and C fails early, C's message still comes after A's.
        const std::optional<UpdatingMessage> failure = co_await std::move(task);
        if (failure)
            failures.append(*failure);
    }
    // Failures are shown even when the page is gone; the stack is then null.
    const QPointer<OverlayStack> stack = self ? self->m_stack : nullptr;
    if (!failures.isEmpty())
        runDetached(showUpdatingMessages(failures, stack), u"update all failures"_s);
    if (!self)
        co_return;
    // Reset only after every refresh has ended, which is what makes a second call return at once
    // in the meantime.
    m_updating = false;
    Q_EMIT updatingChanged();
}

void ProfilesViewModel::openSheet(QQmlComponent* sheet)
{
    runDetached(showSheet(sheet, {}, m_stack, isMobile()), u"profiles sheet"_s);
}

void ProfilesViewModel::openResponsive(QQmlComponent* sheet, const QVariantMap& properties)
{
    runDetached(openResponsiveSheet(sheet, {}, m_stack, isMobile(), properties), u"profiles sheet"_s);
}

void ProfilesViewModel::edit(const QString& key, QQmlComponent* form)
{
    // The form receives the key, not a copy of the profile.
    if (m_cards.profileOf(key))
        openResponsive(form, { { u"profileKey"_s, key } });
}

void ProfilesViewModel::preview(const QString& key)
{
    if (const std::optional<Profile> profile = m_cards.profileOf(key))
        runDetached(showProfilePreview(m_services, profile->id, m_stack), u"profile preview"_s);
}

void ProfilesViewModel::sync(const QString& key)
{
    // Passes a copy of the whole profile as the card model holds it now, where preview and remove
    // pass just the id.
    if (const std::optional<Profile> profile = m_cards.profileOf(key))
        runDetached(syncProfile(m_services, *profile, m_stack), u"profile sync"_s);
}

void ProfilesViewModel::openOverride(const QString& key, QQmlComponent* page)
{
    if (m_cards.profileOf(key))
        runDetached(openResponsiveSheet(page, { .asPage = true }, m_stack, isMobile(), { { u"profileKey"_s, key } }),
            u"profile override"_s);
}

void ProfilesViewModel::copyLink(const QString& key)
{
    const std::optional<Profile> profile = m_cards.profileOf(key);
    // A profile without a URL has no link, so the clipboard is left alone and no success message
    // appears.
    if (!profile || profile->url.isEmpty())
        return;
    if (m_services.copyText)
        m_services.copyText(profile->url);
    showMessage(texts().copySuccess());
}

void ProfilesViewModel::remove(const QString& key)
{
    if (const std::optional<Profile> profile = m_cards.profileOf(key))
        runDetached(deleteProfileAsked(m_services, profile->id, m_stack), u"profile delete"_s);
}

} // namespace vantorel
