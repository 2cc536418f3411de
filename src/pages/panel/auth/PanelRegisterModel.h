#pragma once

#include "account/PanelAppConfig.h"
#include "pages/panel/auth/EmailCodeFormModel.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

// The register page: the form follows the service's configuration (an
// e-mail code unless it is turned off, an invite code when invitations are
// forced), the checks run in order, and a registration signs in with the new
// credentials; without a token from that sign-in the page returns to login.
class PanelRegisterModel : public vantorel::EmailCodeFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelRegisterModel)
    Q_PROPERTY(QString invite READ invite WRITE setInvite NOTIFY formChanged)
    Q_PROPERTY(int strength READ strength NOTIFY formChanged)
    Q_PROPERTY(bool mismatch READ mismatch NOTIFY formChanged)
    Q_PROPERTY(bool codeInUse READ codeInUse NOTIFY configChanged)
    Q_PROPERTY(bool inviteRequired READ inviteRequired NOTIFY configChanged)

public:
    explicit PanelRegisterModel(QObject* parent = nullptr);
    ~PanelRegisterModel() override;

    QString invite() const { return m_invite; }
    void setInvite(const QString& text);

    int strength() const;
    // The confirmation is not empty and differs (both without outer blanks).
    bool mismatch() const;
    // Unless the configuration says 0; before it is known too.
    bool codeInUse() const { return m_emailVerify != 0; }
    bool inviteRequired() const { return m_inviteForce == 1; }

    Q_INVOKABLE void submit();

    void applyConfig(const PanelAppConfig& config);
    QCoro::Task<void> fetchPanelConfig();
    QCoro::Task<void> submitRegistration();
    // The token of a sign-in with the new credentials; none on any failure.
    static QCoro::Task<std::optional<QString>> loginAfterRegistration(PanelPageServices services, QString email,
        QString password);

Q_SIGNALS:
    void configChanged();

protected:
    void started() override;

private:
    QString m_invite;
    std::optional<qint64> m_emailVerify;
    std::optional<qint64> m_inviteForce;
};

} // namespace vantorel
