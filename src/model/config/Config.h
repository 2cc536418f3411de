#pragma once

#include "model/RecordSupport.h"
#include "model/config/AppSettingProps.h"
#include "model/config/ClashConfig.h"
#include "model/config/DAVProps.h"
#include "model/config/HotKeyAction.h"
#include "model/config/NetworkProps.h"
#include "model/config/ProxiesStyleProps.h"
#include "model/config/ThemeProps.h"
#include "model/config/VpnProps.h"
#include "model/config/WindowProps.h"

namespace vantorel {

// The whole stored configuration, saved as one JSON text.
struct Config final {
    std::optional<qint64> currentProfileId;
    bool overrideDns = false;
    QList<HotKeyAction> hotKeyActions;
    AppSettingProps appSettingProps;
    // Absent until WebDAV is configured.
    std::optional<DAVProps> davProps;
    NetworkProps networkProps;
    VpnProps vpnProps;
    ThemeProps themeProps = defaultThemeProps();
    ProxiesStyleProps proxiesStyleProps;
    WindowProps windowProps;
    ClashConfig patchClashConfig;

    friend bool operator==(const Config&, const Config&) = default;
    QString toString() const;

    // Every key, always, in order, null for an absent part; never the WebDAV password.
    Json toJson() const;
    // Each part takes its default when absent. Only "themeProps", the dashboard
    // card list and the tun, dns and geox-url sections of the patch also take
    // their default when unreadable; any other error throws JsonError, and the
    // stored configuration counts as damaged.
    static Config fromJson(const Json& json);
};

inline size_t qHash(const Config& r, size_t seed = 0)
{
    return hashRecord(seed, u"Config", r.currentProfileId, r.overrideDns, r.hotKeyActions, r.appSettingProps,
        r.davProps, r.networkProps, r.vpnProps, r.themeProps, r.proxiesStyleProps, r.windowProps, r.patchClashConfig);
}

// Nothing stored gives the default Config; a stored object is read by
// Config::fromJson (and may throw JsonError).
Config configFromJsonOrDefault(const std::optional<Json>& json);

} // namespace vantorel
