/*
 * Runs the edit form of one profile: attach() copies the record into editable fields, and Save
 * validates them and puts them on the record as stored by then. Save forks on m_pending: without
 * it the fields are stored at once, or after a download if the URL changed; with it the content is
 * written first, and a failure leaves the form open. m_editedText is the text the editor starts
 * from, kept apart from the pending bytes. The member coroutines can outlive the form, so after a
 * wait they check a QPointer to it before touching members.
 */
#include "pages/profiles/EditProfileModel.h"

#include "common/ClockWait.h"
#include "common/Detached.h"
#include "common/Formatting.h"
#include "components/Dialogs.h"
#include "components/GuardedTask.h"
#include "components/OverlayStack.h"
#include "components/PageClock.h"
#include "components/RouteHelpers.h"
#include "components/Sheets.h"
#include "components/Validation.h"
#include "l10n/AppLocalizations.h"
#include "l10n/RelativeTimeTexts.h"
#include "pages/profiles/EditorHooks.h"
#include "pages/profiles/ProfileRoads.h"
#include "profiles/ProfileAutoUpdater.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfileOperations.h"
#include "profiles/ProfilesHost.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <chrono>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}


// The whole text must be a number that fits 64 bits: "90" gives 90, while "1.5", "abc" and an
// empty text give none. Zero and negative values pass here, so callers check the range.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString decodeUtf8(const QByteArray& bytes)
{
    // QString::fromUtf8() would quietly put replacement characters in place of bad bytes, and a
    // later save would write them to the profile. This decoder reports them instead.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // Must follow the assignment above: decode() does its work only when its result is turned into
    // a QString, so the error state is not known earlier.
    if (decoder.hasError())
        throw std::runtime_error(texts().notUtf8Text().toStdString());
    return text;
}

// Options for runSafely() where the user is waiting for the outcome: a failure is shown on the
// given stack.
GuardedTaskOptions loud(OverlayStack* stack)
{
    GuardedTaskOptions options;
    options.silent = false;
    options.stack = stack;
    return options;
}

QCoro::Task<QByteArray> readStored(ProfileOperations* operations, qint64 id)
{
    // Thrown inside a coroutine, so it reaches the caller at its co_await, where runSafely() turns
    // it into an empty result.
    if (!operations)
        throw std::runtime_error("no profile storage");
    // A profile without a file yet edits an empty text; nothing is created.
    if (!operations->files().profileFileExists(id))
        co_return QByteArray();
    QCoro::Task<QByteArray> reading = operations->files().readProfileText(id);
    co_return co_await reading;
}

QCoro::Task<QString> validateContent(ProfileOperations* operations, QByteArray content)
{
    if (!operations)
        throw std::runtime_error("no profile storage");
    QCoro::Task<QString> checking = operations->files().validateProfileText(std::move(content));
    co_return co_await checking;
}

QCoro::Task<Profile> saveContent(ProfileOperations* operations, Profile profile, QByteArray content)
{
    if (!operations)
        throw std::runtime_error("no profile storage");
    QCoro::Task<Profile> saving = operations->files().saveProfileContent(std::move(profile), std::move(content));
    co_return co_await saving;
}

// The URL change: downloaded from the new URL after the form has closed; the
// edited fields go onto the record as the download left it.
QCoro::Task<> refreshAfterUrlChange(ProfilesPageServices services, Profile edited, Clock& clock)
{
    ClockWait closing(clock, 300ms);
    co_await closing;
    ProfileAutoUpdater* updater = services.updater;
    ProfileOperations* operations = services.operations;
    if (!updater || !operations)
        co_return;
    // The edited copy carries the new URL into the download, while the stored record has not yet
    // been given it by the form.
    QCoro::Task<std::optional<Profile>> refreshing = runSafely(
        [updater, edited]() -> QCoro::Task<Profile> {
            QCoro::Task<Profile> running = updater->refreshProfileNow(edited, false);
            co_return co_await running;
        });
    const std::optional<Profile> refreshed = co_await refreshing;
    // After a failed download this function stores none of the edited fields.
    if (!refreshed)
        co_return;
    // Looked up again because the download takes time: the profile may have been deleted
    // meanwhile, and then it must not be put back.
    const std::optional<Profile> stored = findProfileById(operations->host().profiles(), edited.id);
    if (!stored)
        co_return;
    // Starting from the stored record keeps what the download wrote; storing the edited copy whole
    // would bring back the values from before it. Only the four form fields are carried over.
    Profile next = *stored;
    next.label = edited.label;
    next.url = edited.url;
    next.autoUpdate = edited.autoUpdate;
    next.autoUpdateDuration = edited.autoUpdateDuration;
    operations->putProfile(next);
}

} // namespace

