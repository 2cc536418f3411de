#pragma once

// What the store pages work out from the service's records: plan
// descriptions, the periods a plan sells, payment-method fees, the amounts of
// an order, coupon savings, and which links may leave the app.

#include "account/PanelAppConfig.h"
#include "common/Json.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace vantorel {

// The lines of a plan's HTML description: its list items, else the text
// split at line breaks and closing block tags; tags removed, five entities
// decoded, blanks collapsed, empty lines dropped.
QStringList reducePlanDescription(const QString& html);
// A description line as the card shows it: without a leading "-" or "•".
QString planLineText(const QString& line);

// One row of the period table: the key of the named set, that of the price
// set, and the message keys of the store's and of the order history's label.
struct PeriodKind {
    const char* namedKey;
    const char* priceKey;
    const char* labelKey;
    const char* historyLabelKey;
};
const QList<PeriodKind>& periodKinds();
// The order history's label key of a period text (either set); none for others.
std::optional<QString> historyPeriodLabelKey(const QString& period);
bool isResetPeriod(const QString& key);

struct PlanPeriodOption {
    QString labelKey;
    // The plan's key that holds the price; sent as the order's period.
    QString key;
    // In currency units.
    double price = 0;
    friend bool operator==(const PlanPeriodOption&, const PlanPeriodOption&) = default;
};
// The named keys for an "xboard" panel, or, without a panel type, for a
// plan that has "monthly", "quarterly" or "yearly"; the price keys (in
// hundredths) otherwise.
QList<PlanPeriodOption> collectPlanPeriods(const Json& plan, const std::optional<PanelAppConfig>& config);
// A tile's price: whole prices without decimals, others with two.
QString formatTilePrice(double price);
// Two decimals.
QString formatAmount(double amount);

struct PaymentMethod {
    QString id;
    QString name;
    // Both as the service sends them; the fixed fee in hundredths.
    double fixedFee = 0;
    double percentFee = 0;
};
// A method of the "paymentMethod" answer; throws AccountRecordError unless an object.
PaymentMethod paymentMethodFromJson(const Json& json, const QString& unknownName);
// The fee line under a method's name; `noFee` when it has none.
QString feeText(const PaymentMethod& method, const QString& currencySymbol, const QString& noFee);

// The amounts of an order detail in currency units; members that are no
// number count as 0.
struct OrderAmounts {
    double total = 0;
    double discount = 0;
    double deduction = 0;
    double fee = 0;
    double payable = 0;
    double listPrice = 0;
    bool free = true;
    bool hasDeduction = false;
};
OrderAmounts orderAmounts(const Json& detail, const PaymentMethod& method);

// A checked coupon: type 1 saves value hundredths, type 2 value percent of
// the period's price; other types save nothing.
struct CouponResult {
    double type = 0;
    double value = 0;
};
std::optional<double> couponSaving(const CouponResult& coupon, double periodPrice);

// A link from the service that may open: http(s) with a host only.
std::optional<QUrl> webLinkOf(const QString& text);
// An address for the log: scheme, host and path, never user, query or fragment.
QString loggableUrl(const QUrl& url);

// Plan records travel to QML and back as variant maps.
QVariantMap jsonToVariantMap(const Json& json);
Json variantMapToJson(const QVariantMap& map);

} // namespace vantorel
