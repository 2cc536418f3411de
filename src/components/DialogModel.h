#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// What every dialog of the app shares: its title and the one close with a
// value. The route that shows it turns `done` into its
// result; a dismissal by the barrier never reaches the dialog and gives none.
class DialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog's model is one of its kinds")
    Q_DISABLE_COPY_MOVE(DialogModel)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool closed READ closed NOTIFY done)

public:
    explicit DialogModel(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    bool closed() const { return m_closed; }

    // The QML file that draws this kind of dialog.
    virtual QUrl view() const = 0;

Q_SIGNALS:
    void titleChanged();
    void done(const QVariant& result);

protected:
    // Closes once; later calls do nothing.
    void finish(const QVariant& result);

private:
    QString m_title;
    bool m_closed = false;
};

// The QML file of the module with the given name.
QUrl componentsView(const char* fileName);

} // namespace vantorel