std::optional<QString> intervalError(const QString& text)
{
    if (text.isEmpty())
        return texts().profileAutoUpdateIntervalNullValidationDesc();
    const std::optional<qint64> minutes = wholeNumber(text);
    // No interval below one minute: the schedule would refresh on every pass.
    if (!minutes || *minutes <= 0)
        return texts().profileAutoUpdateIntervalInvalidValidationDesc();
    return std::nullopt;
}

EditProfileModel::EditProfileModel(QObject* parent)
    : QObject(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &EditProfileModel::languageChanged);
    // The file info text contains a translated relative time but is notified by its own signal, so
    // the language change is forwarded to that one too.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &EditProfileModel::fileInfoChanged);
}

EditProfileModel::~EditProfileModel()
{
    // Closing may have changed what the core runs: the apply checks after the frame.
    if (std::function<void()> apply = m_services.scheduleApplyProfile)
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(apply));
}

void EditProfileModel::componentComplete()
{
    const ProfilesPageServices* services = profilesPageServices(this);
    // A profile already set through attach() wins over the key. QML calls this after the initial
    // properties are assigned, so m_key is filled by now.
    if (m_profile || !services || !services->controller || !services->controller->isAttached())
        return;
    bool ok = false;
    const qint64 id = m_key.toLongLong(&ok);
    if (!ok)
        return;
    if (const std::optional<Profile> profile = services->controller->container().profileProvider(id).value())
        attach(*services, *profile);
}

// Fills the form from one record. All members are set before the first signal, so a binding that
// reads several of them never sees a mix of old and new values. The interval becomes text in
// minutes: a duration of one day shows as "1440".
void EditProfileModel::attach(const ProfilesPageServices& services, const Profile& profile)
{
    m_services = services;
    m_profile = profile;
    m_key = QString::number(profile.id);
    m_name = profile.label;
    m_url = profile.url;
    m_autoUpdate = profile.autoUpdate;
    m_interval = QString::number(profile.autoUpdateDuration.inMinutes());
    // A missing file (a restore could not open it) shows as the empty file it
    // stands for, so the row offers Edit and Upload; nothing is created here.
    m_fileInfo = services.operations
        ? services.operations->files().loadProfileFileInfo(profile).value_or(FileInfo { 0, DateTime::now() })
        : std::optional<FileInfo>();
    Q_EMIT profileChanged();
    Q_EMIT fieldsChanged();
    Q_EMIT fileInfoChanged();
}

void EditProfileModel::setOverlayStack(OverlayStack* stack)
{
    m_stack = stack;
}

QString EditProfileModel::profileKey() const
{
    return m_key;
}

// Stores the key only. The profile is loaded in componentComplete(), so a key changed after that
// does not load another one.
void EditProfileModel::setProfileKey(const QString& key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT profileChanged();
}

void EditProfileModel::setView(QQuickItem* view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

// The four field setters share fieldsChanged, so each returns early on an equal value; otherwise
// changing one field could make two-way bindings notify in circles.
void EditProfileModel::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT fieldsChanged();
}

void EditProfileModel::setUrl(const QString& url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT fieldsChanged();
}

void EditProfileModel::setAutoUpdate(bool on)
{
    if (m_autoUpdate == on)
        return;
    m_autoUpdate = on;
    Q_EMIT fieldsChanged();
}

void EditProfileModel::setInterval(const QString& interval)
{
    if (m_interval == interval)
        return;
    m_interval = interval;
    Q_EMIT fieldsChanged();
}

QString EditProfileModel::title() const
{
    return texts().edit() + texts().profile();
}

QString EditProfileModel::fileInfoText() const
{
    if (!m_fileInfo)
        return QString();
    // The age is measured when the text is read, so it moves on only when fileInfoChanged makes
    // QML read it again.
    return describeFileInfo(m_fileInfo->size, m_fileInfo->lastModified.toQDateTime(), QDateTime::currentDateTime(),
        l10n::localRelativeTimeTexts());
}

