/*
 * Defines a plain value record with defaults, memberwise equality, text and JSON forms, and a
 * matching hash so it can serve as a key in Qt hash containers.
 */
#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// Per-application access control of the VPN mode.
struct AccessControlProps final {
    bool enable = false;
    AccessControlMode mode = AccessControlMode::rejectSelected;
    QList<QString> acceptList;
    QList<QString> rejectList;
    AccessSortType sort = AccessSortType::none;
    bool isFilterSystemApp = true;
    bool isFilterNonInternetApp = true;

    friend bool operator==(const AccessControlProps&, const AccessControlProps&) = default;
    QString toString() const;

    Json toJson() const;
    static AccessControlProps fromJson(const Json& json);
};

// Hashes the same seven fields that equality compares, so equal records hash alike under one seed;
// keep both in step.
inline size_t qHash(const AccessControlProps& r, size_t seed = 0)
{
    return hashRecord(seed, u"AccessControlProps", r.enable, r.mode, r.acceptList, r.rejectList, r.sort,
        r.isFilterSystemApp, r.isFilterNonInternetApp);
}

} // namespace vantorel
