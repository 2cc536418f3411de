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
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TrackerInfo& info = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return trackerTitle(info);
    case SubtitleRole:
        return trackerSubtitle(info, QDateTime::currentDateTime(), l10n::localRelativeTimeTexts());
    case ChainsRole:
        return QStringList(info.chains);
    case TrackerIdRole:
        return info.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> TrackerListModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {ChainsRole, "chains"}, {TrackerIdRole, "trackerId"}};
}

} // namespace vantorel
