/*
 * Loads the account's orders and turns them into filtered, paged, ready-to-show rows. A fetch
 * converts the answer into the order list, and the getters then derive the search result, the page
 * and the row maps from it on demand, so no derived list has to be kept in step. The list, the
 * query and the page index are the shared state, and one change signal makes bound views read
 * everything again. Labels are looked up when read, which lets a language switch refresh the texts
 * without a new request.
 */
#include "pages/panel/account/OrderHistoryModel.h"

#include "account/AccountApi.h"
#include "account/AccountLog.h"
#include "account/AccountSession.h"
#include "account/AnswerRecords.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/store/StoreLogic.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

} // namespace

OrderHistoryModel::OrderHistoryModel(QObject* parent)
    : AuthPageModel(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &OrderHistoryModel::changed);
}

// The switch has no default, so compilers can warn when a status is added; a value outside the
// enumerators still ends at the unknown label.
QString OrderHistoryModel::orderStatusLabel(OrderStatus status)
{
    switch (status) {
    case OrderStatus::pending:
        return texts().panelStatusPending();
    case OrderStatus::processing:
        return texts().panelStatusProcessing();
    case OrderStatus::cancelled:
        return texts().panelStatusCancelled();
    case OrderStatus::completed:
        return texts().panelStatusCompleted();
    case OrderStatus::discounted:
        return texts().panelStatusDiscounted();
    case OrderStatus::unknown:
        break;
    }
    return texts().panelStatusUnknown();
}

QString OrderHistoryModel::orderStatusColor(OrderStatus status)
{
    switch (status) {
    case OrderStatus::pending:
        return QStringLiteral("#F59E0B");
    case OrderStatus::processing:
        return QStringLiteral("#3B82F6");
    case OrderStatus::completed:
        return QStringLiteral("#22C55E");
    case OrderStatus::discounted:
        return QStringLiteral("#A855F7");
    case OrderStatus::cancelled:
    case OrderStatus::unknown:
        break;
    }
    return QStringLiteral("#9CA3AF");
}

QString OrderHistoryModel::periodLabel(const QString& period)
{
    const std::optional<QString> key = historyPeriodLabelKey(period);
    return key ? l10n::AppLocalizations::textForKey(*key) : period;
}

// A new query goes back to the first page, because the old index counted pages of another result.
// Setting the same query again also does so when a later page was stored.
void OrderHistoryModel::setQuery(const QString& query)
{
    if (m_query == query && m_pageIndex == 0)
        return;
    m_query = query;
    m_pageIndex = 0;
    Q_EMIT changed();
}

// Matching ignores case and uses the displayed period and status labels, so the same query can
// find other orders after a language change. The trade number is searched in full, although the
// rows show a short form.
QList<PanelOrder> OrderHistoryModel::filteredOrders() const
{
    if (m_query.isEmpty())
        return m_orders;
    const QString query = m_query.toLower();
    QList<PanelOrder> found;
    for (const PanelOrder& order : m_orders) {
        if (order.tradeNo.toLower().contains(query) || order.planName.toLower().contains(query)
            || periodLabel(order.period).toLower().contains(query)
            || orderStatusLabel(order.status).toLower().contains(query))
            found.append(order);
    }
    return found;
}

// Rounds up: 21 orders give (21 + 9) / 10 = 3 pages. An empty result still counts as one page,
// which keeps pageCount() - 1 from going below zero for the callers.
int OrderHistoryModel::pageCount() const
{
    const qsizetype count = filteredOrders().size();
    return static_cast<int>(std::clamp<qsizetype>((count + kPageSize - 1) / kPageSize, 1, 9999));
}

int OrderHistoryModel::pageIndex() const
{
    // A reload can leave fewer pages than the index had: the last one shows.
    return std::min(m_pageIndex, pageCount() - 1);
}

QList<PanelOrder> OrderHistoryModel::currentPageOrders() const
{
    const QList<PanelOrder> filtered = filteredOrders();
    // With 23 orders and page index 2, from is 20 and the three remaining orders are returned. An
    // empty list has from 0, which is not below its size, so no rows come back.
    const qsizetype from = qsizetype(pageIndex()) * kPageSize;
    if (from >= filtered.size())
        return {};
    return filtered.mid(from, std::min<qsizetype>(kPageSize, filtered.size() - from));
}

