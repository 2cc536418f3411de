#pragma once

// Carries what the core must hear: a new current profile (a forced apply),
// changed live settings (a debounced configuration push) and log streaming.
// Owned by the app's root for the whole run.

#include "store/listeners/ListenerOptions.h"
#include "store/state/Selector.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>

#include <vector>

namespace vantorel {

class AppController;
class CoreFeedActions;
class Debouncer;
class ListenerSelectors;

class CoreStateListener final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoreStateListener)

public:
    // How many log and request entries are kept once the first profile change of the run has happened.
    static constexpr qsizetype kListCapAfterProfileChange = 500;

    // feed may be null: no pushes and no log requests then.
    CoreStateListener(AppController& controller, ListenerSelectors& selectors, CoreFeedActions* feed,
        ListenerOptions options = {}, QObject* parent = nullptr);
    ~CoreStateListener() override;

    bool isApplying() const { return m_applying; }

Q_SIGNALS:
    // The forced applies of a profile change have all finished.
    void applyIdle();

private:
    Debouncer& debouncer() const;
    void onCurrentProfileChanged();
    QCoro::Task<> runForcedApplies();
    void setLogStreaming(bool on);

    AppController& m_controller;
    CoreFeedActions* m_feed;
    ListenerOptions m_options;
    Selector<bool> m_openLogs;
    std::vector<Subscription> m_subscriptions;
    bool m_applying = false;
    bool m_applyAgain = false;
};

} // namespace vantorel
