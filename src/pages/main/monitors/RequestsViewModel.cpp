/*
 * Keeps the latest reported requests and turns them into rows keyed by arrival number. A report
 * only replaces the snapshot and asks for a throttled refresh; the refresh syncs the mirror and
 * the state's list, then rebuilds the rows. showRows works from that list, so a changed query
 * takes effect without waiting for the throttle.
 */
#include "pages/main/monitors/RequestsViewModel.h"

#include "common/Throttler.h"
#include "pages/main/monitors/TrackerTexts.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QTimer>

namespace vantorel {

RequestsViewModel::RequestsViewModel(QObject* parent)
    : TrackerPageModel(QStringLiteral("request"), parent)
{
}

RequestsViewModel::~RequestsViewModel() = default;

void RequestsViewModel::attach(const MonitorPageServices& services)
{
    m_services = services;
    // The controller must not be null here; componentComplete checks it before calling attach.
    m_container = &services.controller->container();
    m_snapshot = m_container->requestsProvider.value();
    m_mirror.sync(m_snapshot, m_state.trackerInfos);
    showRows();
    m_subscription = m_container->requestsProvider.listen(
        [this](const CappedList<TrackerInfo>&, const CappedList<TrackerInfo>& next) {
            m_snapshot = next;
            requestRefresh();
        });
}

void RequestsViewModel::requestRefresh()
{
    Throttler& throttler = m_services.throttler ? *m_services.throttler : Throttler::instance();
    throttler.throttle(
        FunctionTag::requests,
        [this] {
            // After the frame, with the latest snapshot by then.
            QTimer::singleShot(0, this, [this] {
                if (m_mirror.sync(m_snapshot, m_state.trackerInfos))
                    showRows();
            });
        },
        std::chrono::milliseconds(kRefreshWindowMs), false, this);
}

void RequestsViewModel::showRows()
{
    QList<TrackerListModel::Key> keys;
    const QList<TrackerInfo>& infos = m_state.trackerInfos;
    const quint64 first = m_mirror.firstNumber();
    keys.reserve(infos.size());
    const QStringList parts = trackerQueryParts(m_state.query);
    // Walks backwards to put the newest first. With first number 5 and three infos the keys are 7,
    // 6, 5, and key 6 finds its record at place 6 - 5 = 1.
    for (qsizetype i = infos.size(); i-- > 0;)
        if (matchesTrackerParts(infos.at(i), parts, m_state.keywords))
            keys.append({first + quint64(i), QString()});
    // Comparing is off, so a row whose arrival number stays in the list keeps the record it
    // already has.
    m_model->sync(keys, [&](qsizetype at) -> const TrackerInfo& { return infos.at(qsizetype(keys.at(at).first - first)); },
        false);
    rowsShown();
}

} // namespace vantorel
