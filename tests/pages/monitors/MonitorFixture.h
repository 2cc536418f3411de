#pragma once

// The state behind the three pages: a container with its controller, a
// clock that the test moves, a throttler on it, the app's toast queue and the
// dialogs recorded.

#include "ManualClock.h"
#include "TempHome.h"

#include "common/Throttler.h"
#include "components/MessageQueue.h"
#include "pages/main/monitors/MonitorPageServices.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

namespace vantorel::test {

class MonitorState {
public:
    MonitorState()
    {
        m_controller.attach(&m_root, *m_container);
        m_toastQueue.setAppWide(true);
    }

    // Scratch files go into the folder.
    MonitorPageServices monitorServices(const QString& temporaryFolder)
    {
        MonitorPageServices s;
        s.controller = &m_controller;
        s.throttler = &m_throttler;
        s.temporaryFolder = temporaryFolder;
        s.showMessageDialog = [this](QString title, QString text) -> QCoro::Task<> {
            m_dialogs.append(title + u": " + text);
            co_return;
        };
        return s;
    }

    // As the core's events arrive: a new list over the same items.
    template <class T> static void push(StateProvider<CappedList<T>>& provider, T item)
    {
        provider.update([&item](const CappedList<T>& list) {
            CappedList<T> next = list.shareItems();
            next.add(std::move(item));
            return next;
        });
    }
    void pushLog(LogLevel level, const QString& payload)
    {
        push(m_container->logsProvider, Log {level, payload, QStringLiteral("2024-05-01 10:00:00")});
    }
    // Ends the refresh window that the pushes opened (the logs and requests
    // pages refresh once per window): the page refreshes.
    void endRefreshWindow() { m_clock.advance(kRefreshWindow); }
    static constexpr std::chrono::milliseconds kRefreshWindow {300};

protected:
    QObject m_root;
    std::unique_ptr<ProviderContainer> m_container = makeContainer();
    AppController m_controller;
    ManualClock m_clock;
    Throttler m_throttler {m_clock};
    // The toasts shown so far.
    QStringList toasts() const
    {
        QStringList texts;
        for (const CommonMessage& message : m_toastQueue.shownMessages())
            texts.append(message.text);
        return texts;
    }

    QStringList m_dialogs;
    MessageQueue m_toastQueue;

private:
    static std::unique_ptr<ProviderContainer> makeContainer()
    {
        const AppState state;
        const Config config;
        return std::make_unique<ProviderContainer>(state, config, std::nullopt);
    }
};

class MonitorTest : public TempHome, public MonitorState {
protected:
    MonitorPageServices services() { return monitorServices(path(QStringLiteral("tmp"))); }
};

} // namespace vantorel::test
