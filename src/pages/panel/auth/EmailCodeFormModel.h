#pragma once

#include "pages/panel/auth/AuthPageModel.h"
#include "pages/panel/auth/EmailCodeSender.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace vantorel {

// What the register and reset-password forms share: an address with the code
// mailed to it, the password typed twice, the busy flag of the submit, and the
// way back to login after a success.
class EmailCodeFormModel : public vantorel::AuthPageModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_DISABLE_COPY_MOVE(EmailCodeFormModel)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY formChanged)
    Q_PROPERTY(QString emailCode READ emailCode WRITE setEmailCode NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY formChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(vantorel::EmailCodeSender* codeSender READ codeSender CONSTANT)

public:
    // How long the success toast shows before the page returns to login.
    static constexpr std::chrono::milliseconds kBackDelay { 1200 };

    ~EmailCodeFormModel() override;

    QString email() const { return m_email; }
    void setEmail(const QString& text);
    QString emailCode() const { return m_code; }
    void setEmailCode(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);
    QString confirm() const { return m_confirm; }
    void setConfirm(const QString& text);
    bool submitting() const { return m_submitting; }
    EmailCodeSender* codeSender() const { return m_sender; }

    Q_INVOKABLE void sendCode() { m_sender->send(m_email); }

Q_SIGNALS:
    void formChanged();
    void submittingChanged();
    // Back to the login page.
    void backRequested();

protected:
    // The pages word a failed code request differently; the rest of sending is alike.
    EmailCodeFormModel(QString codeFailurePrefix, QObject* parent);

    void started() override;
    void setSubmitting(bool submitting);
    // The confirmation matches and the password is long enough; else says which not.
    bool acceptsNewPassword(const QString& password, const QString& confirm) const;
    QCoro::Task<void> returnToLoginLater();

    QString m_email;
    QString m_code;
    QString m_password;
    QString m_confirm;

private:
    bool m_submitting = false;
    EmailCodeSender* m_sender;
};

} // namespace vantorel
