/*
 * Answers a view's questions about the log straight from the keyed rows, which change only through
 * sync in the header. Level name and colour are worked out from the entry's level at each read, so
 * nothing derived is stored.
 */
#include "pages/main/monitors/LogsListModel.h"

#include "pages/main/monitors/LogEntries.h"

namespace vantorel {

LogsListModel::~LogsListModel() = default;

int LogsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LogsListModel::data(const QModelIndex& index, int role) const
{
    // Also turns away an index of another model or a row past the end, so the lookup below stays
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Log& log = m_rows.at(index.row());
    switch (role) {
    case PayloadRole:
        return log.payload;
    case LevelNameRole:
        return logLevelName(log.logLevel);
    case LevelColourRole:
        return logLevelColour(log.logLevel);
    case HasLevelColourRole:
        return logLevelColour(log.logLevel).isValid();
    case DateTimeRole:
        return log.dateTime;
    default:
        return {};
    }
}

QHash<int, QByteArray> LogsListModel::roleNames() const
{
    return {{PayloadRole, "payload"}, {LevelNameRole, "levelName"}, {LevelColourRole, "levelColour"},
        {HasLevelColourRole, "hasLevelColour"}, {DateTimeRole, "dateTime"}};
}

} // namespace vantorel
