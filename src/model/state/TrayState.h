#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Group.h"
#include "model/state/Brightness.h"

#include <optional>

namespace vantorel {

// Everything the tray menu is built from.
struct TrayState final {
    Mode mode = Mode::rule;
    // Mixed listener port.
    qint64 port = 0;
    bool autoLaunch = false;
    bool systemProxy = false;
    bool tunEnable = false;
    // The proxy session runs.
    bool isStart = false;
    std::optional<QString> locale;
    Brightness brightness = Brightness::dark;
    // Offered in the menu.
    QList<Group> groups;
    // Chosen proxy per group name.
    OrderedMap<QString, QString> selectedMap;
    bool showTrayTitle = false;

    friend bool operator==(const TrayState&, const TrayState&) = default;
    QString toString() const;
};

inline size_t qHash(const TrayState& r, size_t seed = 0)
{
    return hashRecord(seed, u"TrayState", r.mode, r.port, r.autoLaunch, r.systemProxy, r.tunEnable, r.isStart, r.locale, r.brightness, r.groups, r.selectedMap, r.showTrayTitle);
}

} // namespace vantorel
