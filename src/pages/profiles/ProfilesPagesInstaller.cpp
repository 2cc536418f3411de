/*
 * Fills the engine with what the profiles pages look up there, then registers the page's QML
 * address for the profiles label. The raw pointers from the inputs are copied into the services
 * and lambdas, so the objects behind them must outlive every call made through the engine.
 */
#include "pages/profiles/ProfilesPagesInstaller.h"

#include "components/CodeEditorModel.h"
#include "core/YamlWriter.h"
#include "pages/profiles/ProfileRoads.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "profiles/SubscriptionDownloader.h"
#include "shell/HomeShellModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

namespace vantorel {

namespace {

// Both parameters are taken by value, so they live in the coroutine frame and stay valid after the
// calling lambda has returned. Only the body of the response is passed on.
QCoro::Task<QByteArray> downloadBody(SubscriptionDownloader* downloader, QString url)
{
    QCoro::Task<SubscriptionResponse> fetching = downloader->downloadProfileFile(std::move(url));
    const SubscriptionResponse response = co_await fetching;
    co_return response.body;
}

} // namespace

void installProfilesPages(QQmlEngine& engine, const ProfilesPagesInputs& in)
{
    ProfilesPageServices profiles;
    profiles.controller = in.controller;
    profiles.operations = in.operations;
    profiles.fetcher = in.fetcher;
    profiles.updater = in.updater;
    SetupPipeline* pipeline = in.pipeline;
    ProviderContainer* container = in.container;
    // Captures the two pointers rather than `in`, which is a reference that need not outlive this
    // call.
    profiles.buildProfileConfig = [pipeline, container](qint64 id) { return buildProfilePreview(*pipeline, *container, id); };
    profiles.encodeToYaml = [](Json config) { return encodeToYaml(std::move(config)); };
    profiles.copyText = [](QString text) { QGuiApplication::clipboard()->setText(text); };
    profiles.scheduleApplyProfile = in.scheduleApplyProfile;
    profiles.downloadsDir = in.downloadsDir;
    installProfilesPageServices(engine, std::move(profiles));

    SubscriptionDownloader* downloader = in.downloader;
    installCodeEditorServices(
        engine, CodeEditorServices { [downloader](QString url) { return downloadBody(downloader, std::move(url)); } });

    HomeShellModel::setPageSource(
        PageLabel::profiles, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Profiles/ProfilesPage.qml")));
}

} // namespace vantorel
