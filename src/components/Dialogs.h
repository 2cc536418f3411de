#pragma once

#include "components/DialogModel.h"

#include <QCoroTask>

#include <optional>

namespace vantorel {

class OverlayStack;

// Shows the dialog on the stack (the app-wide one by default) as a modal
// route: barrier black at 38 %, closed by a tap outside, fade in 150 ms and
// out 75 ms, the page behind blurred when asked. Resolves to what the dialog
// closes with, or none (an invalid QVariant) when it is dismissed or there is
// no stack. Takes the model.
QCoro::Task<QVariant> showAppDialog(DialogModel* dialog, bool blur = true, OverlayStack* stack = nullptr);

// The message dialog: true on Confirm, false on Cancel, none when dismissed.
// The message is shown as typed, markup and all.
QCoro::Task<std::optional<bool>> showMessageDialog(const QString& message,
    std::optional<QString> title = std::nullopt, bool cancelable = true, OverlayStack* stack = nullptr);
// The same with a message the app composed as rich text, every outside part
// of it escaped (toHtmlEscaped).
QCoro::Task<std::optional<bool>> showRichMessageDialog(const QString& html,
    std::optional<QString> title = std::nullopt, bool cancelable = true, OverlayStack* stack = nullptr);

} // namespace vantorel
