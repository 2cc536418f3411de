#pragma once

// A QML timer on the engine's page clock (components/PageClock.h), so a test
// that installed its own clock moves it, where QtQuick's Timer would run on
// real time. It reads like Timer: interval, repeat, running, triggered() and
// start(), stop(), restart(); a zero interval still waits for the clock.

#include "common/Clock.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantorel {

class PageTimer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool repeat READ repeat WRITE setRepeat NOTIFY repeatChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit PageTimer(QObject* parent = nullptr);
    ~PageTimer() override;

    int interval() const { return m_interval; }
    void setInterval(int interval);
    bool repeat() const { return m_repeat; }
    void setRepeat(bool repeat);
    bool running() const { return m_running; }
    void setRunning(bool running);

    Q_INVOKABLE void start() { setRunning(true); }
    Q_INVOKABLE void stop() { setRunning(false); }
    Q_INVOKABLE void restart();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void intervalChanged();
    void repeatChanged();
    void runningChanged();
    void triggered();

private:
    void arm();
    void fire();

    int m_interval = 1000;
    bool m_repeat = false;
    bool m_running = false;
    bool m_complete = false;
    std::unique_ptr<Clock::Alarm> m_alarm;
};

} // namespace vantorel