QUrl EditProfileModel::downloadsFolder() const
{
    const QString folder = m_services.downloadsDir;
    return QUrl::fromLocalFile(
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) : folder);
}

// Fills all three messages in one pass instead of stopping at the first, so the user sees each
// problem at once. Messages from an earlier attempt are cleared even where the check no longer
// applies.
bool EditProfileModel::validate()
{
    m_nameError = m_name.isEmpty() ? texts().profileNameNullValidationDesc() : QString();
    m_urlError.clear();
    m_intervalError.clear();
    // Decided by the URL of the loaded profile, not by the field: a subscription whose URL field
    // was emptied still counts as one and gets the missing-URL message.
    if (isSubscription()) {
        if (m_url.isEmpty())
            m_urlError = texts().profileUrlNullValidationDesc();
        else if (!validation::validateWebUrl(m_url))
            m_urlError = texts().profileUrlInvalidValidationDesc();
        // With auto update off the interval is not checked, and editedFromStored() copes with text
        // that is not a number.
        if (m_autoUpdate)
            m_intervalError = intervalError(m_interval).value_or(QString());
    }
    Q_EMIT errorsChanged();
    return m_nameError.isEmpty() && m_urlError.isEmpty() && m_intervalError.isEmpty();
}

std::optional<Profile> EditProfileModel::editedFromStored(bool autoUpdate) const
{
    if (!m_profile || !m_services.operations)
        return std::nullopt;
    // Starts from the record as stored now, not from m_profile, so changes made elsewhere since
    // the form opened are kept.
    std::optional<Profile> stored = findProfileById(m_services.operations->host().profiles(), m_profile->id);
    if (!stored)
        return std::nullopt;
    stored->label = m_name;
    if (isSubscription()) {
        stored->url = m_url;
        stored->autoUpdate = autoUpdate;
        // A hidden interval that does not read as minutes keeps the stored one.
        const std::optional<qint64> minutes = wholeNumber(m_interval);
        // For example "90" stores 90 minutes, while "0" or "abc" leaves the stored duration as it
        // is.
        if (minutes && *minutes > 0)
            stored->autoUpdateDuration = Duration::fromMinutes(*minutes);
    }
    return stored;
}

void EditProfileModel::close()
{
    if (m_view)
        popIfCurrent(m_view);
}

void EditProfileModel::save()
{
    runDetached(saveEditedProfile(), u"profile save"_s);
}

QCoro::Task<> EditProfileModel::saveEditedProfile()
{
    // m_busy turns away a second Save while the first waits for a dialog or the write. It is
    // tested first, so that second press does not touch the messages either.
    if (m_busy || !validate())
        co_return;
    QPointer<EditProfileModel> self(this);
    m_busy = true;
    const ProfilesPageServices services = m_services;
    const QPointer<OverlayStack> stack = m_stack;
    // A local copy, since the answer to the dialog below may turn it off for this save without
    // moving the form's switch.
    bool autoUpdate = m_autoUpdate;
    // isSubscription() also proves that m_profile is set, so it must stand before the dereference.
    // Only the path without pending content uses the result.
    const bool urlChanged = isSubscription() && m_url != m_profile->url;

    if (!m_pending) {
        const std::optional<Profile> edited = editedFromStored(autoUpdate);
        // With a new URL nothing is stored yet: the detached task downloads first and then stores
        // the fields, while the form closes right away.
        if (edited && urlChanged)
            runDetached(refreshAfterUrlChange(services, *edited, pageClockOf(this)), u"profile URL change"_s);
        else if (edited)
            services.operations->addProfileAndSelect(*edited);
        m_busy = false;
        close();
        co_return;
    }

    if (isSubscription() && autoUpdate) {
        QCoro::Task<std::optional<bool>> asking = showMessageDialog(texts().profileHasUpdate(), std::nullopt, true, stack);
        const std::optional<bool> answer = co_await asking;
        if (!self)
            co_return;
        // Only a yes turns auto update off. Any other answer, a dismissed dialog included, keeps
        // it on and the save goes on.
        if (answer == std::optional<bool>(true))
            autoUpdate = false;
    }
    // Built after the dialog, because the stored record may have changed or been deleted while the
    // question was open.
    const std::optional<Profile> edited = editedFromStored(autoUpdate);
    if (!edited) {
        m_busy = false;
        close();
        co_return;
    }
    ProfileOperations* operations = services.operations;
    const QByteArray content = *m_pending;
    const Profile profile = *edited;
    // A rejected content or a file that cannot be written: shown, nothing stored, the form stays.
    QCoro::Task<std::optional<Profile>> saving = runSafely(
        [operations, profile, content] { return saveContent(operations, profile, content); }, loud(stack));
    const std::optional<Profile> saved = co_await saving;
    if (!self)
        co_return;
    // Released before the result is looked at, so that Save can be pressed again after a failure.
    m_busy = false;
    if (!saved)
        co_return;
    // The record as stored now, with what the save decided.
    std::optional<Profile> current = editedFromStored(autoUpdate);
    if (current) {
        // The record is built anew after the write, and only the update date is taken from the
        // saved copy. Storing that copy whole could undo changes made to the record during the
        // write.
        current->lastUpdateDate = saved->lastUpdateDate;
        operations->addProfileAndSelect(*current);
    }
    m_pending.reset();
    Q_EMIT pendingChanged();
    close();
}

