#pragma once

#include "model/Enums.h"

#include <QCoroTask>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QQmlComponent;
class QQmlEngine;
#include <QQuickItem>

namespace vantorel {

class OverlayStack;

struct SheetProps {
    bool isScrollControlled = false;
};

struct ResponsiveSheetProps {
    std::optional<double> width; // 360 when absent
    bool blur = true;
    bool asPage = false;
};

inline constexpr double kSideSheetMaxWidth = 360;

// True on the narrow layout, as the engine's overlay services say; false
// without them.
bool readIsMobileView(const QQmlEngine* engine);

// The content is made from the component with `route` set (its kind tells
// which kind of sheet it got) and the given properties. `mobile` overrides
// readIsMobileView (tests).
QCoro::Task<QVariant> showSheet(QQmlComponent* builder, SheetProps props = {}, OverlayStack* stack = nullptr,
    std::optional<bool> mobile = std::nullopt, QVariantMap properties = {});
QCoro::Task<QVariant> openResponsiveSheet(QQmlComponent* builder, ResponsiveSheetProps props = {},
    OverlayStack* stack = nullptr, std::optional<bool> mobile = std::nullopt, QVariantMap properties = {});
// Shows an already built view as a modal bottom sheet (full height) on the
// narrow layout, else as a modal side sheet; resolves to the value it closed
// with. `mobile` overrides readIsMobileView.
QCoro::Task<QVariant> showAdaptiveSheet(
    QQuickItem* content, OverlayStack* stack = nullptr, std::optional<bool> mobile = std::nullopt);
// Pushes an already built view as a page; resolves to the page's result.
QCoro::Task<QVariant> showAsPage(QQuickItem* content, OverlayStack* stack = nullptr);
// Pushes the view made from the URL as a page; resolves to the page's result.
QCoro::Task<QVariant> openPage(const QUrl& view, OverlayStack* stack = nullptr);

} // namespace vantorel
