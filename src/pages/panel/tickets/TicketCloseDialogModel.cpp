/*
 * Supplies the QML view of the close confirmation, which TicketDetailModel::confirmAndClose
 * creates and whose answer it awaits.
 */
#include "pages/panel/tickets/TicketCloseDialogModel.h"

namespace vantorel {

TicketCloseDialogModel::TicketCloseDialogModel(QObject* parent)
    : DialogModel(parent)
{
}

QUrl TicketCloseDialogModel::view() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/tickets/TicketCloseDialog.qml"));
}

} // namespace vantorel
