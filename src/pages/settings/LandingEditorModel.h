#pragma once

// The landing proxy editor's form: the fields as typed, the type and the
// password's hiding; Save checks the server and the port (an error toast
// keeps the sheet open) and closes the sheet with the entry.

#include "pages/settings/SettingsPageModel.h"

#include <QVariantMap>

namespace vantorel {

// Not final: QML derives from element types.
class LandingEditorModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(LandingEditorModel)
    // The entry edited (empty for a new one); setting it fills the form.
    Q_PROPERTY(QVariantMap entry READ entry WRITE setEntry NOTIFY formChanged)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY formChanged)
    Q_PROPERTY(QString server MEMBER m_server NOTIFY formChanged)
    Q_PROPERTY(QString port MEMBER m_port NOTIFY formChanged)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY formChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY formChanged)
    // "socks5" or "http".
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY formChanged)
    Q_PROPERTY(bool passwordHidden MEMBER m_passwordHidden NOTIFY formChanged)

public:
    explicit LandingEditorModel(QObject* parent = nullptr);
    ~LandingEditorModel() override;

    QVariantMap entry() const { return m_entry; }
    void setEntry(const QVariantMap& entry);
    QString type() const;
    void setType(const QString& type);

    // Closes the sheet that holds the context with the entry, or shows why not.
    Q_INVOKABLE void save(QObject* context);
    Q_INVOKABLE void cancel(QObject* context);

Q_SIGNALS:
    void formChanged();

protected:
    void subscribe(ProviderContainer&) override { }

private:
    QVariantMap m_entry;
    QString m_name;
    QString m_server;
    QString m_port;
    QString m_username;
    QString m_password;
    bool m_http = false;
    bool m_passwordHidden = true;
};

} // namespace vantorel
