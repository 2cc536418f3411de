#pragma once

#include "components/PanelToastStyle.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <QQuickItem>

namespace vantorel {

class OverlayStack;

inline constexpr int kPanelToastMilliseconds = 2800;

// The account pages' toast: a route of its own on the stack (app-wide by
// default) with a transparent barrier labelled "PanelToast" that closes it,
// 320 ms transitions and a card that closes itself after 2.8 s. Several may
// be open, the newest on top; each close closes only its own route. Resolves
// when the toast has closed.
QCoro::Task<> showPanelToast(const QString& message, PanelToastStyle::Type type, OverlayStack* stack = nullptr,
    int autoCloseMilliseconds = kPanelToastMilliseconds);
QCoro::Task<> showSuccessToast(const QString& message, OverlayStack* stack = nullptr);
QCoro::Task<> showErrorToast(const QString& message, OverlayStack* stack = nullptr);
// Nothing when the page is gone or no longer shown.
void showPageToast(QObject* page, const QString& message, bool success = true, OverlayStack* stack = nullptr);

} // namespace vantorel
