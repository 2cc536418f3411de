/*
 * Runs queued coroutine jobs strictly one at a time. The first append on an idle chain starts the
 * drain loop, and later ones only add to the queue that loop is emptying.
 */
#include "app/platform/SerialChain.h"

#include <QPointer>

#include <stdexcept>

namespace vantorel {

QString exceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

SerialChain::SerialChain(ErrorHandler onError, QObject* parent)
    : QObject(parent)
    , m_onError(std::move(onError))
{
}

SerialChain::~SerialChain() = default;

void SerialChain::append(Job job)
{
    m_jobs.push_back(std::move(job));
    if (m_running)
        return;
    m_running = true;
    auto running = drain();
}

QCoro::Task<> SerialChain::drain()
{
    // A job may outlive the chain, so members are reached through this guard after each wait.
    QPointer<SerialChain> self(this);
    while (self && !self->m_jobs.empty()) {
        // The local copy keeps the callable and its captures alive while its coroutine is
        // suspended.
        Job job = std::move(self->m_jobs.front());
        self->m_jobs.pop_front();
        std::exception_ptr failure;
        try {
            co_await job();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && self && self->m_onError)
            self->m_onError(exceptionText(failure));
    }
    if (!self)
        co_return;
    // Cleared before the signal, so a slot that appends starts a new drain.
    m_running = false;
    Q_EMIT drained();
}

} // namespace vantorel
