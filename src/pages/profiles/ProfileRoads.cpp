/*
 * Carries out the profile actions that take several steps: adding from a URL, a file or a QR
 * image, syncing, deleting after a question, and previewing the built configuration. A QR image
 * and a confirmed install link are both reduced to a URL and then take the same way as a typed
 * one. Steps that fail throw inside runSafely or runWithLoadingState, and callers read the empty
 * optional that comes back as the end of the action. A new profile is stored and selected only
 * after its download or file save has succeeded.
 */
#include "pages/profiles/ProfileRoads.h"

#include "pages/profiles/EditorHooks.h"
#include "pages/profiles/QrCodeReader.h"

#include "common/BackgroundTask.h"
#include "common/Formatting.h"
#include "components/DialogModel.h"
#include "components/Dialogs.h"
#include "components/GuardedTask.h"
#include "components/MessageQueue.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/RouteHelpers.h"
#include "components/Sheets.h"
#include "components/Theme.h"
#include "components/Validation.h"
#include "core/SetupPipeline.h"
#include "l10n/AppLocalizations.h"
#include "profiles/ProfileAutoUpdater.h"
#include "profiles/ProfileFetcher.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfileOperations.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/selectors/CoreFacingState.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// A null stack means the application's own. That one may be missing as well, so users of the
// result still have to check it.
OverlayStack* stackOr(OverlayStack* stack)
{
    return stack ? stack : OverlayStack::app();
}

// A road that begins to add a profile leaves every sheet and dialog.
void closeAllRoutes(OverlayStack* stack)
{
    if (!stack)
        return;
    // Goes from the top down, so a route that leaves the stack as it closes does not shift the
    // ones still to be visited.
    for (int i = stack->count() - 1; i >= 0; --i) {
        if (OverlayRoute* route = stack->at(i))
            route->close();
    }
}

void showProfilesPage(const ProfilesPageServices& services)
{
    if (services.controller && services.controller->isAttached())
        services.controller->container().currentPageLabelProvider.set(PageLabel::profiles);
}

GuardedTaskOptions addOptions(const ProfilesPageServices& services, OverlayStack* stack)
{
    GuardedTaskOptions options;
    options.silent = false;
    options.title = texts().addProfile();
    options.stack = stack;
    options.controller = services.controller;
    return options;
}

// The last step of adding. A failed download or save arrives here as an empty optional and adds
// nothing.
std::optional<Profile> addSelected(const ProfilesPageServices& services, const std::optional<Profile>& profile)
{
    if (!profile || !services.operations)
        return std::nullopt;
    return services.operations->addProfileAndSelect(*profile);
}

// The callers' lambdas are plain functions that call this coroutine: its parameters are copied
// into its own frame and outlast the lambda. A missing service throws, so it takes the same path
// as a failed download.
QCoro::Task<Profile> downloadNew(ProfileFetcher* fetcher, QString url)
{
    if (!fetcher)
        throw std::runtime_error("no profile download");
    QCoro::Task<Profile> fetching = fetcher->updateProfileFromUrl(newProfile(std::nullopt, url));
    co_return co_await fetching;
}

QCoro::Task<Profile> saveNew(ProfileOperations* operations, PickedFile file)
{
    if (!operations)
        throw std::runtime_error("no profile storage");
    QCoro::Task<Profile> saving = operations->files().saveProfileContent(newProfile(file.name), file.bytes);
    co_return co_await saving;
}

QCoro::Task<Profile> refresh(ProfileAutoUpdater* updater, Profile profile)
{
    if (!updater)
        throw std::runtime_error("no profile update");
    QCoro::Task<Profile> refreshing = updater->refreshProfileNow(std::move(profile), true);
    co_return co_await refreshing;
}

QCoro::Task<Json> buildConfig(ProfilesPageServices services, qint64 id)
{
    if (!services.buildProfileConfig)
        throw std::runtime_error("no configuration builder");
    QCoro::Task<Json> building = services.buildProfileConfig(id);
    co_return co_await building;
}

} // namespace

// Throws on each failure with a text meant for the user, so call it inside a guarded task.
PickedFile readPickedFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    // Tested before reading, so an oversized file is not loaded into memory first.
    if (file.size() > kMaxProfileFileSize)
        throw std::runtime_error(texts().fileTooLarge().toStdString());
    PickedFile picked;
    picked.path = path;
    picked.name = QFileInfo(path).fileName();
    // Asks for one byte more than the limit. With exactly the limit, a file that had grown would
    // be cut short and look acceptable.
    picked.bytes = file.read(kMaxProfileFileSize + 1);
    // A file that grew while it was read.
    if (picked.bytes.size() > kMaxProfileFileSize)
        throw std::runtime_error(texts().fileTooLarge().toStdString());
    return picked;
}

