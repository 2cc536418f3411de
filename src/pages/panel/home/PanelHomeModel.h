#pragma once

#include "common/Clock.h"
#include "model/Enums.h"
#include "pages/panel/home/PanelHelpers.h"
#include "store/state/Subscription.h"

#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace vantorel {

struct PanelPageServices;
class OverlayStack;
template <class T> class Selector;

// The panel tab: the connect button and its state lines, the node in use,
// the alert popup of the service (at most once per 15 minutes, never again
// on a day it was dismissed).
class PanelHomeModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(PanelHomeModel)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool running READ running NOTIFY sessionChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY sessionChanged)
    // The message keys of the status line and of the sub line (empty: the clock).
    Q_PROPERTY(QString statusKey READ statusKey NOTIFY sessionChanged)
    Q_PROPERTY(QString subKey READ subKey NOTIFY sessionChanged)
    Q_PROPERTY(QString clock READ clock NOTIFY clockChanged)
    // Empty: "Auto Select".
    Q_PROPERTY(QString nodeName READ nodeName NOTIFY nodeChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)

public:
    static constexpr int kAlertDelayMs = 800;
    static constexpr qint64 kAlertSpacingMs = 15 * 60 * 1000;
    static QString alertDismissKey() { return QStringLiteral("panel_alert_dismiss_date"); }
    static QString alertFetchKey() { return QStringLiteral("panel_alert_last_fetch_ms"); }

    explicit PanelHomeModel(QObject* parent = nullptr);
    ~PanelHomeModel() override;

    void classBegin() override { }
    void componentComplete() override;

    QString title() const { return m_title; }
    bool running() const;
    bool connecting() const;
    QString statusKey() const;
    QString subKey() const;
    QString clock() const;
    QString nodeName() const;
    bool pressed() const { return m_pressed; }

    // A press going down (true) or released or cancelled (false).
    Q_INVOKABLE void press(bool down);
    Q_INVOKABLE void tap();
    Q_INVOKABLE void openNodeList();
    Q_INVOKABLE void openAnnouncements();

    QCoro::Task<void> onConnectButtonPressed();
    QCoro::Task<void> fetchAlert();
    // Where the alert popup and the status card open; the app-wide stack when none.
    void setOverlayStack(OverlayStack* stack) { m_stack = stack; }

Q_SIGNALS:
    void titleChanged();
    void sessionChanged();
    void clockChanged();
    void nodeChanged();
    void pressedChanged();

private:
    void loadPanelHomeTitle();
    void watchNode();
    QCoro::Task<SubscriptionStatus> refreshForCard();
    bool isInit() const;

    const PanelPageServices* m_services = nullptr;
    QPointer<OverlayStack> m_stack;
    QString m_title = QStringLiteral("Vantorel");
    QString m_mainGroup;
    Selector<std::optional<QString>>* m_node = nullptr;
    Subscription m_nodeWatch;
    std::vector<Subscription> m_subscriptions;
    bool m_pressed = false;
    std::unique_ptr<Clock::Alarm> m_alertAlarm;
};

} // namespace vantorel
