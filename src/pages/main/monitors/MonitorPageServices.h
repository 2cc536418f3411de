#pragma once

// What the connections, requests and logs pages use beyond the providers,
// handed to a QML engine by the composition root (or a test) before a page is
// made. A missing call is skipped.

#include "model/protocol/TrackerInfo.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QQmlEngine;

namespace vantorel {

class AppController;
class Throttler;

struct MonitorPageServices {
    AppController* controller = nullptr;
    // The app's throttler when null.
    Throttler* throttler = nullptr;
    // The core's connections (getConnections); none when it gave no list.
    std::function<QCoro::Task<std::optional<QList<TrackerInfo>>>()> getConnections;
    std::function<QCoro::Task<bool>(QString id)> closeConnection;
    std::function<QCoro::Task<bool>()> closeConnections;
    // Offers a prepared file in the save dialog (proposed name, prepared
    // file): the chosen path, none when cancelled; removes the prepared file.
    std::function<QCoro::Task<std::optional<QString>>(QString name, QString source)> saveFile;
    // Where the export's private scratch folder is made.
    QString temporaryFolder;
    // The message dialog (title, text); the app's when none.
    std::function<QCoro::Task<>(QString title, QString text)> showMessageDialog;
};

void installMonitorPageServices(QQmlEngine& engine, MonitorPageServices services);
// The services of the engine that created the object; none outside QML.
const MonitorPageServices* monitorPageServices(const QObject* object);

} // namespace vantorel
