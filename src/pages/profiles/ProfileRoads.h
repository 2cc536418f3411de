#pragma once

// The roads by which a profile enters the app (a URL, a picked file, a QR
// code in an picked image, an install link) and the profile actions of the
// cards (sync, delete, copy link, preview). Each shows its own failures.

#include "model/profile/Profile.h"
#include "pages/profiles/QrCodeReader.h"
#include "pages/profiles/ProfilesPageServices.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class QImage;

namespace vantorel {

class OverlayStack;
class ProviderContainer;
class SetupPipeline;

struct PickedFile final {
    QString path;
    // The last path component, with its extension.
    QString name;
    QByteArray bytes;
};

// The largest profile file or download that is read.
inline constexpr qint64 kMaxProfileFileSize = 64LL * 1024 * 1024;

// Reads a picked file; throws std::runtime_error when it cannot be read or is
// larger than kMaxProfileFileSize.
PickedFile readPickedFile(const QString& path);
// The web address held by the first QR code in the image; throws
// std::runtime_error with `invalid` (the `pleaseUploadValidQrcode` text)
// when there is none or it is no web address, and with the reason when the
// reader cannot be loaded. Any thread.
QString qrCodeUrlOf(const QImage& image, const QString& invalid, const QrCodeReaderLoad& reader = loadQrCodeReader());

// The URL road's end: closes the overlays, shows the profiles page, downloads
// under the page's loading flag and adds the profile; a failure opens the
// "Add Profile" dialog and stores nothing.
QCoro::Task<std::optional<Profile>> addProfileFromUrl(ProfilesPageServices services, QString url,
    OverlayStack* stack = nullptr);
// The file road after the pick: an empty file stops, a read failure is a toast,
// a rejected content the "Add Profile" dialog.
QCoro::Task<std::optional<Profile>> addProfileFromFile(ProfilesPageServices services, QString path,
    OverlayStack* stack = nullptr);
// The QR road after the pick: a failure to read a URL from it is a toast.
QCoro::Task<std::optional<Profile>> addProfileFromQrImage(ProfilesPageServices services, QString path,
    OverlayStack* stack = nullptr);
// The install handler: asks before anything is downloaded.
QCoro::Task<> confirmInstallConfig(ProfilesPageServices services, QString url, OverlayStack* stack = nullptr);

// The card's Sync: the profile refreshed under the page's loading flag; a
// failure in the message dialog.
QCoro::Task<> syncProfile(ProfilesPageServices services, Profile profile, OverlayStack* stack = nullptr);
// The card's Delete: asks, then deletes.
QCoro::Task<> deleteProfileAsked(ProfilesPageServices services, qint64 id, OverlayStack* stack = nullptr);

// The configuration the setup pipeline would hand the core for the profile:
// its setup state over the settings, with the mixed port in effect (a port
// override when one is set). Throws when it cannot be built.
QCoro::Task<Json> buildProfilePreview(SetupPipeline& pipeline, ProviderContainer& container, qint64 profileId);
// The profile's configuration as the core would get it, as YAML (the
// configuration of an empty map when it cannot be built: its error a toast).
QCoro::Task<QString> profilePreviewText(ProfilesPageServices services, qint64 profileId);
// Opens the read-only editor on the preview; nothing when no profile has the id.
QCoro::Task<> showProfilePreview(ProfilesPageServices services, qint64 profileId, OverlayStack* stack = nullptr);

} // namespace vantorel
