#pragma once

#include "account/UserInfo.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "model/Enums.h"
#include "pages/panel/account/PlanCard.h"
#include "pages/panel/home/PanelHelpers.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

struct PanelPageServices;

// What the account tab does for its page: the store (then a refresh of the
// page), the order history, the invitations and the sign-out.
class AccountTabActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(AccountTabActions)

public:
    explicit AccountTabActions(QObject* parent = nullptr);

    QCoro::Task<void> openStore();
    Q_INVOKABLE void openOrders();
    Q_INVOKABLE void openInvites();
    QCoro::Task<void> signOut();
};

// The account tab: greeting, plan card, menu and sign-out; it keeps the
// cached account data fresh (first frame, refresh, pull, other panel code's
// request) and shows the status card when the plan is not active.
class PanelAccountModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(PanelAccountModel)
    Q_PROPERTY(vantorel::AccountTabActions* actions READ actions WRITE setActions NOTIFY actionsChanged)
    Q_PROPERTY(QString greeting READ greeting NOTIFY dataChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY dataChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY dataChanged)
    Q_PROPERTY(bool planActive READ planActive NOTIFY dataChanged)
    Q_PROPERTY(bool planExpired READ planExpired NOTIFY dataChanged)
    Q_PROPERTY(double remaining READ remaining NOTIFY dataChanged)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY dataChanged)
    Q_PROPERTY(QString planName READ planName NOTIFY dataChanged)
    Q_PROPERTY(QString expiry READ expiry NOTIFY dataChanged)
    Q_PROPERTY(QString used READ used NOTIFY dataChanged)
    Q_PROPERTY(QString total READ total NOTIFY dataChanged)
    Q_PROPERTY(QString residue READ residue NOTIFY dataChanged)
    // 0 without a reset text.
    Q_PROPERTY(int resetDays READ resetDays NOTIFY dataChanged)

public:
    explicit PanelAccountModel(QObject* parent = nullptr);
    ~PanelAccountModel() override;

    void classBegin() override { }
    void componentComplete() override;

    AccountTabActions* actions() const { return m_actions; }
    void setActions(AccountTabActions* actions);
    QString greeting() const;
    bool loading() const { return m_loading; }
    bool syncing() const { return m_syncing > 0; }
    bool hasPlan() const { return m_card.hasPlan; }
    bool planActive() const { return m_card.active; }
    bool planExpired() const { return m_card.expired; }
    double remaining() const { return m_card.remaining; }
    QColor barColor() const { return trafficBarColor(m_card.remaining); }
    QString planName() const { return m_card.planName; }
    QString expiry() const { return m_card.expiry; }
    QString used() const { return m_card.used; }
    QString total() const { return m_card.total; }
    QString residue() const { return m_card.residue; }
    int resetDays() const { return m_card.resetDays.value_or(0); }

    // The refresh button and the pull: a sync with feedback.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openStore();
    Q_INVOKABLE void openOrders();
    Q_INVOKABLE void openInvites();
    Q_INVOKABLE void askSignOut();

    QCoro::Task<void> syncAccountData(bool showFeedback, bool promptStatus = true);
    QCoro::Task<void> promptPlanStatusIfInactive();
    QCoro::Task<SubscriptionStatus> refreshForStatusCard();
    void setOverlayStack(OverlayStack* stack) { m_stack = stack; }

Q_SIGNALS:
    void actionsChanged();
    void dataChanged();
    void syncingChanged();

private:
    void setInfo(std::optional<UserInfo> info);
    void setSyncing(bool on);
    QCoro::Task<void> showCard(SubscriptionStatus status);
    QCoro::Task<void> firstSync();
    QCoro::Task<void> storeThenRefresh();

    const PanelPageServices* m_services = nullptr;
    QPointer<AccountTabActions> m_actions;
    QPointer<OverlayStack> m_stack;
    std::optional<UserInfo> m_info;
    PlanCardInfo m_card;
    bool m_loading = true;
    int m_syncing = 0;
};

// The expired-login dialog; completes when it has closed.
QCoro::Task<void> showSessionExpiredDialog(OverlayStack* stack = nullptr);
// The sign-out confirmation; completes when it has closed, true when confirmed.
QCoro::Task<bool> showSignOutConfirmDialog(OverlayStack* stack = nullptr);

// The dialogs' model: a route that closes only while it is the top one.
class PanelDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the panel dialogs")
    Q_DISABLE_COPY_MOVE(PanelDialogModel)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString button READ button CONSTANT)

public:
    PanelDialogModel(QString title, QString text, QString button, QObject* parent = nullptr);
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QString button() const { return m_button; }
    void setRoute(OverlayRoute* route, OverlayStack* stack);
    // Closes with the answer when the dialog is the top route (or has none).
    Q_INVOKABLE void answer(bool confirmed);

private:
    QString m_title;
    QString m_text;
    QString m_button;
    QPointer<OverlayRoute> m_route;
    QPointer<OverlayStack> m_stack;
};

} // namespace vantorel
