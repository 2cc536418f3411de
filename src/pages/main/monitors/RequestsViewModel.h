#pragma once

// The requests page: the requests the core reported (requestsProvider),
// newest first, refreshed at most every 300 ms (throttle tag requests),
// filtered by the search of the connections page.

#include "common/CappedList.h"
#include "pages/main/monitors/ArrivalMirror.h"
#include "pages/main/monitors/TrackerPageModel.h"
#include "store/state/Subscription.h"

namespace vantorel {

// Not final: QML derives from element types.
class RequestsViewModel : public vantorel::TrackerPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RequestsViewModel)

public:
    static constexpr int kRefreshWindowMs = 300;

    explicit RequestsViewModel(QObject* parent = nullptr);
    ~RequestsViewModel() override;

    void attach(const MonitorPageServices& services) override;

protected:
    void showRows() override;

private:
    void requestRefresh();

    CappedList<TrackerInfo> m_snapshot;
    ArrivalMirror<TrackerInfo> m_mirror;
    Subscription m_subscription;
};

} // namespace vantorel
