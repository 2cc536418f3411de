#pragma once

// The configuration the core runs: the profile's own configuration with the
// added rules or the override script, the app's settings laid over it in a
// fixed key order, and direct rules for the account service's hosts.

#include "common/Json.h"
#include "model/config/ClashConfig.h"
#include "model/profile/Rule.h"
#include "model/state/MakeRealProfileState.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace vantorel {

// A section of the profile's configuration that has the wrong kind.
class ConfigTypeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "IP-CIDR,<v4>/32,DIRECT,no-resolve", "IP-CIDR6,<v6>/128,DIRECT,no-resolve"
// or "DOMAIN-SUFFIX,<host>,DIRECT".
QString bypassRuleFor(const QString& host);

// A host name (letters, digits, hyphens and underscores in dot-separated
// labels), a dotted IPv4 address or an IPv6 address; nothing that could add
// parts to a rule text.
bool isValidRuleHost(const QString& host);

// The account service's hosts in rule order: the API base URL's host first,
// then the candidates not yet listed. Invalid hosts are left out.
QList<QString> accountBypassHosts(const std::optional<QString>& apiBaseUrl, const QList<QString>& candidateHosts);

// The added-rule list with one direct rule per host in front, in host order;
// ids from the time-ordered generator.
QList<Rule> withBypassRules(QList<Rule> addedRules, const QList<QString>& hosts);

// The core's parse of a profile with "rule" moved to "rules" ("rules" keeps
// its place when present, else is appended). Without "rule" an existing
// "rules" stays.
Json withRulesKey(Json config);

// profilesPath/providers/<profileId>/<kind>/<MD5 of url, lower-case hex>.
QString providerFilePath(const QString& profilesPath, qint64 profileId, const QString& kind, const QString& url);

// Lays the settings of state over config (state.rawConfig is not read).
// Pure; throws ConfigTypeError for a section of the wrong kind.
Json patchConfigWithSettings(Json config, const MakeRealProfileState& state);
// The same over state.rawConfig.
Json patchConfigWithSettings(const MakeRealProfileState& state);

} // namespace vantorel
