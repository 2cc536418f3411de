/*
 * Takes one plan from period choice to paid order, turning each service answer into state that the
 * page rereads on the changed signal. started() fills the periods and fetches the payment methods;
 * pay() asks for confirmation if needed, creates the order, and then either shows the sheet or,
 * when nothing is due, checks out at once. The trade number kept from order creation is what
 * checkout and the paid check work on. Requests are coroutines that may outlive the model, so they
 * hold a QPointer to it and test it after waiting before they touch a member. Busy flags stay set
 * across the waits and hold off repeated calls.
 */
#include "pages/panel/store/StorePurchaseModel.h"

#include "account/AccountApi.h"
#include "account/AccountLog.h"
#include "account/AccountSession.h"
#include "account/AnswerRecords.h"
#include "common/ClockWait.h"
#include "common/Detached.h"
#include "common/JsonNumber.h"
#include "components/Dialogs.h"
#include "components/PageClock.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/store/StoreRoutes.h"

#include <QPointer>

namespace vantorel {

using answerrecord::textForm;

namespace {

// Fetched anew for each text, so a string built after a language change comes out in the new
// language.
l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// The answer's status when it is a whole number; 0 (no success) otherwise, so 1.5 is no 1.
qint64 statusOf(const Json& answer)
{
    const auto status = answer.find("status");
    return status == answer.end() ? 0 : json::wholeNumberOf(*status, json::Fraction::refused).value_or(0);
}

// An empty result stands for no message, and callers then use their own text.
QString msgOf(const Json& answer)
{
    return answerrecord::textMember(answer, "msg", QString());
}

QCoro::Task<bool> askInDialog(QString message)
{
    const std::optional<bool> answer = co_await showMessageDialog(message, texts().panelPurchaseConfirmTitle());
    // A dialog that ends without an answer counts as no, so no order is made by default.
    co_return answer.value_or(false);
}

} // namespace

StorePurchaseModel::StorePurchaseModel(QObject* parent)
    : AuthPageModel(parent)
{
    // Labels and prices are put together when read, so announcing a change is enough to translate
    // them again. Texts already stored, such as m_methodsError, keep the language they were made
    // in.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &StorePurchaseModel::changed);
}

StorePurchaseModel::~StorePurchaseModel() = default;

void StorePurchaseModel::setPlan(const QVariantMap& plan)
{
    setPlanRecord(variantMapToJson(plan));
}

// The periods are not collected here but in started(), so the plan has to be set before the page
// starts.
void StorePurchaseModel::setPlanRecord(Json plan)
{
    // Anything but an object becomes an empty one, because later lookups search the plan by member
    // name.
    m_plan = plan.is_object() ? std::move(plan) : Json::object();
    Q_EMIT changed();
}

void StorePurchaseModel::started()
{
    std::optional<PanelAppConfig> config;
    std::optional<UserInfo> user;
    // The two cached records are read in separate try blocks, so an unreadable configuration does
    // not cost the user data. The periods are then collected without a configuration and the
    // default currency symbol stays.
    try {
        if (m_services.session)
            config = m_services.session->loadCachedAppConfig();
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[store] cached configuration unreadable: ") + QString::fromUtf8(error.what()));
    }
    m_periods = collectPlanPeriods(m_plan, config);
    // The first period is preselected, so the page opens with a price and a coupon can be checked
    // right away. With no periods the key stays empty, and no order can be created.
    if (!m_periods.isEmpty())
        m_selectedPeriodKey = m_periods.first().key;
    loadMethods();
    if (config && config->currency_symbol && !config->currency_symbol->isEmpty())
        m_currencySymbol = *config->currency_symbol;
    try {
        if (m_services.session)
            user = m_services.session->loadCachedUserInfo();
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[store] cached user data unreadable: ") + QString::fromUtf8(error.what()));
    }
    // An empty name means no known current plan, which keeps purchaseWarning() from asking about
    // overwriting one.
    m_currentPlanName = user && user->planName ? *user->planName : QString();
    Q_EMIT changed();
}

// Read from the session for each request rather than kept, so a token renewed in the cache is
// picked up. Without a session it is empty.
QString StorePurchaseModel::token() const
{
    return m_services.session ? m_services.session->cachedToken() : QString();
}

// The plan's own name, empty when missing or null. purchaseWarning() compares this one, since the
// placeholder from planName() is translated and meant for display.
QString StorePurchaseModel::planNameText() const
{
    const auto name = m_plan.find("name");
    return name != m_plan.end() && !name->is_null() ? textForm(*name) : QString();
}

QString StorePurchaseModel::title() const
{
    return texts().panelSelectedPlan(planName());
}

QString StorePurchaseModel::planName() const
{
    return planNameText().isEmpty() ? texts().panelSubscriptionPlan() : planNameText();
}

// Points into m_periods, so the result must not be kept across a wait or a change of that list. It
// is null when no key is chosen or there are no periods.
const PlanPeriodOption* StorePurchaseModel::selectedPeriod() const
{
    if (m_selectedPeriodKey.isEmpty() || m_periods.isEmpty())
        return nullptr;
    for (const PlanPeriodOption& option : m_periods) {
        if (option.key == m_selectedPeriodKey)
            return &option;
    }
    // A key that matches no period falls back to the first: with periods A and B and the key C,
    // the result is A.
    return &m_periods.first();
}

const PaymentMethod* StorePurchaseModel::selectedMethod() const
{
    // The index is tested against the present list, so -1 (none chosen) and an index past the end
    // both give null. The pointer is good until m_methods changes.
    return m_selectedMethod >= 0 && m_selectedMethod < m_methods.size() ? &m_methods[m_selectedMethod] : nullptr;
}

QString StorePurchaseModel::periodLabel() const
{
    const PlanPeriodOption* option = selectedPeriod();
    return option ? l10n::AppLocalizations::textForKey(option->labelKey) : QString();
}

QVariantList StorePurchaseModel::periods() const
{
    QVariantList list;
    const PlanPeriodOption* selected = selectedPeriod();
    for (const PlanPeriodOption& option : m_periods) {
        list.append(QVariantMap {
            { QStringLiteral("key"), option.key },
            { QStringLiteral("label"), l10n::AppLocalizations::textForKey(option.labelKey) },
            { QStringLiteral("price"), QString(m_currencySymbol + u' ' + formatTilePrice(option.price)) },
            { QStringLiteral("selected"), selected && option.key == m_selectedPeriodKey },
        });
    }
    return list;
}

// An accepted coupon is kept when the period changes, and the signal makes the page reread its
// saving for the new price. The key is stored without a check against the list.
void StorePurchaseModel::selectPeriod(const QString& key)
{
    if (m_selectedPeriodKey == key)
        return;
    m_selectedPeriodKey = key;
    Q_EMIT changed();
}

void StorePurchaseModel::setCouponText(const QString& text)
{
    // An unchanged text sends no signal, so a two-way binding with the input field comes to rest.
    if (m_couponText == text)
        return;
    m_couponText = text;
    Q_EMIT couponTextChanged();
}

std::optional<double> StorePurchaseModel::couponDiscount() const
{
    if (!m_coupon)
        return std::nullopt;
    // A percentage saves on the period chosen now, not the one checked.
    const PlanPeriodOption* option = selectedPeriod();
    return couponSaving(*m_coupon, option ? option->price : 0);
}

QString StorePurchaseModel::couponSavedText() const
{
    const std::optional<double> saving = couponDiscount();
    return saving ? texts().panelCouponSaved(m_currencySymbol + formatAmount(*saving)) : QString();
}

// The text has its own signal, sent when it really changes; changed is still needed to take the
// saving off the page.
void StorePurchaseModel::clearCoupon()
{
    m_coupon.reset();
    setCouponText(QString());
    Q_EMIT changed();
}

void StorePurchaseModel::applyCoupon()
{
    if (m_checkingCoupon)
        return;
    // Spaces around the code are dropped: "  AB12 " is checked as AB12, and a field of spaces
    // counts as empty.
    const QString code = m_couponText.trimmed();
    if (code.isEmpty()) {
        toast(texts().panelEnterCouponFirst(), false);
        return;
    }
    runDetached(runCheckCoupon(code), QStringLiteral("coupon check"));
}

// The flag is a member passed by reference, so a coroutine must know the model is still alive
// before calling this after a wait. The signal also publishes other state set just before.
void StorePurchaseModel::setBusy(bool& flag, bool value)
{
    flag = value;
    Q_EMIT changed();
}

// The service's own message comes first; the fallback is shown when it sent none.
void StorePurchaseModel::toastFailure(const Json& answer, const QString& fallback)
{
    const QString msg = msgOf(answer);
    toast(msg.isEmpty() ? fallback : msg, false);
}

// The code is taken by value because the coroutine goes on after its caller has returned and needs
// its own copy.
QCoro::Task<void> StorePurchaseModel::runCheckCoupon(QString code)
{
    QPointer<StorePurchaseModel> self(this);
    setBusy(m_checkingCoupon, true);
    try {
        // Thrown into the handler below, so a missing service ends like a failed request: details
        // in the log, a plain network message for the user, and the busy flag cleared.
        if (!m_services.api)
            throw std::runtime_error("no account service");
        const Json planId = m_plan.value("id", Json());
        const Json answer = co_await m_services.api->couponCheck(token(), code, planId);
        if (!self)
            co_return;
        if (statusOf(answer) == 1) {
            const auto data = answer.find("data");
            if (data != answer.end() && data->is_object() && selectedPeriod()) {
                const double value = answerrecord::numberMember(*data, "value", 0);
                const auto type = data->find("type");
                // A type that is missing or not a number becomes 0. That is neither of the
                // accepted kinds 1 and 2, so an earlier coupon is dropped rather than kept with a
                // wrong meaning.
                const double kind = type != data->end() && type->is_number() ? type->get<double>() : 0;
                if (kind == 1 || kind == 2)
                    m_coupon = CouponResult { kind, value };
                else
                    m_coupon.reset();
                Q_EMIT changed();
            }
            const QString msg = msgOf(answer);
            // Worked out after m_coupon was updated, so the toast names the saving of this answer.
            // It is appended to the service's message: "OK" becomes "OK  -¥" and the amount. The
            // built-in text goes without it.
            const std::optional<double> saving = couponDiscount();
            const QString suffix
                = saving ? QStringLiteral("  -") + m_currencySymbol + formatAmount(*saving) : QString();
            toast(msg.isEmpty() ? texts().panelCouponValid() : msg + suffix, true);
        } else {
            // A refused code also removes the coupon accepted before, so the page shows no saving
            // for it.
            m_coupon.reset();
            Q_EMIT changed();
            toastFailure(answer, texts().panelCouponInvalid());
        }
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[store] coupon check failed: ") + QString::fromUtf8(error.what()));
        if (self)
            toast(texts().panelNetworkError(), false);
    }
    // The handler above can also be reached after the page has gone, so the pointer is tested once
    // more.
    if (self)
        setBusy(m_checkingCoupon, false);
}

void StorePurchaseModel::loadMethods()
{
    runDetached(runFetchMethods(), QStringLiteral("payment methods"));
}

QVariantList StorePurchaseModel::methods() const
{
    QVariantList list;
    for (qsizetype i = 0; i < m_methods.size(); ++i) {
        const PaymentMethod& method = m_methods[i];
        // The ring shows on the chosen method alone, and only while an order is being created. The
        // fee text is built here so that it follows the currency symbol and the language.
        list.append(QVariantMap {
            { QStringLiteral("name"), method.name },
            { QStringLiteral("feeText"), feeText(method, m_currencySymbol, texts().panelNoFee()) },
            { QStringLiteral("busy"), m_creatingOrder && i == m_selectedMethod },
        });
    }
    return list;
}

QCoro::Task<void> StorePurchaseModel::runFetchMethods()
{
    QPointer<StorePurchaseModel> self(this);
    setBusy(m_methodsLoading, true);
    // Collected first and reported after the try block, so a refused answer and an exception are
    // shown the same way.
    std::optional<QString> failure;
    try {
        if (!m_services.api)
            throw std::runtime_error("no account service");
        const Json answer = co_await m_services.api->paymentMethod(token());
        if (!self)
            co_return;
        const auto data = answer.find("data");
        if (data != answer.end() && data->is_array()) {
            // Built aside and moved in when complete, so an entry that throws leaves the list on
            // the page as it was.
            QList<PaymentMethod> methods;
            for (const Json& entry : *data)
                methods.append(paymentMethodFromJson(entry, texts().panelUnknownPayment()));
            m_methods = std::move(methods);
            // The old index could point to a different method in the new list. Without a chosen
            // method sheetVisible() is false, so a reload also closes an open sheet.
            m_selectedMethod = -1;
            m_methodsError.clear();
        } else {
            const QString msg = msgOf(answer);
            failure = msg.isEmpty() ? texts().panelLoadFailed() : msg;
        }
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[store] payment methods not loaded: ") + QString::fromUtf8(error.what()));
        failure = texts().panelLoadFailed();
    }
    if (!self)
        co_return;
    if (failure) {
        // With methods already on the page a failed reload is just a toast and the list stays
        // usable. The error text takes the list's place when there is nothing to show.
        if (m_methods.isEmpty())
            m_methodsError = *failure;
        else
            toast(*failure, false);
    }
    setBusy(m_methodsLoading, false);
}

std::optional<QString> StorePurchaseModel::purchaseWarning() const
{
    // The reset question goes first, so a reset package is never announced as overwriting a plan,
    // even when the names differ.
    if (isResetPeriod(m_selectedPeriodKey))
        return texts().panelResetPackageConfirm();
    // With the current plan Basic, buying Pro asks and buying Basic again does not. A plan without
    // a name differs from Basic too and asks.
    if (!m_currentPlanName.isEmpty() && planNameText() != m_currentPlanName)
        return texts().panelOverwritePlanConfirm();
    return std::nullopt;
}

// The choice is stored before the coroutine starts because the later steps take no index: order,
// sheet and checkout read it through selectedMethod().
void StorePurchaseModel::pay(int methodIndex)
{
    if (methodIndex < 0 || methodIndex >= m_methods.size())
        return;
    m_selectedMethod = methodIndex;
    runDetached(runStartPurchase(), QStringLiteral("purchase"));
}

QCoro::Task<void> StorePurchaseModel::runStartPurchase()
{
    QPointer<StorePurchaseModel> self(this);
    if (const std::optional<QString> warning = purchaseWarning()) {
        const auto confirm = m_confirm ? m_confirm : askInDialog;
        QCoro::Task<bool> asking = confirm(*warning);
        const bool confirmed = co_await asking;
        // Stops before any request is sent, both when the user declines and when the page closed
        // behind the question.
        if (!self || !confirmed)
            co_return;
    }
    QCoro::Task<void> creating = runCreateOrder();
    co_await creating;
}

QCoro::Task<void> StorePurchaseModel::runCreateOrder()
{
    // Tested here and not in pay(), because the methods may have been reloaded while the question
    // was open. The busy flag is set before the first wait, so a second call ends here and makes
    // no second order.
    if (!selectedPeriod() || !selectedMethod() || m_creatingOrder || !m_services.api)
        co_return;
    QPointer<StorePurchaseModel> self(this);
    setBusy(m_creatingOrder, true);
    bool checkoutNow = false;
    try {
        const QString code = m_couponText.trimmed();
        // The typed code goes with the order whether or not it was checked before; an empty field
        // sends no coupon at all.
        const std::optional<QString> coupon = code.isEmpty() ? std::nullopt : std::optional<QString>(code);
        const Json planId = m_plan.value("id", Json());
        // Leaving the page stops the resending.
        QCoro::Task<Json> saving
            = m_services.api->saveOrder(token(), planId, m_selectedPeriodKey, coupon, [self] { return !self; });
        const Json answer = co_await saving;
        if (!self)
            co_return;
        const qint64 status = statusOf(answer);
        if (status == 1) {
            const auto data = answer.find("data");
            // On success the data member is the trade number itself. Missing, null or empty, it
            // leaves nothing to pay for, so the purchase stops with a toast.
            const QString tradeNo = data != answer.end() && !data->is_null() ? textForm(*data) : QString();
            if (tradeNo.isEmpty()) {
                toast(texts().panelGetOrderFailed(), false);
            } else {
                const Json detailAnswer = co_await m_services.api->orderDetail(token(), tradeNo);
                if (!self)
                    co_return;
                if (statusOf(detailAnswer) == 1) {
                    const Json detail = detailAnswer.value("data", Json());
                    if (!detail.is_null())
                        answerrecord::requireObject(detail, QStringLiteral("Order detail"));
                    const double total = answerrecord::numberMember(detail, "total_amount", 0);
                    // Kept before the amount is looked at, since both ways on need it: the sheet's
                    // checkout and paid check, and the immediate checkout.
                    m_pendingTradeNo = tradeNo;
                    // The total decides the next step: above 0 the sheet opens and waits for the
                    // user, at 0 there is nothing to confirm and the checkout follows directly.
                    if (total > 0) {
                        m_orderDetail = detail;
                        m_sheetVisible = true;
                        Q_EMIT changed();
                    } else {
                        checkoutNow = true;
                    }
                } else {
                    toastFailure(detailAnswer, texts().panelGetOrderDetailsFailed());
                }
            }
        } else {
            // Still -1 once the resending ended: the order was not made.
            toastFailure(status == -1 ? Json::object() : answer, texts().panelOrderCreateFailed());
        }
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[store] order not created: ") + QString::fromUtf8(error.what()));
        if (self)
            toast(texts().panelNetworkErrorRetry(), false);
    }
    if (!self)
        co_return;
    // m_creatingOrder stays set while this checkout runs, so no other order can start until it has
    // ended.
    if (checkoutNow) {
        QCoro::Task<void> paying = runCheckout();
        co_await paying;
    }
    if (self)
        setBusy(m_creatingOrder, false);
}

void StorePurchaseModel::checkout()
{
    // runCheckout() sets the flag before its first wait, so a second press during a request ends
    // here.
    if (m_paying)
        return;
    runDetached(runCheckout(), QStringLiteral("checkout"));
}

// Shared by checkout and paid check. Account data is synced before the toast, so the user reads of
// success after the sync has ended. The callers wait for this with their busy flags set, so
// checkout() and checkPaid() do nothing during the delay.
QCoro::Task<void> StorePurchaseModel::finishPurchase(QString message)
{
    QPointer<StorePurchaseModel> self(this);
    if (m_services.syncAfterPayment) {
        QCoro::Task<void> syncing = m_services.syncAfterPayment();
        co_await syncing;
    }
    if (!self)
        co_return;
    toast(message, true);
    // Waits on the page's clock for m_returnDelay, 1500 ms unless changed, so the toast can be
    // read before the page goes.
    ClockWait back(pageClockOf(this), std::chrono::milliseconds(m_returnDelay));
    co_await back;
    if (!self)
        co_return;
    popToFirstRoute(this, m_services);
}

QCoro::Task<void> StorePurchaseModel::runCheckout()
{
    if (!m_pendingTradeNo || !selectedMethod() || !m_services.api)
        co_return;
    QPointer<StorePurchaseModel> self(this);
    setBusy(m_paying, true);
    try {
        // Both values are copied before the wait, because a reload of the methods would leave a
        // pointer into the old list.
        const QString tradeNo = *m_pendingTradeNo;
        const QString method = selectedMethod()->id;
        const Json answer = co_await m_services.api->checkout(token(), tradeNo, method);
        if (!self)
            co_return;
        const qint64 status = statusOf(answer);
        // Here -1 means the purchase is complete without a payment page, unlike in
        // runCreateOrder(), where it marks an order that was not made.
        if (status == -1) {
            const QString msg = answer.contains("msg") && !answer["msg"].is_null() ? textForm(answer["msg"]) : QString();
            QCoro::Task<void> finishing = finishPurchase(msg.isEmpty() ? texts().panelPlanPurchaseSuccess() : msg);
            co_await finishing;
            // Going back to the first route may have destroyed this model.
            if (!self)
                co_return;
        } else if (status == 1) {
            // With status 1 the data member is the payment link. Opening it does not finish the
            // purchase: the sheet stays, and checkPaid() finds out later whether the money
            // arrived.
            const auto data = answer.find("data");
            const QString link = data != answer.end() && !data->is_null() ? textForm(*data) : QString();
            if (link.isEmpty()) {
                toast(texts().panelPaymentLinkEmpty(), false);
            } else {
                // Only a web address leaves the app; the link is never logged whole.
                const std::optional<QUrl> url = webLinkOf(link);
                const bool opened = url && m_services.openUrl && m_services.openUrl(*url);
                if (!opened) {
                    AccountLog::warn(QStringLiteral("[store] payment link not opened"));
                    toast(texts().panelOpenPaymentFailed(), false);
                }
            }
        } else {
            toastFailure(answer, texts().panelPaymentServiceFailed());
        }
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[store] checkout failed: ") + QString::fromUtf8(error.what()));
        if (self)
            toast(texts().panelNetworkErrorRetry(), false);
    }
    if (self)
        setBusy(m_paying, false);
}

void StorePurchaseModel::checkPaid()
{
    // The paid check needs an order, and it keeps out of a running checkout so that the two cannot
    // both finish the purchase.
    if (!m_pendingTradeNo || m_checkingPayment || m_paying)
        return;
    runDetached(runCheckTrade(), QStringLiteral("payment check"));
}

QCoro::Task<void> StorePurchaseModel::runCheckTrade()
{
    if (!m_services.api)
        co_return;
    QPointer<StorePurchaseModel> self(this);
    setBusy(m_checkingPayment, true);
    try {
        // checkPaid() has made sure a trade number is there, and nothing in this class clears it
        // again.
        const QString tradeNo = *m_pendingTradeNo;
        const Json answer = co_await m_services.api->checkTrade(token(), tradeNo);
        if (!self)
            co_return;
        if (AccountApi::isTradePaid(answer)) {
            QCoro::Task<void> finishing = finishPurchase(texts().panelPaymentSuccess());
            co_await finishing;
            if (!self)
                co_return;
        } else {
            toast(texts().panelPaymentNotDetected(), false);
        }
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[store] payment check failed: ") + QString::fromUtf8(error.what()));
        if (self)
            toast(texts().panelNetworkError(), false);
    }
    if (self)
        setBusy(m_checkingPayment, false);
}

// Hides the sheet and keeps the order: trade number and detail remain, so checkPaid() still works.
// While a checkout runs the sheet cannot be put away.
void StorePurchaseModel::payLater()
{
    if (m_paying)
        return;
    m_sheetVisible = false;
    Q_EMIT changed();
}

bool StorePurchaseModel::sheetVisible() const
{
    // The flag alone is not enough, as sheet() needs the order detail and the method to work out
    // its amounts.
    return m_sheetVisible && selectedPeriod() && selectedMethod() && m_orderDetail;
}

QVariantMap StorePurchaseModel::sheet() const
{
    const PaymentMethod* method = selectedMethod();
    if (!sheetVisible() || !method)
        return {};
    // Worked out at each reading from the stored order detail and the chosen method, so the rows
    // and the button text share one set of amounts.
    const OrderAmounts amounts = orderAmounts(*m_orderDetail, *method);
    const QString symbol = m_currencySymbol;
    const auto row = [](const QString& label, const QString& value, const char* tone) {
        return QVariantMap { { QStringLiteral("label"), label }, { QStringLiteral("value"), value },
            { QStringLiteral("tone"), QString::fromLatin1(tone) } };
    };
    QVariantList rows;
    rows.append(row(texts().panelRowPaymentMethod(), method->name, "plain"));
    rows.append(row(texts().panelRowOriginalPrice(), symbol + formatAmount(amounts.listPrice), "plain"));
    // Discount and fee rows appear above 0, while the deduction row follows its own flag. An order
    // with none of them shows two rows, method and original price.
    if (amounts.discount > 0)
        rows.append(row(texts().panelRowDiscount(), u'-' + symbol + formatAmount(amounts.discount), "saving"));
    if (amounts.hasDeduction)
        rows.append(row(texts().panelRowAccountDeduction(), u'-' + symbol + formatAmount(amounts.deduction), "saving"));
    if (amounts.fee > 0)
        rows.append(row(texts().panelRowPaymentFee(), u'+' + symbol + formatAmount(amounts.fee), "fee"));
    const QString payable = symbol + formatAmount(amounts.payable);
    const QString subtitle = planName() + QStringLiteral(" · ") + periodLabel();
    // A free order shows a plain 0 after the symbol, such as ¥0, instead of the formatted payable
    // amount, and its button offers the plan for free.
    const QString amount = amounts.free ? QString(symbol + u'0') : payable;
    const QString payText = amounts.free ? texts().panelGetPlanForFree(symbol) : texts().panelProceedToPay(payable);
    return {
        { QStringLiteral("subtitle"), subtitle },
        { QStringLiteral("amount"), amount },
        { QStringLiteral("rows"), rows },
        { QStringLiteral("payText"), payText },
        { QStringLiteral("free"), amounts.free },
    };
}

} // namespace vantorel
