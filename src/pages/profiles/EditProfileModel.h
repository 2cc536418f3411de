#pragma once

// The profile edit form: name, and for a subscription its URL, auto update
// and interval; a new configuration from the code editor or an upload is
// held as pending content until Save has the core check it and stores it.
// Save and the other fields go to the profile as it is stored then, by id.

#include "components/OverlayStack.h"
#include "model/profile/Profile.h"
#include "model/state/FileInfo.h"
#include "pages/profiles/ProfilesPageServices.h"

#include <QCoroTask>
#include "l10n/Localizer.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {


// The interval field's message: none when it passes. Empty, not a whole
// number, or not above zero.
std::optional<QString> intervalError(const QString& text);

// Not final: QML derives from element types.
class EditProfileModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(EditProfileModel)
    // The card's key: the profile's id as text.
    Q_PROPERTY(QString profileKey READ profileKey WRITE setProfileKey NOTIFY profileChanged)
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    // The form's own item, which closes after a successful Save.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool isSubscription READ isSubscription NOTIFY profileChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY fieldsChanged)
    Q_PROPERTY(bool autoUpdate READ autoUpdate WRITE setAutoUpdate NOTIFY fieldsChanged)
    Q_PROPERTY(QString interval READ interval WRITE setInterval NOTIFY fieldsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString urlError READ urlError NOTIFY errorsChanged)
    Q_PROPERTY(QString intervalError READ intervalErrorText NOTIFY errorsChanged)
    Q_PROPERTY(bool hasFileInfo READ hasFileInfo NOTIFY fileInfoChanged)
    Q_PROPERTY(QString fileInfoText READ fileInfoText NOTIFY fileInfoChanged)
    Q_PROPERTY(bool hasPendingContent READ hasPendingContent NOTIFY pendingChanged)
    Q_PROPERTY(QUrl downloadsFolder READ downloadsFolder CONSTANT)

public:
    explicit EditProfileModel(QObject* parent = nullptr);
    ~EditProfileModel() override;

    void attach(const ProfilesPageServices& services, const Profile& profile);
    void setOverlayStack(OverlayStack* stack);

    QString profileKey() const;
    void setProfileKey(const QString& key);
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    bool isSubscription() const { return m_profile && !m_profile->url.isEmpty(); }
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString url() const { return m_url; }
    void setUrl(const QString& url);
    bool autoUpdate() const { return m_autoUpdate; }
    void setAutoUpdate(bool on);
    QString interval() const { return m_interval; }
    void setInterval(const QString& interval);
    QString nameError() const { return m_nameError; }
    QString urlError() const { return m_urlError; }
    QString intervalErrorText() const { return m_intervalError; }
    bool hasFileInfo() const { return m_fileInfo.has_value(); }
    QString fileInfoText() const;
    QString title() const;
    bool hasPendingContent() const { return m_pending.has_value(); }
    const std::optional<QByteArray>& pendingContent() const { return m_pending; }
    const std::optional<QString>& editedText() const { return m_editedText; }
    QUrl downloadsFolder() const;

    Q_INVOKABLE void save();
    // A back action: leaves at once without pending content, else asks first.
    Q_INVOKABLE void back();
    Q_INVOKABLE void editContent();
    Q_INVOKABLE void upload(const QUrl& file);

    QCoro::Task<> saveEditedProfile();
    QCoro::Task<> leave();
    QCoro::Task<> editProfileContent();
    QCoro::Task<> uploadProfileFile(QString path);
    // The editor's handlers.
    QCoro::Task<> saveEditedContent(QPointer<QQuickItem> editor, QString text);
    QCoro::Task<> confirmCacheChange(QPointer<QQuickItem> editor, QString title, QString text);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void languageChanged();
    void profileChanged();
    void viewChanged();
    void fieldsChanged();
    void errorsChanged();
    void fileInfoChanged();
    void pendingChanged();
    // Tests: the open editor.
    void editorOpened(QQuickItem* editor);

private:
    l10n::Localizer m_localizer;
    bool validate();
    // The four fields on the profile as stored now; none when it is gone.
    std::optional<Profile> editedFromStored(bool autoUpdate) const;
    void close();
    void takeContent(const QByteArray& bytes);

    ProfilesPageServices m_services;
    QPointer<OverlayStack> m_stack;
    QPointer<QQuickItem> m_view;
    QString m_key;
    std::optional<Profile> m_profile;
    QString m_name;
    QString m_url;
    bool m_autoUpdate = false;
    QString m_interval;
    QString m_nameError;
    QString m_urlError;
    QString m_intervalError;
    std::optional<FileInfo> m_fileInfo;
    std::optional<QString> m_editedText;
    std::optional<QByteArray> m_pending;
    bool m_busy = false;
};

} // namespace vantorel
