/*
 * Turns cached user info into the texts, flags and numbers of the plan card. Traffic figures go
 * through one formatter that passes on what it cannot read as a number, and the remaining share is
 * brought into a fixed range from which the bar colour is chosen.
 */
#include "pages/panel/account/PlanCard.h"

#include "pages/panel/home/PanelHelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vantorel {

// For example, "1500000" becomes "1.50 MB" and "512" becomes "512.0 B", while "20 GB" is returned
// unchanged.
QString parseTrafficText(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return QStringLiteral("-");
    static const QRegularExpression unit(QStringLiteral("[GMKgmk]"));
    if (text->contains(unit))
        return *text;
    bool ok = false;
    const double v = text->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return *text;
    if (v >= 1e9)
        return QString::number(v / 1e9, 'f', 2) + QStringLiteral(" GB");
    if (v >= 1e6)
        return QString::number(v / 1e6, 'f', 2) + QStringLiteral(" MB");
    if (v >= 1e3)
        return QString::number(v / 1e3, 'f', 2) + QStringLiteral(" KB");
    // The shortest form that reads back, always with a fractional part.
    QString plain = QString::number(v);
    if (!plain.contains(u'.') && !plain.contains(u'e'))
        plain += QStringLiteral(".0");
    return plain + QStringLiteral(" B");
}

QColor trafficBarColor(double remaining)
{
    // Written as a negation so that NaN also ends up red, since every comparison with it is false.
    if (!(remaining > 0.2))
        return QColor(0xEF4444);
    if (remaining >= 0.5)
        return QColor(0x10B981);
    return QColor(0xF59E0B);
}

PlanCardInfo planCardOf(const std::optional<UserInfo>& info, const QDateTime& now)
{
    PlanCardInfo card;
    if (!info)
        return card;
    const SubscriptionStatus status = subscriptionStatusOf(info, now);
    card.hasPlan = status != SubscriptionStatus::noPlan;
    card.expired = status == SubscriptionStatus::expired;
    card.active = card.hasPlan && !card.expired;
    // A percentage of 35 gives 0.35 and 140 is cut to 1. NaN is kept out first, because clamp
    // would let it through.
    if (info->tfPercentage && std::isfinite(*info->tfPercentage))
        card.remaining = std::clamp(*info->tfPercentage / 100.0, 0.0, 1.0);
    card.planName = info->planName.value_or(QStringLiteral("-"));
    card.expiry = info->expired.value_or(QString());
    card.used = parseTrafficText(info->useTf);
    card.total = parseTrafficText(info->transfer_enable);
    const QString residue = info->residue.value_or(QString()).trimmed();
    if (!residue.isEmpty() && residue != info->transfer_enable.value_or(QString()).trimmed())
        card.residue = parseTrafficText(info->residue);
    // Values such as 0 or 45 leave resetDays unset.
    if (info->days && *info->days >= 1 && *info->days <= 30)
        card.resetDays = int(*info->days);
    return card;
}

} // namespace vantorel
