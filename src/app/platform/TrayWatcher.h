#pragma once

#include "app/platform/StateSource.h"
#include "model/state/TrayState.h"
#include "model/state/TrayTitleState.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

namespace vantorel {

class DebugLogFile;

// Keeps the tray current: a change of the tray state asks for a rebuild, and
// the changes that arrive during a rebuild collapse into one more; a change of
// the title state only sets the title.
class TrayWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayWatcher)
public:
    using Rebuild = std::function<QCoro::Task<>()>;
    using UpdateTitle = std::function<void(bool show, const Traffic& traffic)>;

    TrayWatcher(StateSource<TrayState> trayState, StateSource<TrayTitleState> titleState, Rebuild rebuild,
        UpdateTitle updateTitle, DebugLogFile* log = nullptr, QObject* parent = nullptr);
    ~TrayWatcher() override;

    void requestUpdate();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // A run of rebuilds has ended with nothing left to do.
    void idle();

private:
    QCoro::Task<> runTrayUpdates();

    Rebuild m_rebuild;
    UpdateTitle m_updateTitle;
    DebugLogFile* m_log;
    bool m_running = false;
    bool m_again = false;
    Subscription m_traySubscription;
    Subscription m_titleSubscription;
};

} // namespace vantorel
