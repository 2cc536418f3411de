#pragma once

// What the profiles pages use beyond the providers, handed to a QML engine by
// the composition root (or a test) before a page is created. A missing call
// is skipped.

#include "common/Json.h"
#include "model/profile/Profile.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QObject;
class QQmlEngine;

namespace vantorel {

class AppController;
class ProfileAutoUpdater;
class ProfileFetcher;
class ProfileOperations;

struct ProfilesPageServices {
    AppController* controller = nullptr;
    ProfileOperations* operations = nullptr;
    ProfileFetcher* fetcher = nullptr;
    // refreshProfileNow.
    ProfileAutoUpdater* updater = nullptr;
    // The configuration the setup pipeline would hand the core for the
    // profile (buildRealConfig over its setup state); throws on failure.
    std::function<QCoro::Task<Json>(qint64 profileId)> buildProfileConfig;
    // The configuration as YAML text, made in a worker.
    std::function<QCoro::Task<QString>(Json config)> encodeToYaml;
    // Puts a text on the clipboard.
    std::function<void(QString)> copyText;
    // The debounced profile apply (after an edit form closes).
    std::function<void()> scheduleApplyProfile;
    // Where the open-file dialogs start.
    QString downloadsDir;
};

void installProfilesPageServices(QQmlEngine& engine, ProfilesPageServices services);
// The services of the engine that created the object, or of the engine; none
// outside QML.
const ProfilesPageServices* profilesPageServices(const QObject* object);
const ProfilesPageServices* profilesPageServices(const QQmlEngine& engine);

} // namespace vantorel
