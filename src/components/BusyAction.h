#pragma once

#include "common/Clock.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

namespace vantorel {

// A button's action that keeps the button busy (disabled, icon spinning) at
// least 800 ms on its clock: the action and the wait start together and the
// button waits for both. Presses while busy do nothing, so a double press runs it once.
class BusyAction : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(BusyAction)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Action = std::function<QCoro::Task<bool>()>;

    explicit BusyAction(QObject* parent = nullptr);

    void setAction(Action action) { m_action = std::move(action); }
    void setMinimum(std::chrono::milliseconds minimum) { m_minimum = minimum; }
    void setClock(Clock& clock) { m_clock = &clock; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void press();

Q_SIGNALS:
    void busyChanged();
    // The action reported success (the caller closes its route); the button
    // stays busy until its view goes.
    void succeeded();
    // The action reported failure or threw; the button is idle again.
    void failed();

private:
    QCoro::Task<> run();
    void setBusy(bool busy);

    Action m_action;
    std::chrono::milliseconds m_minimum { 800 };
    Clock* m_clock = &Clock::steady();
    bool m_busy = false;
};

} // namespace vantorel
