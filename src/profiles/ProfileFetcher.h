#pragma once

#include "model/profile/Profile.h"

#include <QCoroTask>

#include <optional>

namespace vantorel {

class ProfileFiles;
class SubscriptionDownloader;

// A profile's content from its subscription URL.
class ProfileFetcher final {
public:
    ProfileFetcher(SubscriptionDownloader& downloader, ProfileFiles& files);

    // Downloads the URL, takes label and usage figures from the answer's
    // headers and saves the body through the profile files; returns the
    // profile as saved, without storing it. Nothing changes when it fails.
    QCoro::Task<Profile> updateProfileFromUrl(Profile profile);
    // updateProfileFromUrl for a profile with a URL whose file is missing; none otherwise.
    QCoro::Task<std::optional<Profile>> downloadProfileIfMissing(Profile profile);

private:
    SubscriptionDownloader& m_downloader;
    ProfileFiles& m_files;
};

} // namespace vantorel
