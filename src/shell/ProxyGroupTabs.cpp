/*
 * Keeps a tab list in step with the current profile's groups and writes the chosen tab back to
 * that profile. Both source subscriptions lead to onSourceChanged, which replaces the controller
 * when the names differ. A new controller or index then passes through a zero timer to
 * selectGroupAt, which updates the profile; a resulting notification leaves the controller alone
 * while the names stay the same.
 */
#include "shell/ProxyGroupTabs.h"

#include "store/ProviderContainer.h"
#include "store/view/ViewSelectors.h"

#include <QTimer>

namespace vantorel {

ProxyGroupTabs::ProxyGroupTabs(QObject* parent)
    : QObject(parent)
{
}

ProxyGroupTabs::~ProxyGroupTabs() = default;

void ProxyGroupTabs::setContext(ShellContext* context)
{
    if (m_context == context)
        return;
    m_subscriptions.clear();
    m_context = context;
    if (m_context) {
        const auto again = [this](const auto&, const auto&) { onSourceChanged(); };
        m_subscriptions.push_back(m_context->views().currentGroupsStateProvider.listen(again));
        m_subscriptions.push_back(m_context->container().currentProfileProvider.listen(again));
        onSourceChanged();
    }
    Q_EMIT contextChanged();
}

void ProxyGroupTabs::onSourceChanged()
{
    QStringList names;
    for (const Group& group : m_context->views().currentGroupsStateProvider.value().value)
        names.append(group.name);
    const std::optional<Profile>& profile = m_context->container().currentProfileProvider.value();
    m_currentName = profile ? profile->currentGroupName : std::nullopt;
    // A change of the current name alone keeps the tabs.
    if (m_controller && names == m_names)
        return;
    // Empty before and after: there is no controller to drop, so nothing is signalled.
    if (!m_controller && names.isEmpty() && m_names.isEmpty())
        return;
    m_names = names;
    const bool had = m_controller.has_value();
    m_controller.reset();
    if (m_names.isEmpty()) {
        if (had) {
            Q_EMIT tabsChanged();
            Q_EMIT currentIndexChanged();
        }
        return;
    }
    // With names A, B, C and the current name B, the tab starts at 1. A missing or unknown name
    // starts at 0, and selectAfterFrame then makes that first group current.
    const int found = m_currentName ? int(m_names.indexOf(*m_currentName)) : -1;
    m_controller = Controller { found < 0 ? 0 : found, ++m_generation };
    ++m_rebuilds;
    Q_EMIT tabsChanged();
    Q_EMIT currentIndexChanged();
    selectAfterFrame();
}

void ProxyGroupTabs::setCurrentIndex(int index)
{
    if (!m_controller || index == m_controller->index)
        return;
    m_controller->index = index;
    Q_EMIT currentIndexChanged();
    selectAfterFrame();
}

void ProxyGroupTabs::selectAfterFrame()
{
    // Only the generation is captured. The index is read when the timer fires, so going to 1 and
    // then to 2 before that never selects 1.
    const int generation = m_controller->generation;
    QPointer<ProxyGroupTabs> self(this);
    QTimer::singleShot(0, this, [self, generation] {
        // A controller made since then selects for itself.
        if (self && self->m_controller && self->m_controller->generation == generation)
            self->selectGroupAt(self->m_controller->index);
    });
}

void ProxyGroupTabs::selectGroupAt(int index)
{
    if (index < 0 || !m_context)
        return;
    const QList<Group>& groups = m_context->views().currentGroupsStateProvider.value().value;
    if (index >= groups.size())
        return;
    const QString name = groups.at(index).name;
    ProviderContainer& c = m_context->container();
    const std::optional<Profile>& profile = c.currentProfileProvider.value();
    // Stopping on an equal name spares the profile a write when a rebuild merely restored the tab
    // it already had.
    if (!profile || profile->currentGroupName == name)
        return;
    c.updateProfile(profile->id, [name](const Profile& p) {
        Profile next = p;
        next.currentGroupName = name;
        return next;
    });
}

} // namespace vantorel
