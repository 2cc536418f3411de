/*
 * Changes the landing settings in place and converts an entry to and from its form and its map.
 * The operations keep two fields in step with the list: whether landing is enabled and which id is
 * active. Their results steer the caller's next step, mostly whether a running core needs the
 * profile applied again, so they are worked out from the state before or after the change as each
 * case requires.
 */
#include "pages/settings/LandingOperations.h"

#include "common/EnumInfo.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

// The pointer leads into the list itself and must not be used after the list is changed.
const LandingProxy* firstUsable(const LandingConfig& config)
{
    for (const LandingProxy& entry : config.list) {
        if (isLandingProxyUsable(entry))
            return &entry;
    }
    return nullptr;
}

qsizetype indexOf(const LandingConfig& config, const QString& id)
{
    for (qsizetype i = 0; i < config.list.size(); ++i) {
        if (config.list[i].id == id)
            return i;
    }
    return -1;
}

bool isActive(const LandingConfig& config, const QString& id)
{
    return config.activeId && *config.activeId == id;
}

} // namespace

bool switchOffWithoutUsableEntry(LandingConfig& config)
{
    if (!config.enabled || firstUsable(config))
        return false;
    config.enabled = false;
    config.activeId.reset();
    return true;
}

bool addLandingEntry(LandingConfig& config, const LandingProxy& entry)
{
    // Read before the id is filled in below. With landing enabled and no active id, adding an
    // entry makes it active and answers true; with another entry already active the answer is
    // false.
    const bool hadActive = config.activeId.has_value();
    config.list.append(entry);
    if (!hadActive)
        config.activeId = entry.id;
    return !hadActive && config.enabled;
}

bool editLandingEntry(LandingConfig& config, const LandingProxy& entry)
{
    const qsizetype index = indexOf(config, entry.id);
    if (index < 0)
        return false;
    config.list[index] = entry;
    return isActive(config, entry.id) && config.enabled;
}

// The id is taken by value because callers pass the id of an entry inside this list, and a
// reference to it would dangle after removeAt().
bool removeLandingEntry(LandingConfig& config, QString id)
{
    const qsizetype index = indexOf(config, id);
    if (index < 0)
        return false;
    // Kept from before the change, since the branch below may switch landing off and a running
    // core must still hear of that. Example: enabled, A active, B usable; removing A makes B
    // active and answers true.
    const bool wasEnabled = config.enabled;
    config.list.removeAt(index);
    const LandingProxy* usable = firstUsable(config);
    if (!usable) {
        config.enabled = false;
        config.activeId.reset();
    } else if (isActive(config, id)) {
        config.activeId = usable->id;
    }
    return wasEnabled;
}

bool selectLandingEntry(LandingConfig& config, QString id)
{
    config.activeId = id;
    return config.enabled;
}

std::optional<bool> switchLanding(LandingConfig& config, bool on)
{
    // The active id is left alone, so switching on again returns to the same entry while it is
    // still usable.
    if (!on) {
        config.enabled = false;
        return true;
    }
    const LandingProxy* usable = firstUsable(config);
    if (!usable) {
        config.enabled = false;
        return std::nullopt;
    }
    // -1 stands both for no active id and for an id that no entry has; it is tested first below,
    // before the list is indexed.
    const qsizetype active = config.activeId ? indexOf(config, *config.activeId) : -1;
    if (active < 0 || !isLandingProxyUsable(config.list[active]))
        config.activeId = usable->id;
    config.enabled = true;
    return true;
}

LandingFormResult landingEntryFromForm(const LandingForm& form, const std::optional<QString>& id, const QString& newId)
{
    const QString server = form.server.trimmed();
    if (server.isEmpty())
        return { std::nullopt, u"landingServerEmpty"_s };
    bool number = false;
    // Surrounding blanks are dropped, so " 1080 " gives 1080, while "10a", "0" and "70000" are all
    // answered with landingPortInvalid.
    const int port = form.port.trimmed().toInt(&number);
    if (!number || port < 1 || port > 65535)
        return { std::nullopt, u"landingPortInvalid"_s };
    LandingProxy entry;
    entry.id = id.value_or(newId);
    entry.name = form.name.trimmed();
    entry.type = form.type;
    entry.server = server;
    entry.port = port;
    entry.username = form.username;
    entry.password = form.password;
    return { entry, QString() };
}

LandingForm landingFormOf(const LandingProxy& entry)
{
    LandingForm form;
    form.name = entry.name;
    form.type = entry.type;
    form.server = entry.server;
    form.port = entry.port >= 1 ? QString::number(entry.port) : QString();
    form.username = entry.username;
    form.password = entry.password;
    return form;
}

QVariantMap landingEntryToMap(const LandingProxy& entry)
{
    return { { u"id"_s, entry.id }, { u"name"_s, entry.name }, { u"type"_s, enumValueName(entry.type) },
        { u"server"_s, entry.server }, { u"port"_s, entry.port }, { u"username"_s, entry.username },
        { u"password"_s, entry.password } };
}

LandingProxy landingEntryFromMap(const QVariantMap& map)
{
    LandingProxy entry;
    entry.id = map.value(u"id"_s).toString();
    entry.name = map.value(u"name"_s).toString();
    // A missing or unknown type name falls back to SOCKS5; a missing port becomes 0, which
    // landingFormOf() shows as an empty field.
    entry.type = enumFromName<LandingProxyType>(map.value(u"type"_s).toString()).value_or(LandingProxyType::socks5);
    entry.server = map.value(u"server"_s).toString();
    entry.port = map.value(u"port"_s).toInt();
    entry.username = map.value(u"username"_s).toString();
    entry.password = map.value(u"password"_s).toString();
    return entry;
}

} // namespace vantorel
