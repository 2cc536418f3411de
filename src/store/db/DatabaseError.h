#pragma once

#include <QException>
#include <QString>

namespace vantorel::db {

// The failure of a database operation. It travels through QFuture, so it can
// be rethrown on the thread that awaits the result.
class DatabaseError final : public QException {
public:
    explicit DatabaseError(QString message, int code = 0);

    const QString& message() const { return m_message; }
    // SQLite's extended result code, 0 when the error is our own.
    int code() const { return m_code; }

    const char* what() const noexcept override { return m_utf8.constData(); }
    void raise() const override { throw *this; }
    DatabaseError* clone() const override { return new DatabaseError(*this); }

private:
    QString m_message;
    QByteArray m_utf8;
    int m_code = 0;
};

} // namespace vantorel::db
