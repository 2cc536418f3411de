/*
 * Runs keychain jobs as coroutines that report failures as values, beside an in-memory store
 * giving the same kinds of answer. Each keychain operation creates a job, sets its key, awaits
 * runJob and translates the error code, logging failures. The keychain store builds read on
 * readEntry, whereas the base class builds readEntry on read.
 */
#include "store/SecureStore.h"

#include "common/DebugLogFile.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

namespace vantorel {

namespace {

// Runs a keychain job to its end; the job deletes itself afterwards.
QCoro::Task<QKeychain::Error> runJob(QKeychain::Job* job)
{
    // Jobs delete themselves on finishing by default, but callers still read textData() or
    // errorString() after this coroutine returns. deleteLater() keeps the job alive until control
    // is back in the event loop, so callers must read it before awaiting anything else.
    job->setAutoDelete(false);
    job->start();
    // start() only queues the work, so the signal cannot fire before this wait begins.
    co_await qCoro(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    job->deleteLater();
    co_return error;
}

// The key names what failed; the value never appears in a log line.
void logFailure(const char* operation, const QString& key, const QString& reason)
{
    logError(QStringLiteral("[secure-store] %1 failed key=%2").arg(QLatin1String(operation), key), reason);
}

} // namespace

// A subclass whose read calls readEntry must override this too, or the two would call each other
// without end.
QCoro::Task<SecureRead> SecureStore::readEntry(QString key)
{
    co_return SecureRead{co_await read(std::move(key)), std::nullopt};
}

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    const SecureRead entry = co_await readEntry(std::move(key));
    co_return entry.value;
}

QCoro::Task<SecureRead> KeychainSecureStore::readEntry(QString key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const auto error = co_await runJob(job);
    // An absent entry is a normal result: value and error both stay empty, and nothing is logged.
    if (error == QKeychain::EntryNotFound)
        co_return SecureRead{};
    if (error != QKeychain::NoError) {
        const QString reason = job->errorString();
        logFailure("read", key, reason);
        co_return SecureRead{std::nullopt, reason};
    }
    co_return SecureRead{job->textData(), std::nullopt};
}

QCoro::Task<bool> KeychainSecureStore::write(QString key, QString value)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const auto error = co_await runJob(job);
    if (error != QKeychain::NoError)
        logFailure("write", key, job->errorString());
    co_return error == QKeychain::NoError;
}

QCoro::Task<bool> KeychainSecureStore::remove(QString key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto error = co_await runJob(job);
    // Removing a missing entry succeeds, since the key is gone either way.
    const bool ok = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
    if (!ok)
        logFailure("remove", key, job->errorString());
    co_return ok;
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    // The contains check keeps a stored empty string distinct from an absent key. Values survive
    // while failing is set and can be read again afterwards.
    if (m_failing || !m_values.contains(key))
        co_return std::nullopt;
    co_return m_values.value(key);
}

QCoro::Task<SecureRead> MemorySecureStore::readEntry(QString key)
{
    if (m_failing)
        co_return SecureRead{std::nullopt, QStringLiteral("store failing")};
    co_return SecureRead{m_values.contains(key) ? std::optional<QString>(m_values.value(key)) : std::nullopt,
        std::nullopt};
}

QCoro::Task<bool> MemorySecureStore::write(QString key, QString value)
{
    if (m_failing)
        co_return false;
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecureStore::remove(QString key)
{
    if (m_failing)
        co_return false;
    m_values.remove(key);
    co_return true;
}

} // namespace vantorel