void EditProfileModel::back()
{
    runDetached(leave(), u"profile form back"_s);
}

QCoro::Task<> EditProfileModel::leave()
{
    if (!m_pending) {
        close();
        co_return;
    }
    QPointer<EditProfileModel> self(this);
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(texts().fileIsUpdate(), std::nullopt, true, m_stack);
    const std::optional<bool> answer = co_await asking;
    if (!self)
        co_return;
    // Saving closes the form itself on success and leaves it open when a field or the content is
    // refused, so there is no close() here. Any other answer closes the form and the pending
    // content goes with it.
    if (answer == std::optional<bool>(true)) {
        QCoro::Task<> saving = saveEditedProfile();
        co_await saving;
        co_return;
    }
    close();
}

void EditProfileModel::editContent()
{
    runDetached(editProfileContent(), u"profile content edit"_s);
}

QCoro::Task<> EditProfileModel::editProfileContent()
{
    if (!m_profile)
        co_return;
    QPointer<EditProfileModel> self(this);
    const QPointer<OverlayStack> stack = m_stack;
    // The stored file is read only the first time. Later openings start from the text kept in
    // memory, so an accepted edit that is not yet saved shows up again.
    if (!m_editedText) {
        ProfileOperations* operations = m_services.operations;
        const qint64 id = m_profile->id;
        QCoro::Task<std::optional<QString>> reading = runSafely(
            [operations, id]() -> QCoro::Task<QString> {
                QCoro::Task<QByteArray> bytes = readStored(operations, id);
                co_return decodeUtf8(co_await bytes);
            },
            loud(stack));
        const std::optional<QString> text = co_await reading;
        // A failed read or bytes that are not UTF-8 have been reported by runSafely(), and no
        // editor opens.
        if (!self || !text)
            co_return;
        m_editedText = *text;
    }
    OverlayStack* target = stack ? stack.data() : OverlayStack::app();
    if (!target)
        co_return;
    const bool mobile = m_services.controller && m_services.controller->isAttached()
        && m_services.controller->container().isMobileViewProvider.value();
    const QVariantMap properties {
        { u"title"_s, displayLabel(m_profile->id, m_profile->label) },
        { u"content"_s, *m_editedText },
        { u"languages"_s, QStringList { u"yaml"_s } },
        { u"titleEditable"_s, false },
        { u"allowImport"_s, false },
        { u"readOnly"_s, false },
        { u"mobile"_s, mobile },
    };
    // Creating the editor suspends this coroutine, and the stack may be destroyed in that time;
    // the QPointer notices where the raw pointer would dangle.
    const QPointer<OverlayStack> shownOn(target);
    QCoro::Task<QQuickItem*> creating = EditorHooks::createEditor(target->engine(), properties);
    QQuickItem* editor = co_await creating;
    if (!editor)
        co_return;
    if (!self || !shownOn) {
        // An editor that was created but not shown has no page to close it, so it is deleted here.
        delete editor;
        co_return;
    }
    target = shownOn;
    QPointer<QQuickItem> editorRef(editor);
    // Not leaked: the hooks make themselves a child of the editor and are deleted with it. Both
    // handlers hold QPointers, because the form can go away while the editor is still open.
    new EditorHooks(
        editor,
        [self, editorRef](const QString&, const QString& text) {
            if (self)
                runDetached(self->saveEditedContent(editorRef, text), u"profile content check"_s);
        },
        [self, editorRef](const QString& title, const QString& text) {
            if (self)
                runDetached(self->confirmCacheChange(editorRef, title, text), u"profile content leave"_s);
            else
                EditorHooks::closeEditor(editorRef);
        });
    Q_EMIT editorOpened(editor);
    QCoro::Task<QVariant> showing = showAsPage(editor, target);
    co_await showing;
}

