#pragma once

// The failure dialog of an update-all run: one row per failed item (its name
// and the error), and Confirm, which closes it.

#include "components/DialogModel.h"
#include "model/state/UpdatingMessage.h"

#include <QCoroTask>
#include <QList>
#include <QVariantList>

namespace vantorel {

class OverlayStack;

// Not final: QML derives from element types.
class ItemsConfirmDialogModel : public DialogModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showUpdatingMessages")
    Q_DISABLE_COPY_MOVE(ItemsConfirmDialogModel)
    // Each: title, subtitle.
    Q_PROPERTY(QVariantList items READ items CONSTANT)
    // The base's texts again: this module's type information does not see
    // the properties of a base registered in the components module.
    Q_PROPERTY(QString heading READ title CONSTANT)

public:
    // The title is `tip`.
    explicit ItemsConfirmDialogModel(const QList<UpdatingMessage>& messages, QObject* parent = nullptr);

    QVariantList items() const { return m_items; }
    QUrl view() const override;

    Q_INVOKABLE void confirm() { finish(true); }

private:
    QVariantList m_items;
};

// Shows the dialog on the app-wide overlay (or the given stack) until it closes.
QCoro::Task<void> showUpdatingMessages(QList<UpdatingMessage> messages, OverlayStack* stack = nullptr);

} // namespace vantorel
