#pragma once

// The add-profile sheet: its three roads. The pickers are the sheet's file
// dialogs; what they pick comes here.

#include "components/OverlayStack.h"
#include "pages/profiles/ProfilesPageServices.h"

#include <QCoroTask>
#include "l10n/Localizer.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantorel {


// Not final: QML derives from element types.
class AddProfileModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(AddProfileModel)
    Q_PROPERTY(QUrl downloadsFolder READ downloadsFolder CONSTANT)
    // The image picker's one filter, its name in the user's language.
    Q_PROPERTY(QStringList imageFilters READ imageFilters NOTIFY languageChanged)
    Q_PROPERTY(QString title READ title NOTIFY languageChanged)
    Q_PROPERTY(vantorel::OverlayStack* overlayStack READ overlayStack WRITE setOverlayStack NOTIFY overlayStackChanged)

public:
    explicit AddProfileModel(QObject* parent = nullptr);

    QUrl downloadsFolder() const;
    OverlayStack* overlayStack() const { return m_stack; }
    void setOverlayStack(OverlayStack* stack);

    QStringList imageFilters() const;
    QString title() const;
    // Opens the add sheet: a page on the narrow layout, else a side sheet.
    Q_INVOKABLE void openSheet(QQmlComponent* sheet);
    // The URL road: the URL dialog, then the download.
    Q_INVOKABLE void promptUrl();
    QCoro::Task<> promptProfileUrl();
    // The file road and the QR road with what the pickers gave.
    Q_INVOKABLE void addFile(const QUrl& file);
    Q_INVOKABLE void addQrImage(const QUrl& image);

Q_SIGNALS:
    void languageChanged();
    void overlayStackChanged();

private:
    // Its engine's; none outside QML.
    ProfilesPageServices services() const;

    l10n::Localizer m_localizer;
    QPointer<OverlayStack> m_stack;
};

} // namespace vantorel
