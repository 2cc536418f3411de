/*
 * Downloads a profile's subscription and hands the content to the file store for saving. Name and
 * usage data from the response headers are put into the profile first, so the record passed to the
 * save is already complete. An error from the download or the save goes on to the caller.
 */
#include "profiles/ProfileFetcher.h"

#include "profiles/ProfileFiles.h"
#include "profiles/SubscriptionDownloader.h"
#include "profiles/SubscriptionHeaders.h"

namespace vantorel {

ProfileFetcher::ProfileFetcher(SubscriptionDownloader& downloader, ProfileFiles& files)
    : m_downloader(downloader)
    , m_files(files)
{
}

QCoro::Task<Profile> ProfileFetcher::updateProfileFromUrl(Profile profile)
{
    const QString url = profile.url;
    SubscriptionResponse response = co_await m_downloader.downloadProfileFile(url);
    const std::optional<QString> disposition = response.singleHeader("content-disposition");
    const std::optional<QString> userInfo = response.singleHeader("subscription-userinfo");

    // The user's label wins, then the file name from the header, then the id, so a profile with id
    // 42 and neither name is called "42".
    QString label = profile.label.trimmed();
    if (label.isEmpty())
        label = dispositionFileName(disposition).value_or(QString()).trimmed();
    if (label.isEmpty())
        label = QString::number(profile.id);
    profile.label = label;
    profile.subscriptionInfo = parseSubscriptionInfo(userInfo);

    QByteArray content = std::move(response.body);
    Profile saved = co_await m_files.saveProfileContent(std::move(profile), std::move(content));
    co_return saved;
}

QCoro::Task<std::optional<Profile>> ProfileFetcher::downloadProfileIfMissing(Profile profile)
{
    // None means that nothing was downloaded, either because the file is there or because there is
    // no URL to fetch from.
    if (m_files.profileFileExists(profile.id) || profile.url.isEmpty())
        co_return std::nullopt;
    Profile updated = co_await updateProfileFromUrl(std::move(profile));
    co_return updated;
}

} // namespace vantorel
