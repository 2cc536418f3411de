/*
 * Turns the add sheet's actions into detached coroutines: a URL is asked for in a dialog and then
 * downloaded, while a picked file or image goes on as a local path. Each road takes its services
 * from the QML engine at the time of the call and passes the overlay stack along. Nothing comes
 * back to QML from them. The same object gives the sheet its translated texts, which are read
 * again when the language changes.
 */
#include "pages/profiles/AddProfileModel.h"

#include "common/Detached.h"
#include "components/Dialogs.h"
#include "components/InputDialogModel.h"
#include "components/OverlayStack.h"
#include "components/Sheets.h"
#include "components/Validation.h"
#include "l10n/AppLocalizations.h"
#include "pages/profiles/ProfileRoads.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// The URL dialog's rule: the messages without a label.
std::optional<QString> profileUrlError(const QString& text)
{
    // Emptiness is tested first so that an empty field gets its own message rather than the
    // malformed-URL one; nullopt means the text passes.
    if (text.isEmpty())
        return validation::emptyTip(QString()).trimmed();
    if (!validation::validateWebUrl(text))
        return validation::urlTip(QString()).trimmed();
    return std::nullopt;
}

} // namespace

AddProfileModel::AddProfileModel(QObject* parent)
    : QObject(parent)
{
    // Signal to signal: title and imageFilters both name languageChanged as their notifier, so
    // this one connection refreshes them.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &AddProfileModel::languageChanged);
}

ProfilesPageServices AddProfileModel::services() const
{
    const ProfilesPageServices* found = profilesPageServices(this);
    // Without registered services the result is a default one, so callers must test its members.
    // It is a copy, which a coroutine can keep after the model is gone.
    return found ? *found : ProfilesPageServices {};
}

QUrl AddProfileModel::downloadsFolder() const
{
    const QString folder = services().downloadsDir;
    return QUrl::fromLocalFile(
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) : folder);
}

void AddProfileModel::setOverlayStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT overlayStackChanged();
}

QStringList AddProfileModel::imageFilters() const
{
    return { texts().imageFiles() + u" (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"_s };
}

QString AddProfileModel::title() const
{
    return texts().add() + texts().profile();
}

void AddProfileModel::openSheet(QQmlComponent* sheet)
{
    const AppController* controller = services().controller;
    // Each link is tested before the next is used; with no attached controller the sheet opens in
    // its wide form.
    const bool mobile = controller && controller->isAttached() && controller->container().isMobileViewProvider.value();
    runDetached(openResponsiveSheet(sheet, {}, m_stack, mobile), u"add profile sheet"_s);
}

void AddProfileModel::promptUrl()
{
    runDetached(promptProfileUrl(), u"profile URL"_s);
}

QCoro::Task<> AddProfileModel::promptProfileUrl()
{
    const QPointer<OverlayStack> stack = m_stack;
    // Read before the dialog: the model may be gone when it answers.
    const ProfilesPageServices pageServices = services();
    auto* dialog = new InputDialogModel;
    dialog->setTitle(texts().importFromURL());
    dialog->setValue(QString());
    dialog->setLabelText(texts().url());
    dialog->setRule(profileUrlError);
    dialog->setValidateMode(InputDialogModel::ValidateMode::OnUnfocus);
    QCoro::Task<QVariant> asking = showAppDialog(dialog, true, stack);
    const QVariant answer = co_await asking;
    // An invalid QVariant means the dialog ended without an answer, so nothing is added. From here
    // on only locals are used, never the model's members.
    if (!answer.isValid())
        co_return;
    QCoro::Task<std::optional<Profile>> adding
        = addProfileFromUrl(pageServices, answer.toString(), stack);
    co_await adding;
}

void AddProfileModel::addFile(const QUrl& file)
{
    // toLocalFile() gives an empty path for a URL that does not name a local file.
    runDetached(addProfileFromFile(services(), file.toLocalFile(), m_stack), u"profile file"_s);
}

void AddProfileModel::addQrImage(const QUrl& image)
{
    runDetached(
        addProfileFromQrImage(services(), image.toLocalFile(), m_stack), u"profile QR code"_s);
}

} // namespace vantorel
