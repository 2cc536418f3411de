/*
 * Makes the role texts of a record when a view asks for them and works out which roles a changed
 * record touches. difference yields a bit mask and changedRoles turns it back into roles. A field
 * newly used in a text of data has to be compared in difference too, or a kept row would not
 * announce its change under that role.
 */
#include "pages/main/monitors/TrackerListModel.h"

#include "l10n/RelativeTimeTexts.h"
#include "pages/main/monitors/TrackerTexts.h"

namespace vantorel {

TrackerListModel::~TrackerListModel() = default;

int TrackerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TrackerListModel::data(const QModelIndex& index, int role) const
{
    // A row out of range or an index with a valid parent gives an empty value before m_rows is
    // read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TrackerInfo& info = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return trackerTitle(info);
    case SubtitleRole:
        // The age is measured at the time of this read, so an unchanged record can give another
        // text later.
        return trackerSubtitle(info, QDateTime::currentDateTime(), l10n::localRelativeTimeTexts());
    case ChainsRole:
        return QStringList(info.chains);
    case TrackerIdRole:
        return info.id;
    default:
        return {};
    }
}

namespace {

// TitleRole gives 1, SubtitleRole 2, ChainsRole 4 and TrackerIdRole 8. The shift counts from
// TitleRole, so that has to stay the lowest role.
constexpr unsigned bit(TrackerListModel::Role role)
{
    return 1U << unsigned(role - TrackerListModel::TitleRole);
}
// Cannot be mistaken for a set of single roles, whose bits add up to 15 at most.
constexpr unsigned kAllRoles = ~0U;

} // namespace

unsigned TrackerListModel::difference(const TrackerInfo& shown, const TrackerInfo& next)
{
    // Equal records leave here, so a mask that is still 0 at the end means a difference outside
    // the four roles.
    if (shown == next)
        return 0;
    const Metadata& a = shown.metadata;
    const Metadata& b = next.metadata;
    unsigned what = 0;
    if (a.network != b.network || a.host != b.host || a.destinationIP != b.destinationIP
        || a.destinationPort != b.destinationPort)
        what |= bit(TitleRole);
    // A connection that only transferred more bytes ends with mask 2, and only its subtitle is
    // announced.
    if (shown.start != next.start || a.process != b.process || a.uid != b.uid || shown.upload != next.upload
        || shown.download != next.download)
        what |= bit(SubtitleRole);
    if (shown.chains != next.chains)
        what |= bit(ChainsRole);
    if (shown.id != next.id)
        what |= bit(TrackerIdRole);
    // Only what the details show: all roles, so nothing shown is ever stale.
    return what ? what : kAllRoles;
}

QList<int> TrackerListModel::changedRoles(unsigned what) const
{
    // Qt takes an empty role list in dataChanged to mean that all roles may have changed.
    if (what == kAllRoles)
        return {};
    QList<int> roles;
    for (const Role role : {TitleRole, SubtitleRole, ChainsRole, TrackerIdRole})
        if (what & bit(role))
            roles.append(role);
    return roles;
}

QHash<int, QByteArray> TrackerListModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {ChainsRole, "chains"}, {TrackerIdRole, "trackerId"}};
}

} // namespace vantorel
