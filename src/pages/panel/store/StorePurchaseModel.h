#pragma once

#include "common/Json.h"
#include "l10n/Localizer.h"
#include "pages/panel/auth/AuthPageModel.h"
#include "pages/panel/store/StoreLogic.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantorel {

// The purchase of one plan: its periods, a coupon check, the service's
// payment methods, then the order (created, its detail read), the
// confirmation sheet, the checkout link and the paid check. Each request
// runs at most once at a time, and nothing happens after the page closed.
class StorePurchaseModel : public vantorel::AuthPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(StorePurchaseModel)
    Q_PROPERTY(QVariantMap plan READ plan WRITE setPlan NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Each entry: key, label, price (the tile's line), selected.
    Q_PROPERTY(QVariantList periods READ periods NOTIFY changed)
    Q_PROPERTY(QString selectedPeriodKey READ selectedPeriodKey NOTIFY changed)
    Q_PROPERTY(QString couponText READ couponText WRITE setCouponText NOTIFY couponTextChanged)
    Q_PROPERTY(bool checkingCoupon READ checkingCoupon NOTIFY changed)
    // Empty while no coupon saving is shown.
    Q_PROPERTY(QString couponSavedText READ couponSavedText NOTIFY changed)
    Q_PROPERTY(bool methodsLoading READ methodsLoading NOTIFY changed)
    Q_PROPERTY(QString methodsError READ methodsError NOTIFY changed)
    // Each entry: name, feeText, busy (the ring of the method being paid).
    Q_PROPERTY(QVariantList methods READ methods NOTIFY changed)
    Q_PROPERTY(bool creatingOrder READ creatingOrder NOTIFY changed)
    Q_PROPERTY(bool sheetVisible READ sheetVisible NOTIFY changed)
    Q_PROPERTY(bool paying READ paying NOTIFY changed)
    Q_PROPERTY(bool checkingPayment READ checkingPayment NOTIFY changed)
    // What the sheet shows: headline, subtitle, amount, rows (label, value,
    // tone: plain, saving or fee), payText, free.
    Q_PROPERTY(QVariantMap sheet READ sheet NOTIFY changed)

public:
    explicit StorePurchaseModel(QObject* parent = nullptr);
    ~StorePurchaseModel() override;

    QVariantMap plan() const { return jsonToVariantMap(m_plan); }
    void setPlan(const QVariantMap& plan);
    void setPlanRecord(Json plan);
    QString title() const;
    QVariantList periods() const;
    QString selectedPeriodKey() const { return m_selectedPeriodKey; }
    QString couponText() const { return m_couponText; }
    void setCouponText(const QString& text);
    bool checkingCoupon() const { return m_checkingCoupon; }
    QString couponSavedText() const;
    std::optional<double> couponDiscount() const;
    bool methodsLoading() const { return m_methodsLoading; }
    QString methodsError() const { return m_methodsError; }
    QVariantList methods() const;
    bool creatingOrder() const { return m_creatingOrder; }
    bool sheetVisible() const;
    bool paying() const { return m_paying; }
    bool checkingPayment() const { return m_checkingPayment; }
    QVariantMap sheet() const;
    const QList<PlanPeriodOption>& periodOptions() const { return m_periods; }
    const QList<PaymentMethod>& paymentMethods() const { return m_methods; }
    std::optional<QString> pendingTradeNo() const { return m_pendingTradeNo; }

    Q_INVOKABLE void selectPeriod(const QString& key);
    Q_INVOKABLE void applyCoupon();
    Q_INVOKABLE void clearCoupon();
    Q_INVOKABLE void loadMethods();
    // A method's Pay: the confirmation when asked for, then the order.
    Q_INVOKABLE void pay(int methodIndex);
    Q_INVOKABLE void checkout();
    Q_INVOKABLE void checkPaid();
    Q_INVOKABLE void payLater();

    // The question before an order; none when it needs none.
    std::optional<QString> purchaseWarning() const;
    // Replaces the confirmation dialog (tests): true confirms.
    void setConfirm(std::function<QCoro::Task<bool>(QString)> confirm) { m_confirm = std::move(confirm); }
    // How long the success toast stays before the first route (1.5 s).
    void setReturnDelay(int milliseconds) { m_returnDelay = milliseconds; }

Q_SIGNALS:
    void changed();
    void couponTextChanged();

protected:
    void started() override;

private:
    const PlanPeriodOption* selectedPeriod() const;
    const PaymentMethod* selectedMethod() const;
    QString periodLabel() const;
    QString planNameText() const;
    // The plan's name, "Data Plan" when it has none.
    QString planName() const;
    QString token() const;
    void setBusy(bool& flag, bool value);
    void toastFailure(const Json& answer, const QString& fallback);
    // The success toast, 1.5 s, then back to the first route.
    QCoro::Task<void> finishPurchase(QString message);

    QCoro::Task<void> runFetchMethods();
    QCoro::Task<void> runCheckCoupon(QString code);
    QCoro::Task<void> runStartPurchase();
    QCoro::Task<void> runCreateOrder();
    QCoro::Task<void> runCheckout();
    QCoro::Task<void> runCheckTrade();

    l10n::Localizer m_localizer;
    Json m_plan = Json::object();
    QList<PlanPeriodOption> m_periods;
    QString m_selectedPeriodKey;
    QString m_couponText;
    std::optional<CouponResult> m_coupon;
    bool m_checkingCoupon = false;
    QList<PaymentMethod> m_methods;
    bool m_methodsLoading = true;
    QString m_methodsError;
    int m_selectedMethod = -1;
    bool m_creatingOrder = false;
    bool m_paying = false;
    bool m_checkingPayment = false;
    bool m_sheetVisible = false;
    std::optional<QString> m_pendingTradeNo;
    std::optional<Json> m_orderDetail;
    QString m_currencySymbol = QStringLiteral("¥");
    QString m_currentPlanName;
    bool m_closed = false;
    int m_returnDelay = 1500;
    std::function<QCoro::Task<bool>(QString)> m_confirm;
};

} // namespace vantorel