QCoro::Task<> EditProfileModel::saveEditedContent(QPointer<QQuickItem> editor, QString text)
{
    QPointer<EditProfileModel> self(this);
    const QPointer<OverlayStack> stack = m_stack;
    ProfileOperations* operations = m_services.operations;
    const QByteArray bytes = text.toUtf8();
    QCoro::Task<std::optional<QString>> checking
        = runSafely([operations, bytes] { return validateContent(operations, bytes); }, loud(stack));
    const std::optional<QString> verdict = co_await checking;
    // Three outcomes: no verdict means the check itself failed and was reported, a text is the
    // reason for refusal, and an empty text is acceptance.
    if (!self || !verdict)
        co_return;
    if (!verdict->isEmpty()) {
        QCoro::Task<std::optional<bool>> telling = showMessageDialog(*verdict, std::nullopt, true, stack);
        co_await telling;
        // The editor stays open with the refused text, so the user can correct it.
        co_return;
    }
    // If the editor was closed during the check, its text is not taken over, even though it
    // passed.
    if (!editor)
        co_return;
    EditorHooks::closeEditor(editor);
    m_editedText = text;
    // Nothing is written to storage yet; the bytes wait for the form's Save.
    takeContent(bytes);
}

QCoro::Task<> EditProfileModel::confirmCacheChange(QPointer<QQuickItem> editor, QString title, QString text)
{
    // Compared with the last accepted text, not with the stored file, so closing right after an
    // accepted save does not ask again.
    if (text == m_editedText.value_or(QString())) {
        EditorHooks::closeEditor(editor);
        co_return;
    }
    QPointer<EditProfileModel> self(this);
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(texts().hasCacheChange(), title, true, m_stack);
    const std::optional<bool> answer = co_await asking;
    if (answer == std::optional<bool>(true)) {
        if (self && editor) {
            // Goes through the same check as the editor's own save, so a refused text keeps the
            // editor open.
            QCoro::Task<> saving = saveEditedContent(editor, text);
            co_await saving;
        }
        co_return;
    }
    // The editor may be gone by now; the QPointer then gives null, which closeEditor() ignores.
    EditorHooks::closeEditor(editor);
}

void EditProfileModel::upload(const QUrl& file)
{
    runDetached(uploadProfileFile(file.toLocalFile()), u"profile upload"_s);
}

QCoro::Task<> EditProfileModel::uploadProfileFile(QString path)
{
    QPointer<EditProfileModel> self(this);
    // Wrapping the read in a coroutine lets runSafely() catch and show what it throws. The path is
    // captured by value.
    QCoro::Task<std::optional<PickedFile>> reading
        = runSafely([path]() -> QCoro::Task<PickedFile> { co_return readPickedFile(path); }, loud(m_stack));
    const std::optional<PickedFile> picked = co_await reading;
    // An empty file is ignored without a message, and content that was already pending stays.
    if (!self || !picked || picked->bytes.isEmpty())
        co_return;
    // Not checked here: Save has the core check it.
    takeContent(picked->bytes);
}

void EditProfileModel::takeContent(const QByteArray& bytes)
{
    m_pending = bytes;
    Q_EMIT pendingChanged();
    // The row describes the pending bytes as if already stored: after a 2048-byte upload it shows
    // that size with the current time. Where there was no file info, none is made up.
    if (m_fileInfo) {
        m_fileInfo = FileInfo { bytes.size(), DateTime::now() };
        Q_EMIT fileInfoChanged();
    }
}

} // namespace vantorel
