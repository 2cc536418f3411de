/*
 * Turns the service's plan, payment, order and coupon records into the texts and amounts the store
 * pages show. The functions keep no state beyond constant tables and compiled patterns, and two
 * number readers set their tolerance: parsedNumber also accepts numeric text for plan prices and
 * fees, numberOrZero takes real numbers only for order amounts. Amounts arriving in hundredths are
 * divided by 100 here, so callers get currency units; a PaymentMethod is the exception and keeps
 * its fixed fee as sent.
 */
#include "pages/panel/store/StoreLogic.h"

#include "account/AnswerRecords.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vantorel {

using answerrecord::textForm;

namespace {

// Tags are removed before the entities are decoded, so an escaped "&lt;b&gt;" stays as the visible
// text "<b>". Blanks are collapsed last to include those made from "&nbsp;": "<b>10&nbsp; GB</b>"
// becomes "10 GB".
QString cleanSegment(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    text.remove(tag);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(blanks, QStringLiteral(" "));
    return text.trimmed();
}

// A value's number: a number as it is, a text parsed, anything else 0.
double parsedNumber(const Json& value)
{
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double parsed = textForm(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0;
}

double numberOrZero(const Json& object, const char* key)
{
    if (!object.is_object())
        return 0;
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

// As a decimal number is usually written, always with a fraction: 3.0, 2.5.
QString fractionText(double value)
{
    // The shortest form that reads back as the same value: 3 gives "3" and gets ".0" added, 2.5
    // stays, and a form with an exponent is left alone.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u"inf") && !text.contains(u"nan"))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QStringList reducePlanDescription(const QString& html)
{
    QStringList lines;
    // The lazy group stops at the nearest closing tag, so two neighbouring items give two lines,
    // and the dot option lets one item span several source lines.
    static const QRegularExpression item(QStringLiteral("<li[^>]*>(.*?)</li>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QString line = cleanSegment(it.next().captured(1));
        if (!line.isEmpty())
            lines.append(line);
    }
    // Once an item has given a line, text outside the list items is dropped.
    if (!lines.isEmpty())
        return lines;
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(
        QStringLiteral("</(p|div|li|h[1-6])>"), QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    text.replace(lineBreak, QStringLiteral("\n"));
    // The breaks must become newlines before cleanSegment strips the tags, or the lines would run
    // together. "<p>A</p><p>B" turns into "<p>A", newline, "<p>B", and so gives "A" and "B".
    text.replace(blockEnd, QStringLiteral("\n"));
    for (const QString& segment : text.split(u'\n')) {
        const QString line = cleanSegment(segment);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QString planLineText(const QString& line)
{
    static const QRegularExpression mark(QStringLiteral("^[-•]\\s*"));
    // Takes off one mark only: "- 5 GB" becomes "5 GB", but "-- x" becomes "- x".
    QString text = line;
    const QRegularExpressionMatch match = mark.match(text);
    if (match.hasMatch())
        text.remove(0, match.capturedLength());
    return text;
}

const QList<PeriodKind>& periodKinds()
{
    // The row order is also the order in which collectPlanPeriods lists a plan's options. The two
    // labels differ only in the reset row.
    static const QList<PeriodKind> kinds = {
        { "monthly", "month_price", "panelPeriodMonthly", "panelPeriodMonthly" },
        { "quarterly", "quarter_price", "panelPeriodQuarterly", "panelPeriodQuarterly" },
        { "half_yearly", "half_year_price", "panelPeriodHalfYearly", "panelPeriodHalfYearly" },
        { "yearly", "year_price", "panelPeriodYearly", "panelPeriodYearly" },
        { "two_yearly", "two_year_price", "panelPeriodTwoYearly", "panelPeriodTwoYearly" },
        { "three_yearly", "three_year_price", "panelPeriodThreeYearly", "panelPeriodThreeYearly" },
        { "onetime", "onetime_price", "panelPeriodOnetime", "panelPeriodOnetime" },
        { "reset_traffic", "reset_price", "panelPeriodReset", "panelPeriodResetShort" },
    };
    return kinds;
}

std::optional<QString> historyPeriodLabelKey(const QString& period)
{
    for (const PeriodKind& kind : periodKinds()) {
        if (period == QLatin1String(kind.namedKey) || period == QLatin1String(kind.priceKey))
            return QString::fromLatin1(kind.historyLabelKey);
    }
    return std::nullopt;
}

bool isResetPeriod(const QString& key)
{
    return key == u"reset_traffic" || key == u"reset_price";
}

QList<PlanPeriodOption> collectPlanPeriods(const Json& plan, const std::optional<PanelAppConfig>& config)
{
    bool named = false;
    // A given panel type decides alone: any other than "xboard", in whatever case, selects the
    // price keys even if the plan has "monthly". The plan's own keys are consulted only without a
    // type.
    if (config && config->panelType)
        named = config->panelType->toLower() == u"xboard";
    else
        named = plan.is_object() && (plan.contains("monthly") || plan.contains("yearly") || plan.contains("quarterly"));
    QList<PlanPeriodOption> options;
    if (!plan.is_object())
        return options;
    for (const PeriodKind& kind : periodKinds()) {
        const char* key = named ? kind.namedKey : kind.priceKey;
        const auto it = plan.find(key);
        // A missing or null price means the period is not sold. A price of 0 is kept as an option,
        // and so is an unreadable text, which parsedNumber makes 0.
        if (it == plan.end() || it->is_null())
            continue;
        // With the price keys 990 becomes 9.9; with the named keys 9.9 is already in currency
        // units and stays.
        const double price = parsedNumber(*it);
        options.append({ QString::fromLatin1(kind.labelKey), QString::fromLatin1(key), named ? price : price / 100 });
    }
    return options;
}

QString formatTilePrice(double price)
{
    // The bound keeps the cast within the range of qint64. 12 is shown as "12" and 12.5 as
    // "12.50"; infinite values fail the bound and go to formatAmount.
    if (price == std::floor(price) && std::abs(price) < 1e15)
        return QString::number(static_cast<qint64>(price));
    return formatAmount(price);
}

QString formatAmount(double amount)
{
    return QString::number(amount, 'f', 2);
}

PaymentMethod paymentMethodFromJson(const Json& json, const QString& unknownName)
{
    answerrecord::requireObject(json, QStringLiteral("Payment method"));
    PaymentMethod method;
    method.id = answerrecord::textMember(json, "id", QString());
    method.name = answerrecord::textMember(json, "name", unknownName);
    // A missing fee is 0, and a fee sent as text is read as well: "150" gives 150.
    const auto fee = [&json](const char* key) {
        const auto it = json.find(key);
        return it == json.end() ? 0.0 : parsedNumber(*it);
    };
    method.fixedFee = fee("handling_fee_fixed");
    method.percentFee = fee("handling_fee_percent");
    return method;
}

QString feeText(const PaymentMethod& method, const QString& currencySymbol, const QString& noFee)
{
    const QString head = QStringLiteral("手续费: ");
    // The fixed fee comes in hundredths, as the order's amounts do.
    const QString fixed = currencySymbol + formatAmount(method.fixedFee / 100);
    // A fixed fee of 150 and a percentage of 2.5 with the symbol "$" read "$1.50 + 2.5%" after the
    // head. Only fees above 0 are named.
    const QString percent = fractionText(method.percentFee) + u'%';
    if (method.fixedFee > 0 && method.percentFee > 0)
        return head + fixed + QStringLiteral(" + ") + percent;
    if (method.fixedFee > 0)
        return head + fixed;
    if (method.percentFee > 0)
        return head + percent;
    return noFee;
}

OrderAmounts orderAmounts(const Json& detail, const PaymentMethod& method)
{
    OrderAmounts amounts;
    amounts.total = numberOrZero(detail, "total_amount") / 100;
    amounts.discount = numberOrZero(detail, "discount_amount") / 100;
    const double surplus = numberOrZero(detail, "surplus_amount");
    const double balance = numberOrZero(detail, "balance_amount");
    amounts.deduction = (surplus + balance) / 100;
    // Each part is tested by itself, so one positive part is enough to show the deduction.
    amounts.hasDeduction = surplus > 0 || balance > 0;
    // The percentage applies to the total after discount and deduction. For a total of 10, 2.5
    // percent and a fixed fee of 150, the fee is 0.25 + 1.50 = 1.75 and the payable amount 11.75.
    amounts.fee = method.percentFee / 100 * amounts.total + method.fixedFee / 100;
    amounts.payable = amounts.total + amounts.fee;
    // Adds back what was taken off: a total of 10 with a discount of 2 and a deduction of 3 gives
    // a list price of 15. The fee is not part of it.
    amounts.listPrice = amounts.total + amounts.discount + amounts.deduction;
    // A payable amount of 0 or below counts as free.
    amounts.free = !(amounts.payable > 0);
    return amounts;
}

std::optional<double> couponSaving(const CouponResult& coupon, double periodPrice)
{
    // A value of 500 saves 5 whatever the period costs; the result is not capped at the period's
    // price.
    if (coupon.type == 1)
        return coupon.value / 100;
    // A value of 15 on a price of 20 saves 20 * 15 / 100 = 3.
    if (coupon.type == 2)
        return periodPrice * coupon.value / 100;
    return std::nullopt;
}

std::optional<QUrl> webLinkOf(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative link has no scheme and is refused here, so the caller gets only complete
    // addresses.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString loggableUrl(const QUrl& url)
{
    // A port stays in the result when the address has one.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QVariantMap jsonToVariantMap(const Json& json)
{
    if (!json.is_object())
        return {};
    // The two JSON types are bridged through text. The resulting map is sorted by key, so the
    // record's member order is not kept.
    const QByteArray text = QByteArray::fromStdString(json.dump());
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

Json variantMapToJson(const QVariantMap& map)
{
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
    // The last argument turns exceptions off: text that cannot be parsed gives a discarded value
    // instead of a throw.
    return Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
}

} // namespace vantorel
