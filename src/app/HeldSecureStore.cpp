/*
 * Lays an in-memory table over the real key store: writes and removals go to the table alone, and
 * reads ask it first.
 */
#include "app/HeldSecureStore.h"

namespace vantorel {

HeldSecureStore::HeldSecureStore(std::unique_ptr<SecureStore> real)
    : m_real(std::move(real))
{
}

QCoro::Task<std::optional<QString>> HeldSecureStore::read(QString key)
{
    const SecureRead entry = co_await readEntry(std::move(key));
    co_return entry.value;
}

QCoro::Task<SecureRead> HeldSecureStore::readEntry(QString key)
{
    // A removed key is a hit with no value, so it reads as absent instead of falling through to
    // the real store.
    if (const auto held = m_held.constFind(key); held != m_held.cend())
        co_return SecureRead { *held, std::nullopt };
    QCoro::Task<SecureRead> reading = m_real->readEntry(std::move(key));
    co_return co_await reading;
}

QCoro::Task<bool> HeldSecureStore::write(QString key, QString value)
{
    m_held.insert(key, value);
    co_return true;
}

QCoro::Task<bool> HeldSecureStore::remove(QString key)
{
    m_held.insert(key, std::nullopt);
    co_return true;
}

} // namespace vantorel