// A null image, an image without a code and a code that is not a web address all give the caller's
// message. Only a missing reader has its own text, which carries the load error.
QString qrCodeUrlOf(const QImage& image, const QString& invalid, const QrCodeReaderLoad& reader)
{
    if (image.isNull())
        throw std::runtime_error(invalid.toStdString());
    if (!reader.plugin)
        throw std::runtime_error(texts().qrCodeReaderUnavailable(reader.error).toStdString());
    // The reader gets a raw pointer into this image, so it has to live until the call returns. The
    // line length is passed apart from the width because QImage pads lines to four bytes: 10 gray
    // pixels take 12 bytes.
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const std::optional<std::string> code
        = reader.plugin->firstQrCode(gray.constBits(), gray.width(), gray.height(), int(gray.bytesPerLine()));
    if (!code)
        throw std::runtime_error(invalid.toStdString());
    const QString text = QString::fromStdString(*code);
    if (!validation::validateWebUrl(text))
        throw std::runtime_error(invalid.toStdString());
    return text;
}

QCoro::Task<std::optional<Profile>> addProfileFromUrl(ProfilesPageServices services, QString url, OverlayStack* stack)
{
    stack = stackOr(stack);
    // Sheets are closed and the profiles page is chosen before the download starts, not once it is
    // done.
    closeAllRoutes(stack);
    showProfilesPage(services);
    ProfileFetcher* fetcher = services.fetcher;
    QCoro::Task<std::optional<Profile>> adding = runWithLoadingState(
        LoadingTag::profiles, [fetcher, url] { return downloadNew(fetcher, url); }, addOptions(services, stack));
    const std::optional<Profile> added = co_await adding;
    co_return addSelected(services, added);
}

QCoro::Task<std::optional<Profile>> addProfileFromFile(ProfilesPageServices services, QString path, OverlayStack* stack)
{
    stack = stackOr(stack);
    GuardedTaskOptions reading;
    reading.stack = stack;
    QCoro::Task<std::optional<PickedFile>> picking
        = runSafely([path]() -> QCoro::Task<PickedFile> { co_return readPickedFile(path); }, reading);
    const std::optional<PickedFile> picked = co_await picking;
    // The file is read before any route is closed: after a failed read or with an empty file, the
    // user stays where they were.
    if (!picked || picked->bytes.isEmpty())
        co_return std::nullopt;
    closeAllRoutes(stack);
    showProfilesPage(services);
    ProfileOperations* operations = services.operations;
    // Copied out of the optional so that the lambda owns the name and bytes for the time of the
    // save.
    const PickedFile file = *picked;
    QCoro::Task<std::optional<Profile>> adding = runWithLoadingState(
        LoadingTag::profiles, [operations, file] { return saveNew(operations, file); }, addOptions(services, stack));
    const std::optional<Profile> added = co_await adding;
    co_return addSelected(services, added);
}

namespace {

// A large photo takes long to decode: it is read on a thread of the pool.
QCoro::Task<QString> readQrCodeUrl(QString path)
{
    const QString invalid = texts().pleaseUploadValidQrcode();
    QFuture<QString> reading = runInBackground([path, invalid] { return qrCodeUrlOf(QImage(path), invalid); });
    co_return co_await reading;
}

} // namespace

QCoro::Task<std::optional<Profile>> addProfileFromQrImage(ProfilesPageServices services, QString path, OverlayStack* stack)
{
    GuardedTaskOptions reading;
    reading.stack = stack;
    QCoro::Task<std::optional<QString>> decoding = runSafely([path] { return readQrCodeUrl(path); }, reading);
    const std::optional<QString> url = co_await decoding;
    // Without a readable URL nothing has been closed or changed yet; the message has come from the
    // guarded task.
    if (!url)
        co_return std::nullopt;
    QCoro::Task<std::optional<Profile>> adding = addProfileFromUrl(std::move(services), *url, stack);
    co_return co_await adding;
}

QCoro::Task<> confirmInstallConfig(ProfilesPageServices services, QString url, OverlayStack* stack)
{
    stack = stackOr(stack);
    // Only a web address can be downloaded: anything else is refused before the question.
    if (!validation::validateWebUrl(url)) {
        showMessage(texts().profileUrlInvalidValidationDesc());
        co_return;
    }
    const QString title = texts().add() + texts().profile();
    // The URL in the theme's primary colour, underlined; all of it escaped.
    QQmlEngine* engine = stack ? stack->engine() : nullptr;
    // The theme is reached through the QML engine. Without one the colour stays empty and the link
    // is only underlined.
    const QString primary = engine ? Theme::create(engine, nullptr)->primary().name() : QString();
    // The colour is filled in before the URL is joined on, so a sequence such as %20 or %1 in the
    // URL is not taken for a placeholder. One arg call fills both places of %1.
    const QString link = primary.isEmpty() ? u"<u>"_s + url.toHtmlEscaped() + u"</u>"_s
                                           : u"<u style=\"color:%1\"><font color=\"%1\">"_s.arg(primary)
            + url.toHtmlEscaped() + u"</font></u>"_s;
    // The dialog renders rich text, so the translated words are escaped as well as the URL; an
    // angle bracket in either would otherwise be read as markup.
    const QString message = texts().doYouWantToPass().toHtmlEscaped() + u' ' + link + u' '
        + QString(texts().create() + texts().profile()).toHtmlEscaped();
    QCoro::Task<std::optional<bool>> asking = showRichMessageDialog(message, title, true, stack);
    const std::optional<bool> answer = co_await asking;
    // Compared with an explicit yes: an optional holding false would pass a plain test for a
    // value.
    if (answer != std::optional<bool>(true))
        co_return;
    QCoro::Task<std::optional<Profile>> adding = addProfileFromUrl(std::move(services), url, stack);
    co_await adding;
}

