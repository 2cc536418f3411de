#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

namespace vantorel {

// What a read found: the value, nothing stored, or a failure of the store
// itself (locked, no keyring running, access refused).
struct SecureRead final {
    std::optional<QString> value;
    // Set when the store failed; value is then none.
    std::optional<QString> error;

    bool failed() const { return error.has_value(); }
};

// The operating system's secure key-value store (secrets: the account token,
// file keys, passwords). Failures never throw: a failed read is "nothing", a
// failed write or removal answers false. A store that fails is logged (never
// with a secret) and never replaced by plain files; readEntry() tells callers
// that need to know a failure from an absent entry.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // By default a read that found nothing counts as absent, not failed.
    virtual QCoro::Task<SecureRead> readEntry(QString key);
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

// The platform keychain (Keychain on macOS, Secret Service on Linux).
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<SecureRead> readEntry(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QString m_service;
};

// A store in memory, for tests only (the app never falls back to it). It can be
// told to fail, to exercise the callers' fallbacks.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<SecureRead> readEntry(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    void setFailing(bool failing) { m_failing = failing; }
    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
    bool m_failing = false;
};

} // namespace vantorel
