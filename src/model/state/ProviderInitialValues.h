#pragma once

// The built-in initial values of the state providers that the app sets: what a
// provider holds when it is first read and the container has no override for it.
// One member per provider, named as the provider without "Provider"; the
// families give their value for any argument. The persisted providers of the
// stored configuration take theirs from the configuration records.
//
// Every instance holds fresh values: each capped list is its own list, so take
// one instance per container and hand each provider its own member.

#include "common/CappedList.h"
#include "model/RecordSupport.h"
#include "model/profile/Profile.h"
#include "model/protocol/ExternalProvider.h"
#include "model/protocol/Group.h"
#include "model/protocol/Log.h"
#include "model/protocol/TrackerInfo.h"
#include "model/protocol/Traffic.h"
#include "model/state/AppPackage.h"
#include "model/state/Brightness.h"
#include "model/state/NetworkDetectionState.h"
#include "model/state/SystemUiOverlayStyle.h"
#include "model/state/ViewSize.h"
#include "model/view/ViewEnums.h"

#include <optional>

namespace vantorel {

struct ProviderInitialValues final {
    bool realTunEnable = false;
    bool init = false;
    bool backBlock = false;
    // Capacity 0: no limit.
    CappedList<Log> logs {0};
    CappedList<TrackerInfo> requests {0};
    CappedList<Traffic> traffics {0};
    QList<ExternalProvider> providers;
    QList<AppPackage> packages;
    Brightness systemBrightness = Brightness::dark;
    Traffic totalTraffic {qint64(0), qint64(0)};
    std::optional<QString> localIp;
    std::optional<qint64> runTime;
    ViewSize viewSize {0.0, 0.0};
    Real sideWidth {0.0};
    PageLabel currentPageLabel = PageLabel::dashboard;
    qint64 sortNum = 0;
    qint64 checkIpNum = 0;
    qint64 version = 0;
    QList<Group> groups;
    OrderedMap<QString, OrderedMap<QString, std::optional<qint64>>> delayDataSource;
    SystemUiOverlayStyle systemUiOverlayStyleState;
    CoreStatus coreStatus = CoreStatus::disconnected;
    NetworkDetectionState networkDetection {true, std::nullopt};
    std::optional<QString> authToken;
    // Until the database's profile stream delivers a list.
    QList<Profile> profiles;

    // Families: one member per argument.
    static QString query(QueryTag) { return {}; }
    static bool loading(LoadingTag) { return false; }
    // The ids a page has selected for a bulk action.
    static OrderedSet<qint64> selectedItems(const QString&) { return {}; }
    static AnyValue selectedItem(const QString&) { return {}; }
    static bool isUpdating(const QString&) { return false; }
};

} // namespace vantorel
