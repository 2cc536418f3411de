#pragma once

#include "l10n/Localizer.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class OverlayRoute;

// The update dialog: the message or the default text, Later, and Update
// Now, which closes and opens a web link (anything else is refused).
class UpdateDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(UpdateDialogModel)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY changed)
    Q_PROPERTY(QObject* route READ route WRITE setRoute NOTIFY changed)
    Q_PROPERTY(QString shownMessage READ shownMessage NOTIFY shownMessageChanged)

public:
    explicit UpdateDialogModel(QObject* parent = nullptr);
    ~UpdateDialogModel() override;

    QString message() const { return m_message; }
    void setMessage(const QString& message);
    QString link() const { return m_link; }
    void setLink(const QString& link);
    QObject* route() const { return m_route; }
    void setRoute(QObject* route);
    QString shownMessage() const;

    Q_INVOKABLE void later();
    Q_INVOKABLE void updateNow();

Q_SIGNALS:
    void changed();
    void shownMessageChanged();

private:
    void close();

    QString m_message;
    QString m_link;
    QPointer<QObject> m_route;
    l10n::Localizer m_localizer;
};

} // namespace vantorel
