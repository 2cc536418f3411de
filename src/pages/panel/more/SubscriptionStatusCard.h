#pragma once

#include "account/UserInfo.h"
#include "common/Clock.h"
#include "model/Enums.h"

#include <QColor>
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "pages/panel/home/PanelHelpers.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

namespace vantorel {

class OverlayRoute;
class OverlayStack;
class SubscriptionSync;

struct StatusCardContent {
    QString icon;
    QColor color;
    QString titleKey;
    // Empty for an active plan.
    QString messageKey;
};
StatusCardContent statusCardContentOf(SubscriptionStatus status);

// The plan state in a small card: Visit Store, Refresh (busy at least
// 800 ms; an active answer closes the card, another one is shown) and Close.
class SubscriptionStatusCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showSubscriptionStatusCard")
    Q_DISABLE_COPY_MOVE(SubscriptionStatusCardModel)
    Q_PROPERTY(QString status READ statusName NOTIFY statusChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY statusChanged)
    Q_PROPERTY(QColor color READ color NOTIFY statusChanged)
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY statusChanged)
    Q_PROPERTY(QString messageKey READ messageKey NOTIFY statusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Refresh = std::function<QCoro::Task<SubscriptionStatus>()>;
    using VisitStore = std::function<void()>;

    SubscriptionStatusCardModel(SubscriptionStatus status, Refresh refresh, VisitStore visitStore,
        QObject* parent = nullptr);

    SubscriptionStatus status() const { return m_status; }
    QString statusName() const;
    QString icon() const { return statusCardContentOf(m_status).icon; }
    QColor color() const { return statusCardContentOf(m_status).color; }
    QString titleKey() const { return statusCardContentOf(m_status).titleKey; }
    QString messageKey() const { return statusCardContentOf(m_status).messageKey; }
    bool busy() const { return m_busy; }
    void setRoute(OverlayRoute* route, OverlayStack* stack);
    void setMinimumBusy(std::chrono::milliseconds minimum) { m_minimum = minimum; }
    void setClock(Clock& clock) { m_clock = &clock; }

    Q_INVOKABLE void refresh();
    // Closes the card first, then opens the store; nothing when another route lies above.
    Q_INVOKABLE void visitStore();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void statusChanged();
    void busyChanged();

private:
    QCoro::Task<> runRefresh();
    bool isCurrent() const;
    bool closed() const;

    SubscriptionStatus m_status;
    Refresh m_refresh;
    VisitStore m_visitStore;
    QPointer<OverlayRoute> m_route;
    QPointer<OverlayStack> m_stack;
    std::chrono::milliseconds m_minimum { 800 };
    Clock* m_clock = &Clock::steady();
    bool m_busy = false;
};

// Opens the card on the stack (the app-wide one by default); completes when it has closed.
QCoro::Task<void> showSubscriptionStatusCard(SubscriptionStatusCardModel::Refresh onRefresh,
    SubscriptionStatusCardModel::VisitStore onVisitStore, SubscriptionStatus status, OverlayStack* stack = nullptr);

// The callers' protocol: nothing while a card is showing (false); otherwise
// the shared flag (the sync's, else the process-wide one) is set while the
// card is open and cleared when it closes, also on failure (passed on).
QCoro::Task<bool> showStatusCardOnce(SubscriptionSync* sync, SubscriptionStatusCardModel::Refresh onRefresh,
    SubscriptionStatusCardModel::VisitStore onVisitStore, SubscriptionStatus status, OverlayStack* stack = nullptr);
bool statusCardShowing(const SubscriptionSync* sync);
// The start-up sync's card (the sync holds the flag around it): refreshed
// through the sync's own refresh.
QCoro::Task<void> showStartupStatusCard(SubscriptionSync* sync, SubscriptionStatusCardModel::VisitStore visitStore,
    UserInfo info, OverlayStack* stack = nullptr);
void setStatusCardShowing(SubscriptionSync* sync, bool showing);

} // namespace vantorel
