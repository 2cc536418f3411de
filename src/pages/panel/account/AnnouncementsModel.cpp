/*
 * Loads the service's announcements and keeps them as keyed rows for a QML list. Completion finds
 * the engine's services and starts the first load; refresh starts further ones, which may overlap.
 * fetchAnnouncements awaits the answer, builds a key for each entry and lets the keyed rows work
 * out the changes, reporting them through this model. Dates and texts are read from the stored
 * JSON only when a view asks for them.
 */
#include "pages/panel/account/AnnouncementsModel.h"

#include "account/AccountApi.h"
#include "common/AppLog.h"
#include "common/Detached.h"
#include "pages/panel/PanelPageServices.h"

#include <QDateTime>
#include <QPointer>

#include <cmath>

namespace vantorel {

using namespace Qt::Literals::StringLiterals;

namespace {

// Strings are taken out directly because dump would put quotes around them; a number such as 7
// becomes "7".
QString textOf(const Json& value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString dayOf(const QDateTime& moment)
{
    // The day is the local one: 23:30 UTC falls on the next day in a zone two hours ahead.
    return moment.isValid() ? moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

QString announcementDateOf(const Json& announcement)
{
    if (!announcement.is_object())
        return {};
    auto it = announcement.find("created_at");
    // updated_at is consulted only when the created_at key is missing altogether.
    if (it == announcement.end())
        it = announcement.find("updated_at");
    if (it == announcement.end())
        return {};
    if (it->is_number()) {
        const double seconds = it->get<double>();
        // Rounding an infinity or NaN to an integer has no defined result.
        if (!std::isfinite(seconds))
            return {};
        return dayOf(QDateTime::fromSecsSinceEpoch(qint64(std::llround(seconds))));
    }
    if (!it->is_string())
        return {};
    const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
    // The conversion must take the whole text, so an ISO date with its dashes fails here and goes
    // on to the parsing below.
    bool digits = false;
    const qint64 seconds = text.toLongLong(&digits);
    if (digits)
        return dayOf(QDateTime::fromSecsSinceEpoch(seconds));
    QString iso = text;
    // Index 10 is the place right after yyyy-MM-dd, where some texts have a space instead of the
    // T.
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(iso, Qt::ISODate);
    if (!parsed.isValid()) {
        // A plain date has no time or zone, so it is formatted without a shift to local time.
        const QDate date = QDate::fromString(iso, Qt::ISODate);
        return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    return dayOf(parsed);
}

AnnouncementsModel::AnnouncementsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QList<QString> AnnouncementsModel::keysOf(const Json& announcements)
{
    QList<QString> keys;
    // Counts the uses of each key, starting at zero: three entries with id 7 give id:7, id:7#1 and
    // id:7#2.
    QHash<QString, int> seen;
    for (const Json& item : announcements) {
        const bool hasId = item.is_object() && item.contains("id") && !item["id"].is_null();
        // The prefixes keep an entry whose id is 0 apart from one without an id at place 0.
        QString key = hasId ? u"id:"_s + textOf(item["id"]) : u"at:"_s + QString::number(keys.size());
        // An id that repeats still gets a row of its own.
        if (const int repeats = seen[key]++)
            key += u'#' + QString::number(repeats);
        keys.append(key);
    }
    return keys;
}

void AnnouncementsModel::componentComplete()
{
    // Must come before refresh, since a fetch without services returns at once.
    m_services = panelPageServices(this);
    refresh();
}

int AnnouncementsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AnnouncementsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Json& item = m_rows.at(index.row());
    const bool map = item.is_object();
    switch (role) {
    case TitleRole:
        if (map && item.contains("title") && !item["title"].is_null())
            return textOf(item["title"]);
        return QStringLiteral("无标题");
    case ContentRole:
        return map && item.contains("content") ? textOf(item["content"]) : QString();
    case DateRole:
        return announcementDateOf(item);
    case KeyRole:
        // The bare id or row number, without the prefix and repeat suffix that keysOf adds.
        return map && item.contains("id") && !item["id"].is_null() ? textOf(item["id"]) : QString::number(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> AnnouncementsModel::roleNames() const
{
    return { { TitleRole, "title" }, { ContentRole, "content" }, { DateRole, "date" }, { KeyRole, "key" } };
}

void AnnouncementsModel::refresh()
{
    runDetached(fetchAnnouncements(), QStringLiteral("announcements"));
}

QCoro::Task<void> AnnouncementsModel::fetchAnnouncements()
{
    if (!m_services || !m_services->api)
        co_return;
    // The model can be destroyed while the answer is awaited, so members are touched afterwards
    // only if this guard still holds.
    QPointer<AnnouncementsModel> self(this);
    // A counter and not a flag: with two loads under way, loading stays true until both have
    // ended.
    ++m_loads;
    Q_EMIT loadingChanged();
    try {
        QCoro::Task<Json> asking = m_services->api->notice();
        const Json answer = co_await asking;
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        // An answer of another shape leaves the shown rows as they are.
        if (self && answer.is_object() && data != answer.end() && data->is_array()) {
            const qsizetype before = m_rows.size();
            const Json& list = *data;
            const auto value = [&list](qsizetype at) -> const Json& { return list[size_t(at)]; };
            const auto differs = [&list](const Json& shown, qsizetype at) -> unsigned { return shown != list[size_t(at)]; };
            const auto leftovers = m_rows.sync(keysOf(list), value, *this, differs);
            // Replacing or moving rows without changing their number sends no count signal.
            if (m_rows.size() != before)
                Q_EMIT countChanged();
        }
    } catch (const std::exception& error) {
        // A failed load is only logged; the rows stay, and control goes on to lower the load
        // counter below.
        logAppMessage(QStringLiteral("Fetch announcements error: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    --m_loads;
    Q_EMIT loadingChanged();
}

} // namespace vantorel
