#pragma once

#include "pages/panel/auth/EmailCodeFormModel.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The reset-password page: a new password set with the code the service
// mails. The password is taken without its outer blanks, as the login page
// sends it, so that the new password can sign in.
class PanelResetPasswordModel : public vantorel::EmailCodeFormModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelResetPasswordModel)
    Q_PROPERTY(int passwordStrength READ passwordLevel NOTIFY formChanged)
    Q_PROPERTY(int confirmStrength READ confirmLevel NOTIFY formChanged)

public:
    explicit PanelResetPasswordModel(QObject* parent = nullptr);
    ~PanelResetPasswordModel() override;

    int passwordLevel() const;
    int confirmLevel() const;

    Q_INVOKABLE void submit();
    QCoro::Task<void> submitPasswordReset();
};

} // namespace vantorel
