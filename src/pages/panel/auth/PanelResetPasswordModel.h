#pragma once

#include "pages/panel/auth/AuthPageModel.h"
#include "pages/panel/auth/EmailCodeSender.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The reset-password page: a new password set with the code the service
// mails. The password is taken without its outer blanks, as the login page
// sends it, so that the new password can sign in.
class PanelResetPasswordModel : public vantorel::AuthPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelResetPasswordModel)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY formChanged)
    Q_PROPERTY(QString emailCode READ emailCode WRITE setEmailCode NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY formChanged)
    Q_PROPERTY(int passwordStrength READ passwordLevel NOTIFY formChanged)
    Q_PROPERTY(int confirmStrength READ confirmLevel NOTIFY formChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(vantorel::EmailCodeSender* codeSender READ codeSender CONSTANT)

public:
    static constexpr std::chrono::milliseconds kBackDelay { 1200 };

    explicit PanelResetPasswordModel(QObject* parent = nullptr);
    ~PanelResetPasswordModel() override;

    QString email() const { return m_email; }
    void setEmail(const QString& text);
    QString emailCode() const { return m_code; }
    void setEmailCode(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);
    QString confirm() const { return m_confirm; }
    void setConfirm(const QString& text);
    int passwordLevel() const;
    int confirmLevel() const;
    bool submitting() const { return m_submitting; }
    EmailCodeSender* codeSender() const { return m_sender; }

    Q_INVOKABLE void submit();
    Q_INVOKABLE void sendCode() { m_sender->send(m_email); }
    QCoro::Task<void> submitPasswordReset();

Q_SIGNALS:
    void formChanged();
    void submittingChanged();
    void backRequested();

protected:
    void started() override { m_sender->setServices(&m_services); }

private:
    void setSubmitting(bool submitting);

    QString m_email;
    QString m_code;
    QString m_password;
    QString m_confirm;
    bool m_submitting = false;
    EmailCodeSender* m_sender;
};

} // namespace vantorel
