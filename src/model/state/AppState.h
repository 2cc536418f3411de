#pragma once

#include "common/CappedList.h"
#include "model/RecordSupport.h"
#include "model/protocol/ExternalProvider.h"
#include "model/protocol/Group.h"
#include "model/protocol/Log.h"
#include "model/protocol/TrackerInfo.h"
#include "model/protocol/Traffic.h"
#include "model/state/AppPackage.h"
#include "model/state/Brightness.h"
#include "model/state/SystemUiOverlayStyle.h"
#include "model/state/ViewSize.h"
#include "model/view/ViewEnums.h"

#include <optional>

namespace vantorel {

// The runtime state made once at start-up; its only use is to give the runtime
// state providers their first values. The capped lists compare by identity.
struct AppState final {
    bool isInit = false;
    bool backBlock = false;
    PageLabel pageLabel = PageLabel::dashboard;
    QList<AppPackage> packages;
    // Counter that asks the proxies page to sort again.
    qint64 sortNum = 0;
    ViewSize viewSize;
    Real sideWidth;
    // Delay results by test URL, then by proxy name.
    OrderedMap<QString, OrderedMap<QString, std::optional<qint64>>> delayMap;
    QList<Group> groups;
    // Counter that triggers a new public-IP check.
    qint64 checkIpNum = 0;
    Brightness brightness = Brightness::dark;
    // Milliseconds the proxy session has run; absent while stopped.
    std::optional<qint64> runTime;
    QList<ExternalProvider> providers;
    std::optional<QString> localIp;
    CappedList<TrackerInfo> requests {1000};
    // The operating system's major version.
    qint64 version = 0;
    CappedList<Log> logs {1000};
    CappedList<Traffic> traffics {30};
    Traffic totalTraffic;
    bool realTunEnable = false;
    bool loading = false;
    SystemUiOverlayStyle systemUiOverlayStyle;
    CoreStatus coreStatus = CoreStatus::connecting;

    friend bool operator==(const AppState&, const AppState&) = default;
    QString toString() const;
};

size_t qHash(const AppState& r, size_t seed = 0);

} // namespace vantorel
