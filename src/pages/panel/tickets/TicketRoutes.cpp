/*
 * Names the QML resources of the three ticket pages; TicketsModel pushes the form and the
 * conversation by these addresses.
 */
#include "pages/panel/tickets/TicketRoutes.h"

namespace vantorel {

QUrl ticketsPageSource()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/tickets/TicketsPage.qml"));
}

QUrl newTicketPageSource()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/tickets/NewTicketPage.qml"));
}

QUrl ticketDetailPageSource()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/tickets/TicketDetailPage.qml"));
}

} // namespace vantorel
