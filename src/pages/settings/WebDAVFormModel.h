#pragma once

// The WebDAV binding form: three fields started from the binding it is given,
// checked when Save is pressed. It closes with the new binding (file name back
// to "backup.zip"), with "delete" when a binding is removed, or with nothing.

#include "components/DialogModel.h"
#include "model/config/DAVProps.h"

#include <optional>

namespace vantorel {

// Not final: QML makes its creatable types by deriving from them.
class WebDAVFormModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(WebDAVFormModel)
    // The title, also for tools that only see this module's types.
    Q_PROPERTY(QString heading READ title NOTIFY titleChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY fieldsChanged)
    Q_PROPERTY(QString account READ account WRITE setAccount NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    // Delete is offered only for a binding that exists.
    Q_PROPERTY(bool canDelete READ canDelete CONSTANT)
    Q_PROPERTY(QString addressError READ addressError NOTIFY errorsChanged)
    Q_PROPERTY(QString accountError READ accountError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)

public:
    explicit WebDAVFormModel(std::optional<DAVProps> binding = std::nullopt, QObject* parent = nullptr);

    QString address() const { return m_address; }
    void setAddress(const QString& text);
    QString account() const { return m_account; }
    void setAccount(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);
    bool canDelete() const { return m_hasBinding; }
    QString addressError() const { return m_addressError; }
    QString accountError() const { return m_accountError; }
    QString passwordError() const { return m_passwordError; }
    QUrl view() const override;

    // An address WebDAV can be reached at: "http://" or "https://" in lower case.
    static bool isWebDavAddress(const QString& text);

    // Valid: closes with the binding (a DAVProps in the QVariant); else shows the messages.
    Q_INVOKABLE void save();
    // Closes with the text "delete".
    Q_INVOKABLE void remove();

    static std::optional<DAVProps> savedBinding(const QVariant& result);
    static bool isDelete(const QVariant& result);

Q_SIGNALS:
    void fieldsChanged();
    void errorsChanged();

private:
    QString m_address;
    QString m_account;
    QString m_password;
    bool m_hasBinding;
    QString m_addressError;
    QString m_accountError;
    QString m_passwordError;
};

// The restore option: "Restore configuration files only" or "Restore all data".
class RestoreOptionModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(RestoreOptionModel)
    Q_PROPERTY(QString heading READ title NOTIFY titleChanged)

public:
    explicit RestoreOptionModel(QObject* parent = nullptr);
    QUrl view() const override;

    Q_INVOKABLE void chooseOnlyProfiles();
    Q_INVOKABLE void chooseAll();
};

} // namespace vantorel

Q_DECLARE_METATYPE(vantorel::DAVProps)
