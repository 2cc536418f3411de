#pragma once

#include "components/BusyAction.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantorel {

class OverlayRoute;
class OverlayStack;

// The card that blocks the app when no account API host was found: Try
// Again runs the discovery once more (busy at least 800 ms) and closes the
// card when it finds one; Cancel closes it, also while a retry runs.
class HostRetryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showApiHostDialog")
    Q_DISABLE_COPY_MOVE(HostRetryModel)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Retry = std::function<QCoro::Task<bool>()>;

    HostRetryModel(Retry retry, QObject* parent = nullptr);

    bool busy() const { return m_action.busy(); }
    void setRoute(OverlayRoute* route, OverlayStack* stack);
    BusyAction& action() { return m_action; }

    Q_INVOKABLE void retry() { m_action.press(); }
    // Closes the card when it is the top of its stack.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void busyChanged();

private:
    BusyAction m_action;
    QPointer<OverlayRoute> m_route;
    QPointer<OverlayStack> m_stack;
};

// Opens the card on the stack (the app-wide one by default); completes when it has closed.
QCoro::Task<void> showApiHostDialog(HostRetryModel::Retry retry, OverlayStack* stack = nullptr);

// The discovery's hook: the card at most once at a time; without an app-wide
// stack (before the root view) the failure is only logged.
void showHostRetryDialog(HostRetryModel::Retry retry, OverlayStack* stack = nullptr);
bool isHostRetryDialogShowing();

} // namespace vantorel
