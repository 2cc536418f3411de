#pragma once

// What the settings pages use beyond the providers and the app controller,
// handed to a QML engine by the composition root (or a test) before a page
// is made. A page whose service is missing does nothing for that action.

#include "model/Enums.h"
#include "model/protocol/UpdateGeoDataParams.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QQmlEngine;

namespace vantorel {

class AppController;
class LandingConfig;

// The controller the settings rows of an engine's pages use.
void installSettingsPageController(QQmlEngine& engine, AppController* controller);
// The controller installed for the engine, or none.
AppController* settingsPageController(const QQmlEngine* engine);

struct SettingsPageServices {
    // The app's one landing configuration, shared with the configuration build.
    LandingConfig* landing = nullptr;
    // Applies the current profile again, skipping the setup-state comparison.
    std::function<QCoro::Task<>()> reapplyProfile;
    // Applies the current profile again soon (debounced) when its setup
    // state has changed: after an edit of the rules or the DNS it takes.
    std::function<void()> scheduleApplyProfile;
    // A key event's physical key as a hot-key code, from the platform's scan
    // code where it gives one, else from the Qt key; and its held modifiers.
    std::function<std::optional<qint64>(quint32 nativeScanCode, int qtKey)> hotKeyCode;
    std::function<QList<KeyboardModifier>(Qt::KeyboardModifiers)> heldModifiers;
    // Asks the core to download a geodata file again: its answer (empty for
    // done, else the error), or none when it did not answer.
    std::function<QCoro::Task<std::optional<QString>>(UpdateGeoDataParams)> updateGeoData;
    // Where the geodata files are; the app's home folder when empty.
    QString homeDir;
    // The developer page's options: the forced core crash (not awaited), all
    // app data cleared ending in the exit sequence, the files of no profile
    // or script deleted; the pre-release flag shows the crash test.
    std::function<void()> crashCore;
    std::function<QCoro::Task<>()> clearAllAppData;
    std::function<QCoro::Task<>()> pruneUnusedData;
    bool preRelease = false;
};

void installSettingsPageServices(QQmlEngine& engine, SettingsPageServices services);
// The services of the engine that created the object; none outside QML.
const SettingsPageServices* settingsPageServices(const QObject* object);

} // namespace vantorel
