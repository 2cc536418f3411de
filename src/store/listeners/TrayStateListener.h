#pragma once

// Keeps the tray current: a change of the tray state asks for a rebuild, and
// the changes that arrive during a rebuild collapse into one more; a change
// of the title state only sets the title. Owned by the app's root.

#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>

namespace vantorel {

class DebugLogFile;
class ShellActions;
class ViewSelectors;

class TrayStateListener final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayStateListener)

public:
    // log: the app's debug log when null.
    TrayStateListener(ViewSelectors& views, ShellActions& shell, DebugLogFile* log = nullptr, QObject* parent = nullptr);
    ~TrayStateListener() override;

    void requestTrayUpdate();
    bool isUpdating() const { return m_updating; }
    bool isPending() const { return m_pending; }

Q_SIGNALS:
    // A run of rebuilds has ended with nothing left to do.
    void idle();

private:
    QCoro::Task<> runTrayUpdates();

    ShellActions& m_shell;
    DebugLogFile* m_log;
    bool m_updating = false;
    bool m_pending = false;
    Subscription m_traySubscription;
    Subscription m_titleSubscription;
};

} // namespace vantorel
