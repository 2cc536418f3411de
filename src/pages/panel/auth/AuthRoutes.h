#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The sign-in flow's route table: "/auth/register" and "/auth/forgot" have
// their pages; every other name is the login page's.
class AuthRoutes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(AuthRoutes)
    Q_PROPERTY(QString initialRoute READ initialRoute CONSTANT)

public:
    explicit AuthRoutes(QObject* parent = nullptr);

    static QString initialRoute() { return QStringLiteral("/auth/login"); }
    Q_INVOKABLE static QUrl sourceOf(const QString& routeName);
    // The view of the whole flow, which the root view shows while signed out.
    static QUrl navigatorSource();
};

} // namespace vantorel
