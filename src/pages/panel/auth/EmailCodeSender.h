#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantorel {

struct PanelPageServices;

// The Send button beside an e-mail code field: sends the code to a checked
// address and then counts 60 seconds down before it can send again.
class EmailCodeSender : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each page that sends codes has its own")
    Q_DISABLE_COPY_MOVE(EmailCodeSender)
    Q_PROPERTY(bool sendingCode READ sendingCode NOTIFY changed)
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    // "Send", else the seconds left ("59s"); empty while sending (a spinner shows).
    Q_PROPERTY(QString label READ label NOTIFY changed)

public:
    static constexpr int kCountdownSeconds = 60;

    // failurePrefix: the start of the toast of a failed request.
    EmailCodeSender(QString failurePrefix, QObject* parent);

    void setServices(const PanelPageServices* services) { m_services = services; }

    bool sendingCode() const { return m_sending; }
    int countdown() const { return m_countdown; }
    bool canSend() const { return !m_sending && m_countdown <= 0; }
    QString label() const;

    Q_INVOKABLE void send(const QString& email);
    QCoro::Task<void> sendCode(QString email);
    void startCodeCountdown();

Q_SIGNALS:
    void changed();

private:
    void tick();

    QString m_prefix;
    const PanelPageServices* m_services = nullptr;
    bool m_sending = false;
    int m_countdown = 0;
    QTimer m_timer;
};

} // namespace vantorel
