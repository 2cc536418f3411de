#pragma once

#include <QException>
#include <QString>

namespace vantorel::db {

// The failure of a database operation. It travels through QFuture, so it can
// be rethrown on the thread that awaits the result.
class DatabaseError final : public QException {
public:
    // Our own code of a file whose schema version this build cannot open.
    static constexpr int kUnsupportedVersion = -1;

    explicit DatabaseError(QString message, int code = 0, int storedVersion = 0);

    const QString& message() const { return m_message; }
    // SQLite's extended result code, 0 (or kUnsupportedVersion) when the error is our own.
    int code() const { return m_code; }
    // The version the file holds, with kUnsupportedVersion.
    int storedVersion() const { return m_storedVersion; }

    const char* what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    DatabaseError* clone() const override { return new DatabaseError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_code = 0;
    int m_storedVersion = 0;
};

} // namespace vantorel::db
