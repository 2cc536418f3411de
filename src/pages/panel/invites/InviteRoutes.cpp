/*
 * Names the QML resource that holds the invites page.
 */
#include "pages/panel/invites/InviteRoutes.h"

namespace vantorel {

QUrl invitesPageSource()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/invites/InvitesPage.qml"));
}

} // namespace vantorel
