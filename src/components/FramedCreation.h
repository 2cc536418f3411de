#pragma once

// A page made across the window's frames instead of in one go: its file is
// compiled on the engine's loader thread, and its objects are made a slice at a
// time between frames by the engine's incubation controller (the app's engine
// has its window's). Without a controller the objects are made at once.

#include <QCoroTask>
#include <QUrl>
#include <QVariantMap>

class QQmlEngine;
class QQuickItem;

namespace vantorel {

// The item of the file with the initial properties, owned by the caller (the
// route that shows it deletes it); none when the file fails (warned) or the
// engine goes meanwhile.
QCoro::Task<QQuickItem*> createItemInFrames(QQmlEngine* engine, QUrl url, QVariantMap properties);

} // namespace vantorel
