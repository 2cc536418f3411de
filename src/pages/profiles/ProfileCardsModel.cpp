/*
 * Mirrors the store's profile list as rows and answers a state change with the narrowest signal
 * that fits: a model reset when the ids or their order differ, otherwise a redraw of the rows that
 * changed. attach has to come first, since refresh and watchUpdating use the container without a
 * check. Each refresh ends by matching the progress subscriptions to the rows. Values are made on
 * demand in data from the mirrored list, except progress, which is read live from the container.
 */
#include "pages/profiles/ProfileCardsModel.h"

#include "common/Formatting.h"
#include "l10n/RelativeTimeTexts.h"
#include "profiles/StateProfilesHost.h"
#include "store/ProviderContainer.h"

#include <chrono>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel {

ProfileCardsModel::ProfileCardsModel(QObject* parent)
    : QAbstractListModel(parent)
{
    m_clock.setInterval(1min);
    // With no rows the last index would be row -1, hence the check. Naming only the time role
    // spares the view the rest of the card.
    const auto retime = [this] {
        if (!m_profiles.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), { TimeTextRole });
    };
    connect(&m_clock, &QTimer::timeout, this, retime);
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, retime);
}

ProfileCardsModel::~ProfileCardsModel() = default;

void ProfileCardsModel::attach(ProviderContainer& container)
{
    m_container = &container;
    m_subscriptions.clear();
    m_subscriptions.push_back(
        container.profilesStateProvider.listen([this](const ProfilesState&, const ProfilesState&) { refresh(); }));
    // The first fill is done by hand, so the rows do not wait for a first change of the state.
    refresh();
    m_clock.start();
}

void ProfileCardsModel::refresh()
{
    const ProfilesState& state = m_container->profilesStateProvider.value();
    const auto idsOf = [](const QList<Profile>& list) {
        QList<qint64> ids;
        for (const Profile& p : list)
            ids.append(p.id);
        return ids;
    };
    // Order counts: ids 1, 2, 3 turning into 1, 3, 2 is a reset, although no profile came or went.
    if (idsOf(state.profiles) != idsOf(m_profiles)) {
        beginResetModel();
        m_profiles = state.profiles;
        m_currentId = state.currentProfileId;
        endResetModel();
    } else {
        // Same cards: only the changed ones redraw, so a card keeps its menu and place.
        const QList<Profile> before = std::exchange(m_profiles, state.profiles);
        const std::optional<qint64> currentBefore = std::exchange(m_currentId, state.currentProfileId);
        for (qsizetype i = 0; i < m_profiles.size(); ++i) {
            // Equal id lists mean equal lengths, so before.at(i) is the same profile. When the
            // current one moves from id 5 to id 8, both rows redraw even if neither profile
            // changed: one loses the mark, the other gains it.
            const bool wasCurrent = currentBefore == m_profiles.at(i).id;
            const bool isCurrent = m_currentId == m_profiles.at(i).id;
            if (before.at(i) != m_profiles.at(i) || wasCurrent != isCurrent)
                Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    }
    watchUpdating();
}

void ProfileCardsModel::watchUpdating()
{
    // Subscriptions of profiles still listed are moved over. Those of removed profiles stay behind
    // in the old map and are destroyed when it is replaced at the end.
    std::map<qint64, Subscription> kept;
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        const qint64 id = m_profiles.at(i).id;
        if (auto found = m_updating.find(id); found != m_updating.end()) {
            kept.emplace(id, std::move(found->second));
            continue;
        }
        StateProvider<bool>& flag = m_container->isUpdatingProvider(StateProfilesHost::profileUpdatingKey(id));
        // The row is searched by id when the flag changes, because a reorder may have moved the
        // profile since this listener was made.
        kept.emplace(id, flag.listen([this, id](bool, bool) {
            for (qsizetype row = 0; row < m_profiles.size(); ++row) {
                if (m_profiles.at(row).id == id)
                    Q_EMIT dataChanged(index(int(row)), index(int(row)), { UpdatingRole });
            }
        }));
    }
    m_updating = std::move(kept);
}

bool ProfileCardsModel::isUpdating(qint64 id) const
{
    return m_container && m_container->isUpdatingProvider(StateProfilesHost::profileUpdatingKey(id)).value();
}

int ProfileCardsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_profiles.size());
}

QVariant ProfileCardsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_profiles.size())
        return {};
    const Profile& profile = m_profiles.at(index.row());
    const SubscriptionInfo info = profile.subscriptionInfo.value_or(SubscriptionInfo {});
    switch (role) {
    case KeyRole:
        return QString::number(profile.id);
    case LabelRole:
        return displayLabel(profile.id, profile.label);
    case CurrentRole:
        return m_currentId == profile.id;
    case FileRole:
        return profile.url.isEmpty();
    case UploadRole:
        // QML numbers are doubles, so the counters are converted here; whole numbers are exact up
        // to 2^53.
        return double(info.upload);
    case DownloadRole:
        return double(info.download);
    case TotalRole:
        // A profile without a URL reports a total of 0, whatever its subscription info holds.
        return profile.url.isEmpty() ? 0.0 : double(info.total);
    case ExpireRole:
        return double(info.expire);
    case TimeTextRole:
        return profile.lastUpdateDate
            ? relativeTimeText(profile.lastUpdateDate->toQDateTime(), QDateTime::currentDateTime(),
                  l10n::localRelativeTimeTexts())
            : QString();
    case UpdatingRole:
        return isUpdating(profile.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileCardsModel::roleNames() const
{
    return {
        { KeyRole, "key" },
        { LabelRole, "label" },
        { CurrentRole, "current" },
        { FileRole, "isFile" },
        { UploadRole, "upload" },
        { DownloadRole, "download" },
        { TotalRole, "total" },
        { ExpireRole, "expire" },
        { TimeTextRole, "timeText" },
        { UpdatingRole, "updating" },
    };
}

// Takes the text that KeyRole gives out and returns a copy, which stays valid when a later refresh
// replaces the list.
std::optional<Profile> ProfileCardsModel::profileOf(const QString& key) const
{
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    for (const Profile& profile : m_profiles) {
        if (profile.id == id)
            return profile;
    }
    return std::nullopt;
}

} // namespace vantorel
