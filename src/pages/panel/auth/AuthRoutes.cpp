/*
 * Maps the sign-in route names to the URLs of QML pages compiled into the resources.
 */
#include "pages/panel/auth/AuthRoutes.h"

namespace vantorel {

namespace {
QUrl authView(const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/auth/") + QLatin1String(file));
}
} // namespace

AuthRoutes::AuthRoutes(QObject* parent)
    : QObject(parent)
{
}

QUrl AuthRoutes::sourceOf(const QString& routeName)
{
    if (routeName == QStringLiteral("/auth/register"))
        return authView("PanelRegisterPage.qml");
    if (routeName == QStringLiteral("/auth/forgot"))
        return authView("PanelResetPasswordPage.qml");
    // An unknown or empty name also ends here, so a mistyped route shows the login page rather
    // than an empty view.
    return authView("PanelLoginPage.qml");
}

QUrl AuthRoutes::navigatorSource()
{
    return authView("AuthNavigator.qml");
}

} // namespace vantorel
