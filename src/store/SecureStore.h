#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

namespace vantorel {

// The operating system's secure key-value store (secrets: the account token,
// file keys, passwords). Failures never throw: a failed read is "nothing", a
// failed write or removal answers false.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    virtual QCoro::Task<bool> remove(QString key) = 0;
};

// The platform keychain (Keychain on macOS, Secret Service on Linux).
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QString m_service;
};

// A store in memory, for tests and for machines without a keychain. It can be
// told to fail, to exercise the callers' fallbacks.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

    void setFailing(bool failing) { m_failing = failing; }
    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
    bool m_failing = false;
};

} // namespace vantorel