QVariantList OrderHistoryModel::currentPageOrderRows() const
{
    QVariantList rows;
    for (const PanelOrder& order : currentPageOrders()) {
        // Zero and negative amounts both count as free and show the symbol with a plain 0.
        const bool free = !(order.amount > 0);
        rows.append(QVariantMap {
            { QStringLiteral("tradeNo"), shortTradeNo(order.tradeNo) },
            { QStringLiteral("status"), orderStatusLabel(order.status) },
            { QStringLiteral("statusColor"), orderStatusColor(order.status) },
            { QStringLiteral("planName"), order.planName },
            { QStringLiteral("period"), periodLabel(order.period) },
            { QStringLiteral("amount"),
                free ? QString(m_currencySymbol + u'0') : QString(m_currencySymbol + formatAmount(order.amount)) },
            { QStringLiteral("free"), free },
            { QStringLiteral("date"), formatOrderDate(order.createdAt) },
        });
    }
    return rows;
}

QString OrderHistoryModel::countText() const
{
    if (!m_query.isEmpty())
        return texts().panelSearchResults(filteredOrders().size(), m_orders.size());
    return texts().panelTotalRecordsPrefix() + u' ' + QString::number(m_orders.size()) + u' '
        + texts().panelRecordsSuffix();
}

QString OrderHistoryModel::emptyText() const
{
    return m_query.isEmpty() ? texts().panelNoOrderHistory() : texts().panelNoMatchingOrders();
}

void OrderHistoryModel::previousPage()
{
    if (pageIndex() <= 0)
        return;
    // Steps from the clamped index, not the stored one: with 4 stored but only two pages left,
    // page 1 is showing and this goes to 0.
    m_pageIndex = pageIndex() - 1;
    Q_EMIT changed();
}

void OrderHistoryModel::nextPage()
{
    if (pageIndex() >= pageCount() - 1)
        return;
    m_pageIndex = pageIndex() + 1;
    Q_EMIT changed();
}

// The row counts within the current page, not within the whole list, so it must be resolved
// against the same filter and page the view shows.
void OrderHistoryModel::copyOrderNumber(int row)
{
    const QList<PanelOrder> page = currentPageOrders();
    if (row < 0 || row >= page.size())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(page[row].tradeNo);
    Q_EMIT copied(texts().panelOrderNumberCopied(shortTradeNo(page[row].tradeNo)));
}

void OrderHistoryModel::fetchOrderList()
{
    // One fetch at a time. The coroutine runs up to its first suspension inside the call, so
    // m_loading is already set when a second call can arrive.
    if (m_loading)
        return;
    runDetached(runFetch(), QStringLiteral("order list"));
}

// The outcome is collected in locals and stored in members only after the check that the model
// still exists, since it can be destroyed while the request is pending.
QCoro::Task<void> OrderHistoryModel::runFetch()
{
    QPointer<OrderHistoryModel> self(this);
    m_loading = true;
    m_errorText.clear();
    Q_EMIT changed();
    std::optional<QList<PanelOrder>> orders;
    QString error;
    try {
        AccountSession* session = m_services.session;
        // Throwing takes the same path as a failed request, so the user gets the retry text and
        // loading is ended below.
        if (!session || !m_services.api)
            throw std::runtime_error("no account service");
        double divisor = 100;
        if (const std::optional<PanelAppConfig> config = session->loadCachedAppConfig()) {
            if (config->currency_symbol && !config->currency_symbol->isEmpty())
                m_currencySymbol = *config->currency_symbol;
            divisor = config->amountDivisor();
        }
        const Json answer = co_await m_services.api->orderList(session->cachedToken());
        const auto data = answer.find("data");
        if (data != answer.end() && data->is_array()) {
            // Filled completely before it is handed to orders: an entry whose conversion throws
            // discards the new list as a whole.
            QList<PanelOrder> list;
            for (const Json& entry : *data)
                list.append(orderFromJson(entry, divisor));
            orders = std::move(list);
        } else {
            const QString msg = answerrecord::textMember(answer, "msg", QString());
            error = msg.isEmpty() ? texts().panelGetOrderListFailed() : msg;
        }
    } catch (const std::exception& failure) {
        AccountLog::warn(QStringLiteral("[orders] not loaded: ") + QString::fromUtf8(failure.what()));
        error = texts().panelNetworkErrorRetry();
    }
    if (!self)
        co_return;
    // On failure the earlier orders stay in place and only the error text is set.
    if (orders) {
        m_orders = std::move(*orders);
        // Must follow the assignment above, because pageIndex() clamps against the new orders.
        m_pageIndex = pageIndex();
    } else
        m_errorText = error;
    m_loading = false;
    Q_EMIT changed();
}

} // namespace vantorel