QCoro::Task<> syncProfile(ProfilesPageServices services, Profile profile, OverlayStack* stack)
{
    // A profile without a URL came from a file and has nothing to download.
    if (profile.url.isEmpty())
        co_return;
    GuardedTaskOptions options;
    options.silent = false;
    options.stack = stack;
    options.controller = services.controller;
    ProfileAutoUpdater* updater = services.updater;
    QCoro::Task<std::optional<Profile>> syncing = runWithLoadingState(
        LoadingTag::profiles, [updater, profile] { return refresh(updater, profile); }, options);
    co_await syncing;
}

QCoro::Task<> deleteProfileAsked(ProfilesPageServices services, qint64 id, OverlayStack* stack)
{
    const QString message = texts().deleteTip(texts().profile());
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(message, std::nullopt, true, stack);
    const std::optional<bool> answer = co_await asking;
    // The operations are checked after the question, so without them a yes has no effect.
    if (answer != std::optional<bool>(true) || !services.operations)
        co_return;
    services.operations->deleteProfile(id);
}

// The pipeline and the container are held by reference across the waits, so both have to outlive
// the task.
QCoro::Task<Json> buildProfilePreview(SetupPipeline& pipeline, ProviderContainer& container, qint64 profileId)
{
    QCoro::Task<SetupState> reading = readSetupState(container, profileId);
    SetupState state = co_await reading;
    ClashConfig patch = container.patchClashConfigProvider.value();
    // The port in effect replaces the one in the stored settings. Only this local copy is changed,
    // so a preview leaves the store as it was.
    patch.mixedPort = container.effectiveMixedPortProvider.value();
    QCoro::Task<Json> building = pipeline.buildRealConfig(std::move(patch), std::move(state));
    co_return co_await building;
}

// A failed build is shown as an empty object, which is still encoded. Without an encoder the text
// is empty.
QCoro::Task<QString> profilePreviewText(ProfilesPageServices services, qint64 profileId)
{
    QCoro::Task<std::optional<Json>> building
        = runSafely([services, profileId] { return buildConfig(services, profileId); });
    std::optional<Json> built = co_await building;
    // Moved, not copied: a large configuration would hold the interface up.
    Json config = built ? std::move(*built) : Json::object();
    if (!services.encodeToYaml)
        co_return QString();
    QCoro::Task<QString> encoding = services.encodeToYaml(std::move(config));
    const QString yaml = co_await encoding;
    co_return yaml;
}

QCoro::Task<> showProfilePreview(ProfilesPageServices services, qint64 profileId, OverlayStack* stack)
{
    if (!services.controller || !services.controller->isAttached())
        co_return;
    ProviderContainer& container = services.controller->container();
    // A copy, so the title below is that of the profile as it was when the preview was asked for.
    const std::optional<Profile> profile = container.profileProvider(profileId).value();
    if (!profile)
        co_return;
    // Building and encoding can take a while and the window may close meanwhile. The guarded
    // pointer turns null then, which is tested after each wait.
    QPointer<OverlayStack> target = stackOr(stack);
    QCoro::Task<QString> building = profilePreviewText(services, profileId);
    const QString yaml = co_await building;
    if (!target || !target->engine())
        co_return;
    const QVariantMap properties {
        { u"title"_s, displayLabel(profile->id, profile->label) },
        { u"content"_s, yaml },
        { u"languages"_s, QStringList { u"yaml"_s } },
        { u"titleEditable"_s, false },
        { u"allowImport"_s, false },
        { u"readOnly"_s, true },
        { u"mobile"_s, container.isMobileViewProvider.value() },
    };
    QCoro::Task<QQuickItem*> creating = EditorHooks::createEditor(target->engine(), properties);
    QQuickItem* editor = co_await creating;
    if (!editor)
        co_return;
    // The editor is made over several frames, so the stack may have gone in the meantime. Until it
    // is shown the editor belongs to this function, which has to delete it.
    if (!target) {
        delete editor;
        co_return;
    }
    // The pointer is not kept, as the hooks live as long as the editor. With no close handler a
    // close request closes the page, and a read-only preview has nothing to save.
    new EditorHooks(editor, {}, {});
    QCoro::Task<QVariant> showing = showAsPage(editor, target);
    co_await showing;
}

} // namespace vantorel

