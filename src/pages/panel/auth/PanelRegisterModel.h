#pragma once

#include "account/PanelAppConfig.h"
#include "pages/panel/auth/AuthPageModel.h"
#include "pages/panel/auth/EmailCodeSender.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

// The register page: the form follows the service's configuration (an
// e-mail code unless it is turned off, an invite code when invitations are
// forced), the checks run in order, and a registration signs in with the new
// credentials; without a token from that sign-in the page returns to login.
class PanelRegisterModel : public vantorel::AuthPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelRegisterModel)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY formChanged)
    Q_PROPERTY(QString emailCode READ emailCode WRITE setEmailCode NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString confirm READ confirm WRITE setConfirm NOTIFY formChanged)
    Q_PROPERTY(QString invite READ invite WRITE setInvite NOTIFY formChanged)
    Q_PROPERTY(int strength READ strength NOTIFY formChanged)
    Q_PROPERTY(bool mismatch READ mismatch NOTIFY formChanged)
    Q_PROPERTY(bool codeInUse READ codeInUse NOTIFY configChanged)
    Q_PROPERTY(bool inviteRequired READ inviteRequired NOTIFY configChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(vantorel::EmailCodeSender* codeSender READ codeSender CONSTANT)

public:
    static constexpr std::chrono::milliseconds kBackDelay { 1200 };

    explicit PanelRegisterModel(QObject* parent = nullptr);
    ~PanelRegisterModel() override;

    QString email() const { return m_email; }
    void setEmail(const QString& text);
    QString emailCode() const { return m_code; }
    void setEmailCode(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);
    QString confirm() const { return m_confirm; }
    void setConfirm(const QString& text);
    QString invite() const { return m_invite; }
    void setInvite(const QString& text);

    int strength() const;
    // The confirmation is not empty and differs (both without outer blanks).
    bool mismatch() const;
    // Unless the configuration says 0; before it is known too.
    bool codeInUse() const { return m_emailVerify != 0; }
    bool inviteRequired() const { return m_inviteForce == 1; }
    bool submitting() const { return m_submitting; }
    EmailCodeSender* codeSender() const { return m_sender; }

    Q_INVOKABLE void submit();
    Q_INVOKABLE void sendCode() { m_sender->send(m_email); }

    void applyConfig(const PanelAppConfig& config);
    QCoro::Task<void> fetchPanelConfig();
    QCoro::Task<void> submitRegistration();
    // The token of a sign-in with the new credentials; none on any failure.
    static QCoro::Task<std::optional<QString>> loginAfterRegistration(PanelPageServices services, QString email,
        QString password);

Q_SIGNALS:
    void formChanged();
    void configChanged();
    void submittingChanged();
    // Back to the login page.
    void backRequested();

protected:
    void started() override;

private:
    void setSubmitting(bool submitting);

    QString m_email;
    QString m_code;
    QString m_password;
    QString m_confirm;
    QString m_invite;
    std::optional<qint64> m_emailVerify;
    std::optional<qint64> m_inviteForce;
    bool m_submitting = false;
    EmailCodeSender* m_sender;
};

} // namespace vantorel
