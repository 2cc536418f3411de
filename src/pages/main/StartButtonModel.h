#pragma once

// The dashboard's floating start button and the core status button: what
// they show and what pressing them does.

#include "common/Formatting.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace vantorel {

class AppController;
class Debouncer;
struct MainPageServices;

// Not final: QML derives from element types.
class StartButtonModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(StartButtonModel)
    // The button exists only while there is a profile.
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    // What the button shows: the last press, corrected by every new session state.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(QString runTimeText READ runTimeText NOTIFY runTimeTextChanged)
    // "connecting", "connected" or "disconnected".
    Q_PROPERTY(QString coreStatus READ coreStatus NOTIFY coreStatusChanged)

public:
    static constexpr std::chrono::milliseconds kDebounce { 300 };

    explicit StartButtonModel(QObject* parent = nullptr);
    ~StartButtonModel() override;

    void attach(const MainPageServices& services);

    bool available() const { return m_available; }
    bool running() const { return m_running; }
    QString runTimeText() const { return m_runTimeText; }
    QString coreStatus() const;

    Q_INVOKABLE void press();
    Q_INVOKABLE void confirmRestartCore();

    void classBegin() override;
    void componentComplete() override { }

Q_SIGNALS:
    void availableChanged();
    void runningChanged();
    void runTimeTextChanged();
    void coreStatusChanged();

private:
    void setRunning(bool running);

    AppController* m_controller = nullptr;
    Debouncer* m_debouncer = nullptr;
    std::function<void()> m_restartCore;
    std::function<QCoro::Task<bool>(QString)> m_confirm;
    bool m_available = false;
    bool m_running = false;
    QString m_runTimeText = QStringLiteral("00:00:00");
    Subscription m_profiles;
    Subscription m_isStart;
    Subscription m_runTime;
    Subscription m_status;
};

} // namespace vantorel
