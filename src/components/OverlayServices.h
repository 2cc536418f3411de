#pragma once

// What the shared sheets and back blocks read of the app per QML engine,
// handed to the engine by the shell (or a test) before its views are made.

#include "store/state/Selector.h"

class QObject;
class QQmlEngine;

namespace vantorel {

class BackBlockCounter;

struct OverlayServices {
    // True on the narrow layout: sheets open as pages or bottom sheets.
    const Selector<bool>* narrowLayout = nullptr;
    // Holds the window's close while a back block scope is shown.
    BackBlockCounter* backBlock = nullptr;
};

void installOverlayServices(QQmlEngine& engine, OverlayServices services);
// The services of the engine that created the object, or of the engine; none
// outside QML.
const OverlayServices* overlayServices(const QObject* object);
const OverlayServices* overlayServices(const QQmlEngine* engine);

} // namespace vantorel
