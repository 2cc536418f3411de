#pragma once

#include <QCoroTask>
#include <QObject>

#include <deque>
#include <exception>
#include <functional>

namespace vantorel {

// Runs asynchronous updates one after the other, in the order they were added:
// an update starts only once the one before it has finished. An update that
// raises is handed to the error handler and the chain goes on.
class SerialChain final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SerialChain)
public:
    using Job = std::function<QCoro::Task<>()>;
    using ErrorHandler = std::function<void(const QString& error)>;

    explicit SerialChain(ErrorHandler onError, QObject* parent = nullptr);
    ~SerialChain() override;

    void append(Job job);
    bool isIdle() const { return !m_running && m_jobs.empty(); }

Q_SIGNALS:
    // Every update added so far has finished.
    void drained();

private:
    QCoro::Task<> drain();

    ErrorHandler m_onError;
    std::deque<Job> m_jobs;
    bool m_running = false;
};

// The text of a caught exception.
QString exceptionText(const std::exception_ptr& error);

} // namespace vantorel
