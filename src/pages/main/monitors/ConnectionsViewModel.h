#pragma once

// The connections page: the core's open connections, asked for one second
// after each answer while the page is shown, filtered by the search; closing
// one or all of them.

#include "common/Clock.h"
#include "pages/main/monitors/PreparedConnections.h"
#include "pages/main/monitors/TrackerPageModel.h"

#include <QCoroTask>

#include <memory>

namespace vantorel {

// Not final: QML derives from element types.
class ConnectionsViewModel : public vantorel::TrackerPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ConnectionsViewModel)
    // Polling runs while this is on (the page binds it to being shown).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    static constexpr int kPollIntervalMs = 1000;

    explicit ConnectionsViewModel(QObject* parent = nullptr);
    ~ConnectionsViewModel() override;

    void attach(const MonitorPageServices& services) override;
    bool active() const { return m_active; }
    void setActive(bool active);

    Q_INVOKABLE void closeAllConnections();
    Q_INVOKABLE void closeOneConnection(const QString& id);

    // After the frame, while active: one refresh, then the next poll a second after it ended.
    void pollConnections();
    // Asks the core and stores its list; an answer older than one already
    // stored is dropped, and no list keeps the shown one.
    QCoro::Task<> refreshConnections();
    bool isPolling() const { return m_polling; }

Q_SIGNALS:
    void activeChanged();

protected:
    void showRows() override;

private:
    QCoro::Task<> pollOnce();
    QCoro::Task<> closeThenRefresh(QCoro::Task<bool> closing);

    bool m_active = true;
    bool m_polling = false;
    // The next poll, on the page's clock; none while a poll runs or the page is hidden.
    std::unique_ptr<Clock::Alarm> m_pollAlarm;
    // Requests of the list in the order sent, and the latest one answered.
    quint64 m_sent = 0;
    quint64 m_answered = 0;
    // The shown answer, as the rows share it.
    PreparedConnections m_shown;
    quint64 m_shownGeneration = 0;
};

} // namespace vantorel
