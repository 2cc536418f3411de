#pragma once

#include "components/DialogModel.h"

#include <QtQml/qqmlregistration.h>

namespace vantorel {

// "Close Ticket?": Close Ticket gives true, Cancel false.
class TicketCloseDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the conversation page's model")
    Q_DISABLE_COPY_MOVE(TicketCloseDialogModel)

public:
    explicit TicketCloseDialogModel(QObject* parent = nullptr);

    QUrl view() const override;
    Q_INVOKABLE void answer(bool close) { finish(close); }
};

} // namespace vantorel
