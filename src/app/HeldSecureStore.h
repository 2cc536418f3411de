#pragma once

#include "store/SecureStore.h"

#include <QHash>

#include <memory>
#include <optional>

namespace vantorel {

// The key store of a run over stand-in preferences (the stored ones could not
// be read and the user has not answered yet): it reads through to the real
// store, but keeps this run's writes and removals in memory, so nothing the
// defaults hold replaces a secret that belongs to the damaged settings.
class HeldSecureStore final : public SecureStore {
public:
    explicit HeldSecureStore(std::unique_ptr<SecureStore> real);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<SecureRead> readEntry(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    std::unique_ptr<SecureStore> m_real;
    // Key -> what this run left there (none: removed).
    QHash<QString, std::optional<QString>> m_held;
};

} // namespace vantorel
