/*
 * Builds the rows and title of the failure list once, when the dialog model is made, and shows it
 * from a coroutine that ends when the dialog closes.
 */
#include "components/ItemsConfirmDialogModel.h"

#include "components/Dialogs.h"
#include "l10n/AppLocalizations.h"

namespace vantorel {

ItemsConfirmDialogModel::ItemsConfirmDialogModel(const QList<UpdatingMessage>& messages, QObject* parent)
    : DialogModel(parent)
{
    setTitle(l10n::AppLocalizations::current().tip());
    // Rows keep the order of the messages, and the map keys are the names the view reads.
    for (const UpdatingMessage& message : messages)
        m_items.append(QVariantMap {
            { QStringLiteral("title"), message.label }, { QStringLiteral("subtitle"), message.message } });
}

QUrl ItemsConfirmDialogModel::view() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Components/ItemsConfirmDialog.qml"));
}

QCoro::Task<void> showUpdatingMessages(QList<UpdatingMessage> messages, OverlayStack* stack)
{
    auto* dialog = new ItemsConfirmDialogModel(messages);
    auto shown = showAppDialog(dialog, true, stack);
    // The dialog's result is dropped, so callers learn only that it has closed.
    co_await shown;
}

} // namespace vantorel
