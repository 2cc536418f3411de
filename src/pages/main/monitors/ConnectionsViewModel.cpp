#include "pages/main/monitors/ConnectionsViewModel.h"

#include "common/BackgroundTask.h"
#include "common/Detached.h"
#include "components/PageClock.h"
#include "pages/main/monitors/TrackerTexts.h"
#include "store/AppController.h"

#include <QCoroFuture>
#include <QPointer>
#include <QTimer>

namespace vantorel {

ConnectionsViewModel::ConnectionsViewModel(QObject* parent)
    : TrackerPageModel(QStringLiteral("connection"), parent)
{
}

ConnectionsViewModel::~ConnectionsViewModel() = default;

void ConnectionsViewModel::attach(const MonitorPageServices& services)
{
    m_services = services;
    m_container = &services.controller->container();
    pollConnections();
}

void ConnectionsViewModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (!active)
        m_pollAlarm.reset();
    else if (m_container && !m_polling && !m_pollAlarm)
        pollConnections();
}

void ConnectionsViewModel::pollConnections()
{
    m_pollAlarm.reset();
    m_polling = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_active) {
            m_polling = false;
            return;
        }
        runDetached(pollOnce(), QStringLiteral("connections poll"));
    });
}

QCoro::Task<> ConnectionsViewModel::pollOnce()
{
    QPointer<ConnectionsViewModel> self(this);
    co_await refreshConnections();
    if (!self)
        co_return;
    m_polling = false;
    if (m_active)
        m_pollAlarm = pageClockOf(this).after(std::chrono::milliseconds(kPollIntervalMs), [this] { pollConnections(); });
}

QCoro::Task<> ConnectionsViewModel::refreshConnections()
{
    if (!m_services.getConnections)
        co_return;
    QPointer<ConnectionsViewModel> self(this);
    const quint64 request = ++m_sent;
    std::optional<QList<TrackerInfo>> list;
    try {
        QCoro::Task<std::optional<QList<TrackerInfo>>> fetching = m_services.getConnections();
        list = co_await fetching;
    } catch (const std::exception&) {
        // An answer that is not a list is no list; the next poll asks again.
        list.reset();
    }
    if (!self)
        co_return;
    // The answer of a later request already came: this one would bring back closed connections.
    if (request < m_answered)
        co_return;
    m_answered = request;
    if (!list)
        co_return;
    // Numbered, compared with the shown answer, filtered and planned as row
    // steps off this thread; the rows then only replay the steps.
    for (;;) {
        const quint64 generation = m_shownGeneration;
        const quint64 rowsRevision = m_model->rowsRevision();
        QFuture<PreparedConnections> preparing;
        {
            // Named first, captured by (shared) copy: GCC 12 mangles an
            // init-capture built in a coroutine. Gone before the wait, so
            // the shown answer's last owner is never this frame.
            const QList<TrackerInfo> infos = *list;
            const PreparedConnections against = m_shown;
            const QList<TrackerListModel::Key> rows = m_model->keys();
            const QStringList parts = trackerQueryParts(m_state.query);
            const QStringList keywords = m_state.keywords;
            preparing = runInBackground([infos, against, rows, parts, keywords] {
                PreparedConnections next = prepareConnections(infos, against);
                planConnectionRows(next, rows, parts, keywords);
                return next;
            });
        }
        PreparedConnections prepared = co_await preparing;
        if (!self || request < m_answered)
            co_return;
        // Another answer or query was shown meanwhile: the plan no longer fits.
        if (generation != m_shownGeneration || rowsRevision != m_model->rowsRevision())
            continue;
        PreparedConnections before = std::exchange(m_shown, std::move(prepared));
        ++m_shownGeneration;
        QList<TrackerInfo> shown = std::exchange(m_state.trackerInfos, m_shown.infos);
        m_model->apply(m_shown.plan, [this](qsizetype at) { return m_shown.records.at(m_shown.rowPlaces.at(at)); });
        rowsShown();
        // Thousands of records: their frees are no work for this thread.
        releaseInBackground(std::make_pair(std::move(before), std::move(shown)));
        co_return;
    }
}

void ConnectionsViewModel::showRows()
{
    QList<TrackerListModel::Key> keys;
    QList<qsizetype> places;
    const QList<TrackerInfo>& infos = m_shown.infos;
    keys.reserve(infos.size());
    const QStringList parts = trackerQueryParts(m_state.query);
    places.reserve(infos.size());
    for (qsizetype i = 0; i < infos.size(); ++i) {
        if (!matchesTrackerParts(infos.at(i), parts, m_state.keywords))
            continue;
        keys.append({m_shown.numbers.at(i), QString()});
        places.append(i);
    }
    m_model->sync(keys, [&](qsizetype at) -> const std::shared_ptr<const TrackerInfo>& {
        return m_shown.records.at(places.at(at));
    }, false);
    rowsShown();
}

QCoro::Task<> ConnectionsViewModel::closeThenRefresh(QCoro::Task<bool> closing)
{
    // Sent before the refresh, so the core answers the refresh without it; not awaited.
    runDetached(std::move(closing), QStringLiteral("close connections"));
    co_await refreshConnections();
}

void ConnectionsViewModel::closeAllConnections()
{
    if (!m_services.closeConnections)
        return;
    runDetached(closeThenRefresh(m_services.closeConnections()), QStringLiteral("close all connections"));
}

void ConnectionsViewModel::closeOneConnection(const QString& id)
{
    if (!m_services.closeConnection)
        return;
    runDetached(closeThenRefresh(m_services.closeConnection(id)), QStringLiteral("close a connection"));
}

} // namespace vantorel
