#pragma once

#include "account/UserInfo.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace vantorel {

// A traffic figure: "-" when absent or empty; a text with a unit (G, M, K)
// or one that is not a number as it is; else a byte count in GB, MB, KB
// (powers of 1000, two decimals) or B.
QString parseTrafficText(const std::optional<QString>& text);

// The traffic bar's colour by the remaining fraction: red up to 0.2, amber
// below 0.5, green from 0.5.
QColor trafficBarColor(double remaining);

// What the account page's plan card shows for the cached account data.
struct PlanCardInfo {
    // A plan name other than empty or "无订阅" (the plan-status rule).
    bool hasPlan = false;
    bool expired = false;
    bool active = false;
    // tfPercentage / 100 in 0..1; 0 without it.
    double remaining = 0;
    QString planName;
    // Empty: no expiry line.
    QString expiry;
    QString used;
    QString total;
    // Empty: no remaining text (none, or the same as the total).
    QString residue;
    // 1..30, else none.
    std::optional<int> resetDays;
};
PlanCardInfo planCardOf(const std::optional<UserInfo>& info, const QDateTime& now = QDateTime::currentDateTime());

} // namespace vantorel
