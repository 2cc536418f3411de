#pragma once

// The start button's animation: a 200 ms controller between 0 (stopped) and
// 1 (running) under a curve that overshoots and settles. It follows the
// running state after the next frame; the button may flip it first on a tap,
// and the later report of the same state then changes nothing.

#include "shell/ShellContext.h"
#include "store/state/Subscription.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vantorel {

class StartButtonAnimation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(StartButtonAnimation)
    Q_PROPERTY(vantorel::ShellContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool isStart READ isStart WRITE setIsStart NOTIFY isStartChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The controller's value and the curved value the button draws with.
    Q_PROPERTY(double progress READ progress NOTIFY valueChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr int kDurationMs = 200;

    explicit StartButtonAnimation(QObject* parent = nullptr);
    ~StartButtonAnimation() override;

    ShellContext* context() const { return m_context; }
    void setContext(ShellContext* context);
    bool isStart() const { return m_isStart; }
    // The button's own flip, ahead of the report.
    void setIsStart(bool isStart);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    double progress() const { return m_progress; }
    double value() const { return m_curve.valueForProgress(m_progress); }
    bool running() const { return m_animation.state() == QAbstractAnimation::Running; }

    // Runs the controller forwards (true) or backwards.
    Q_INVOKABLE void run(bool forwards);

Q_SIGNALS:
    void contextChanged();
    void isStartChanged();
    void shownChanged();
    void valueChanged();
    void runningChanged();

private:
    void onReported(bool isStart);

    QPointer<ShellContext> m_context;
    std::vector<Subscription> m_subscriptions;
    QVariantAnimation m_animation;
    QEasingCurve m_curve { QEasingCurve::BezierSpline };
    bool m_isStart = false;
    bool m_shown = true;
    double m_progress = 0;
};

} // namespace vantorel
