/*
 * Keeps a reorderable copy of the profile list for a sheet and writes back only its order. The
 * copy is filled on attach, changed by moveTo and reduced to ids by save, which applies them to
 * the list stored at that moment.
 */
#include "pages/profiles/ProfilesSortModel.h"

#include "common/Formatting.h"
#include "l10n/AppLocalizations.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QSet>

namespace vantorel {

// Walks the order first and then appends what it did not place. Stored 1, 2, 3 with order 3, 1, 9
// gives 3, 1, 2: 9 matches nothing and 2 follows at the end. An id repeated in the order is placed
// once.
QList<Profile> profilesInOrder(const QList<Profile>& stored, const QList<qint64>& order)
{
    QList<Profile> result;
    QSet<qint64> placed;
    for (qint64 id : order) {
        for (const Profile& profile : stored) {
            if (profile.id == id && !placed.contains(id)) {
                result.append(profile);
                placed.insert(id);
            }
        }
    }
    for (const Profile& profile : stored) {
        if (!placed.contains(profile.id))
            result.append(profile);
    }
    return result;
}

ProfilesSortModel::ProfilesSortModel(QObject* parent)
    : QObject(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ProfilesSortModel::titleChanged);
}

void ProfilesSortModel::componentComplete()
{
    const ProfilesPageServices* services = profilesPageServices(this);
    // A controller attached by hand before QML completes the object is kept.
    if (!m_controller && services && services->controller && services->controller->isAttached())
        attach(*services->controller);
}

void ProfilesSortModel::attach(AppController& controller)
{
    m_controller = &controller;
    m_working = controller.container().profilesProvider.value();
    Q_EMIT orderChanged();
}

QStringList ProfilesSortModel::labels() const
{
    QStringList result;
    for (const Profile& profile : m_working)
        result.append(displayLabel(profile.id, profile.label));
    return result;
}

QString ProfilesSortModel::title()
{
    return l10n::AppLocalizations::current().profilesSort();
}

void ProfilesSortModel::moveTo(int from, int to)
{
    if (from < 0 || from >= m_working.size() || to < 0 || to >= m_working.size() || from == to)
        return;
    // Both indexes count rows in the present list: moving 0 to 2 in A, B, C gives B, C, A.
    m_working.move(from, to);
    Q_EMIT orderChanged();
}

void ProfilesSortModel::save()
{
    if (!m_controller || !m_controller->isAttached())
        return;
    ProviderContainer& container = m_controller->container();
    QList<qint64> order;
    for (const Profile& profile : m_working)
        order.append(profile.id);
    // The stored list is read afresh here, so the profile contents in the working copy never
    // overwrite newer ones.
    container.reorderProfiles(profilesInOrder(container.profilesProvider.value(), order));
}

} // namespace vantorel
