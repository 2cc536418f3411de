#pragma once

// The profiles pages' part of the composition root: what the profiles grid,
// its sheets, the edit form, the override page and the code editor's URL
// import find in their engine, and the page of the profiles label.

#include <QString>

#include <functional>

class QQmlEngine;

namespace vantorel {

class AppController;
class ProfileAutoUpdater;
class ProfileFetcher;
class ProfileOperations;
class ProviderContainer;
class SetupPipeline;
class SubscriptionDownloader;

struct ProfilesPagesInputs {
    AppController* controller = nullptr;
    ProviderContainer* container = nullptr;
    ProfileOperations* operations = nullptr;
    ProfileFetcher* fetcher = nullptr;
    ProfileAutoUpdater* updater = nullptr;
    SetupPipeline* pipeline = nullptr;
    // The proxied client the editor's URL import downloads through.
    SubscriptionDownloader* downloader = nullptr;
    // The debounced apply of the current profile.
    std::function<void()> scheduleApplyProfile;
    QString downloadsDir;
};

void installProfilesPages(QQmlEngine& engine, const ProfilesPagesInputs& in);

} // namespace vantorel
