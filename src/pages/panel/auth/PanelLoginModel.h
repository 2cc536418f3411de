#pragma once

#include "l10n/Localizer.h"
#include "pages/panel/auth/AuthPageModel.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

// The login page: the service's description (cached, then from its
// configuration), the sign-in with e-mail and password, and the interface
// language chosen before signing in. A token from an answer with status 1
// goes to the profile set-up; the page stays until the root view leaves it.
class PanelLoginModel : public vantorel::AuthPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelLoginModel)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString descriptionText READ descriptionText NOTIFY descriptionTextChanged)
    // The menu's entries: value, flag and label, in menu order.
    Q_PROPERTY(QVariantList languageItems READ languageItems NOTIFY languageItemsChanged)
    // The stored locale, or "auto".
    Q_PROPERTY(QString currentLanguage READ currentLanguage NOTIFY currentLanguageChanged)

public:
    static constexpr std::chrono::seconds kDiscoveryWait { 6 };

    explicit PanelLoginModel(QObject* parent = nullptr);
    ~PanelLoginModel() override;

    QString email() const { return m_email; }
    void setEmail(const QString& email);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    bool loading() const { return m_loading; }
    QString descriptionText() const { return m_description; }
    QVariantList languageItems() const;
    QString currentLanguage() const;

    // The sign-in button and Enter in the password field; nothing while one runs.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void selectLanguage(const QString& value);
    Q_INVOKABLE void contactSupport();

    // "app_description" of the preferences; none when absent or unreadable.
    std::optional<QString> readAppDescription() const;
    void saveAppDescription(const QString& text) const;

    QCoro::Task<void> loadLoginConfig();
    QCoro::Task<void> submitLogin();

Q_SIGNALS:
    void emailChanged();
    void passwordChanged();
    void loadingChanged();
    void descriptionTextChanged();
    void currentLanguageChanged();
    void languageItemsChanged();

protected:
    void started() override;

private:
    void setLoading(bool loading);
    void setDescription(const QString& text);

    QString m_email;
    QString m_password;
    bool m_loading = false;
    QString m_description;
    Subscription m_settings;
    l10n::Localizer m_localizer;
};

} // namespace vantorel
