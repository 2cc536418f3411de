#pragma once

#include "store/SecureStore.h"

#include <memory>

namespace vantorel::test {

// The app owns the key store it is given and drops it on exit; the keychain
// outlives the app. This hands each start a view of one store the test
// keeps, so a second start on the same home finds what the first one wrote.
class SharedSecureStore final : public SecureStore {
public:
    explicit SharedSecureStore(std::shared_ptr<SecureStore> kept)
        : m_kept(std::move(kept))
    {
    }
    QCoro::Task<std::optional<QString>> read(QString key) override { return m_kept->read(std::move(key)); }
    QCoro::Task<SecureRead> readEntry(QString key) override { return m_kept->readEntry(std::move(key)); }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        return m_kept->write(std::move(key), std::move(value));
    }
    QCoro::Task<bool> remove(QString key) override { return m_kept->remove(std::move(key)); }

private:
    std::shared_ptr<SecureStore> m_kept;
};

} // namespace vantorel::test
