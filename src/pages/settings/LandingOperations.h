#pragma once

// The landing page's changes to the shared landing settings, apart from the
// page: each changes the fields in place and answers whether the profile
// must be applied again for the change to reach a running core.

#include "core/LandingConfig.h"

#include <QVariantMap>

#include <optional>

namespace vantorel {

// On opening: an enabled setting without a usable entry is switched off.
// True when it changed anything (and so must be stored).
bool switchOffWithoutUsableEntry(LandingConfig& config);

// Appends; the first entry while none is active becomes the active one.
bool addLandingEntry(LandingConfig& config, const LandingProxy& entry);
// Replaces the entry of the same id in place; nothing when there is none.
bool editLandingEntry(LandingConfig& config, const LandingProxy& entry);
// Removes at once. The active entry's place goes to the first usable entry
// left; without one the landing proxy is switched off.
bool removeLandingEntry(LandingConfig& config, QString id);
// Makes the entry active, usable or not.
bool selectLandingEntry(LandingConfig& config, QString id);

// Turning it on without a usable entry is refused: it stays off, answered as
// none (the caller stores it without applying). Otherwise an active entry
// that is missing or unusable gives way to the first usable one.
std::optional<bool> switchLanding(LandingConfig& config, bool on);

// The editor's form, as typed.
struct LandingForm {
    QString name;
    LandingProxyType type = LandingProxyType::socks5;
    QString server;
    QString port;
    QString username;
    QString password;
};

// The entry a form saves as, or the message key of what is wrong with it:
// the server and the name trimmed, the port a whole number in 1-65535, the
// username and the password as typed; a new entry's id is `newId`.
struct LandingFormResult {
    std::optional<LandingProxy> entry;
    QString errorKey;
};
LandingFormResult landingEntryFromForm(const LandingForm& form, const std::optional<QString>& id, const QString& newId);
// The form an entry opens with: the port empty below 1.
LandingForm landingFormOf(const LandingProxy& entry);

QVariantMap landingEntryToMap(const LandingProxy& entry);
LandingProxy landingEntryFromMap(const QVariantMap& map);

} // namespace vantorel
