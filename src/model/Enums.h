/*
 * Gives each enumeration the same three parts: its values, an EnumInfo specialization whose arrays
 * are indexed by a value's position, and a qHash overload that lets the type key a QHash or QSet.
 * Position is what ties them together, so a value that is added, removed or moved needs the same
 * change in names, in wireNames where that is spelled out, and in the array sizes. The functions
 * at the end map group types to a second set of names and turn account-service numbers into an
 * OrderStatus.
 */
#pragma once

// The closed vocabularies of the core's protocol, the account service, the
// stored files and the state's keys (header-only, so common/ may use them
// too); one that only the views use lives with them (model/view/ViewEnums.h,
// or beside its component). Values are declared in their binding order
// (index = position). Each enumeration has EnumInfo (common/EnumInfo.h): its
// name, the value names and the wire names under which values are stored or
// sent. Use enumText() for the text form ("Mode.rule"), enumValueName() for the
// bare name, enumWireName()/enumFromWireName() for JSON and storage (exact match).
//
// C++ names: a value named like a keyword gets a trailing underscore
// (delete_); enumerations whose name starts with "_" drop it in C++
// (OrderStatus) but keep it in their text form ("_OrderStatus.pending").

#include "common/EnumInfo.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace vantorel {

// The core's request methods; index order is binding.
enum class ActionMethod {
    // No value carries an explicit number, so message is 0 and getCurrentProfileName is 39; a
    // method inserted in the middle would shift each one after it.
    message,
    initClash,
    getIsInit,
    forceGc,
    shutdown,
    validateConfig,
    updateConfig,
    getConfig,
    getProxies,
    changeProxy,
    getTraffic,
    getTotalTraffic,
    resetTraffic,
    asyncTestDelay,
    getConnections,
    closeConnections,
    resetConnections,
    closeConnection,
    getExternalProviders,
    getExternalProvider,
    updateGeoData,
    updateExternalProvider,
    sideLoadExternalProvider,
    startLog,
    stopLog,
    startListener,
    stopListener,
    getCountryCode,
    getProxyExitCountry,
    getMemory,
    crash,
    setupConfig,
    deleteFile,
    setState,
    startTun,
    stopTun,
    getRunTime,
    updateDns,
    getAndroidVpnOptions,
    getCurrentProfileName
};
// The specialization must be seen before the first use of EnumInfo<ActionMethod>, so it belongs
// directly under the enumeration.
template <> struct EnumInfo<ActionMethod> {
    static constexpr std::string_view typeName = "ActionMethod";
    // Nothing but position links a name to its value: names[9] is "changeProxy" because
    // changeProxy is the tenth value. A surplus name fails to compile, but a lacking one leaves an
    // empty string_view at the end of the array, so count and order need checking by hand.
    static constexpr std::array<std::string_view, 40> names = { "message", "initClash", "getIsInit", "forceGc",
        "shutdown", "validateConfig", "updateConfig", "getConfig", "getProxies", "changeProxy", "getTraffic",
        "getTotalTraffic", "resetTraffic", "asyncTestDelay", "getConnections", "closeConnections", "resetConnections",
        "closeConnection", "getExternalProviders", "getExternalProvider", "updateGeoData", "updateExternalProvider",
        "sideLoadExternalProvider", "startLog", "stopLog", "startListener", "stopListener", "getCountryCode",
        "getProxyExitCountry", "getMemory", "crash", "setupConfig", "deleteFile", "setState", "startTun", "stopTun",
        "getRunTime", "updateDns", "getAndroidVpnOptions", "getCurrentProfileName" };
    // Copied at compile time, so respelling an entry of names changes the wire form with it. To
    // rename a value yet keep what is stored or sent, spell this array out as DnsMode does.
    static constexpr std::array<std::string_view, 40> wireNames = names;
};
// QHash finds this overload by argument-dependent lookup, because it lives in the namespace of the
// enumeration.
inline size_t qHash(ActionMethod value, size_t seed = 0)
{
    // A scoped enumeration does not convert to int by itself, hence the cast. The leading :: is
    // needed as well: the overloads of this namespace hide Qt's global ones from an unqualified
    // call with an int.
    return ::qHash(int(value), seed);
}

// The event dispatcher branches on the index.
enum class CoreEventType { log, delay, request, loaded, crash };
template <> struct EnumInfo<CoreEventType> {
    // Static constexpr members are implicitly inline, so many sources can include the header
    // without a separate definition.
    static constexpr std::string_view typeName = "CoreEventType";
    static constexpr std::array<std::string_view, 5> names = { "log", "delay", "request", "loaded", "crash" };
    static constexpr std::array<std::string_view, 5> wireNames = names;
};
inline size_t qHash(CoreEventType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// In a reply's "code": success 0, error -1.
enum class ResultType { success, error };
// The index is not the code of a reply: error sits at 1 but travels as -1, so a received number
// has to be translated and not cast.
template <> struct EnumInfo<ResultType> {
    static constexpr std::string_view typeName = "ResultType";
    static constexpr std::array<std::string_view, 2> names = { "success", "error" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(ResultType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// State of the core link; indexes above 1 count as disconnected.
enum class CoreStatus { connecting, connected, disconnected };
// The value at 0 is connecting, so a value-initialised CoreStatus{} reads as connecting and not as
// disconnected.
template <> struct EnumInfo<CoreStatus> {
    static constexpr std::string_view typeName = "CoreStatus";
    static constexpr std::array<std::string_view, 3> names = { "connecting", "connected", "disconnected" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(CoreStatus value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Proxy-group kinds as the core's proxy lists name them (the settings patch writes groupTypePatchName).
enum class GroupType { Selector, URLTest, Fallback, LoadBalance, Relay };
// Lookups here expect the capitalised forms; "url-test" matches none of them and has to go through
// groupTypeFromPatchName.
template <> struct EnumInfo<GroupType> {
    static constexpr std::string_view typeName = "GroupType";
    static constexpr std::array<std::string_view, 5> names
        = { "Selector", "URLTest", "Fallback", "LoadBalance", "Relay" };
    static constexpr std::array<std::string_view, 5> wireNames = names;
};
inline size_t qHash(GroupType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Core log level and level of log entries; pickers show this order.
enum class LogLevel { debug, info, warning, error, silent };
// Relational operators on a scoped enumeration compare positions, so debug < warning and error <
// silent hold as long as this order is kept.
template <> struct EnumInfo<LogLevel> {
    static constexpr std::string_view typeName = "LogLevel";
    static constexpr std::array<std::string_view, 5> names = { "debug", "info", "warning", "error", "silent" };
    static constexpr std::array<std::string_view, 5> wireNames = names;
};
inline size_t qHash(LogLevel value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Wire names use hyphens, which C++ names cannot have: fakeIp is written as fake-ip and redirHost
// as redir-host.
enum class DnsMode { normal, fakeIp, redirHost, hosts };
template <> struct EnumInfo<DnsMode> {
    static constexpr std::string_view typeName = "DnsMode";
    static constexpr std::array<std::string_view, 4> names = { "normal", "fakeIp", "redirHost", "hosts" };
    // Must keep the order of names. A search for "fake-ip" ends at index 1 and gives fakeIp, while
    // "fakeIp" is not found here at all.
    static constexpr std::array<std::string_view, 4> wireNames = { "normal", "fake-ip", "redir-host", "hosts" };
};
inline size_t qHash(DnsMode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Written as the core's external-controller address.
enum class ExternalControllerStatus { close, open };
template <> struct EnumInfo<ExternalControllerStatus> {
    static constexpr std::string_view typeName = "ExternalControllerStatus";
    static constexpr std::array<std::string_view, 2> names = { "close", "open" };
    // These texts are no spellings of the value names, so enumValueName and enumWireName are not
    // interchangeable for this type. The match is exact, and a changed text for open would no
    // longer recognise values written with the former one.
    static constexpr std::array<std::string_view, 2> wireNames = { "", "127.0.0.1:26890" };
};
inline size_t qHash(ExternalControllerStatus value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// A value-initialised FindProcessMode{} is always, since that sits at 0; code that wants off has
// to say so.
enum class FindProcessMode { always, off };
template <> struct EnumInfo<FindProcessMode> {
    static constexpr std::string_view typeName = "FindProcessMode";
    static constexpr std::array<std::string_view, 2> names = { "always", "off" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(FindProcessMode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The outbound mode; pickers and the mode card branch on the index.
enum class Mode { rule, global, direct };
template <> struct EnumInfo<Mode> {
    static constexpr std::string_view typeName = "Mode";
    // The branches on the index and the texts have to agree: global stays at 1 and direct at 2 in
    // both lists.
    static constexpr std::array<std::string_view, 3> names = { "rule", "global", "direct" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(Mode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The wire names are all lower case and compared exactly, so a text such as "gVisor" matches
// nothing.
enum class TunStack { gvisor, system, mixed };
template <> struct EnumInfo<TunStack> {
    static constexpr std::string_view typeName = "TunStack";
    static constexpr std::array<std::string_view, 3> names = { "gvisor", "system", "mixed" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(TunStack value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The one-word spelling memconservative doubles as the wire name, so a capital or hyphen added to
// names would change what is written.
enum class GeodataLoader { standard, memconservative };
template <> struct EnumInfo<GeodataLoader> {
    static constexpr std::string_view typeName = "GeodataLoader";
    static constexpr std::array<std::string_view, 2> names = { "standard", "memconservative" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(GeodataLoader value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Index 0 no change, 1 authorised, 2 and above denied or failed.
enum class AuthorizeCode { none, success, error };
// Just three positions exist. A raw number above 2 has to be folded into error before it is cast,
// or a lookup in names would run past the array.
template <> struct EnumInfo<AuthorizeCode> {
    static constexpr std::string_view typeName = "AuthorizeCode";
    static constexpr std::array<std::string_view, 3> names = { "none", "success", "error" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(AuthorizeCode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Written under its own value names, inner capital included; no table translates another spelling,
// so bypassPrivate must stay as it is for existing data to be read.
enum class RouteMode { bypassPrivate, config };
template <> struct EnumInfo<RouteMode> {
    static constexpr std::string_view typeName = "RouteMode";
    static constexpr std::array<std::string_view, 2> names = { "bypassPrivate", "config" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(RouteMode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Swapping the two values here but not in names would make the text acceptSelected read back as
// rejectSelected, with no complaint from the compiler.
enum class AccessControlMode { acceptSelected, rejectSelected };
template <> struct EnumInfo<AccessControlMode> {
    static constexpr std::string_view typeName = "AccessControlMode";
    static constexpr std::array<std::string_view, 2> names = { "acceptSelected", "rejectSelected" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(AccessControlMode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Shares none and name with ProxiesSortType, but name is 1 here and 2 there, so an index must not
// be carried from one to the other.
enum class AccessSortType { none, name, time };
template <> struct EnumInfo<AccessSortType> {
    static constexpr std::string_view typeName = "AccessSortType";
    static constexpr std::array<std::string_view, 3> names = { "none", "name", "time" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(AccessSortType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Index 0 shows groups as tabs, 1 as a list.
enum class ProxiesType { tab, list };
template <> struct EnumInfo<ProxiesType> {
    static constexpr std::string_view typeName = "ProxiesType";
    // The position is what the views rely on, and the text is what is stored or sent; a change to
    // this type has to respect both.
    static constexpr std::array<std::string_view, 2> names = { "tab", "list" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(ProxiesType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Keeps none at 0, so a value-initialised ProxiesSortType{} asks for no particular order.
enum class ProxiesSortType { none, delay, name };
template <> struct EnumInfo<ProxiesSortType> {
    static constexpr std::string_view typeName = "ProxiesSortType";
    static constexpr std::array<std::string_view, 3> names = { "none", "delay", "name" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(ProxiesSortType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The value standard is at 1 here and in ProxiesIconStyle but at 0 in GeodataLoader and
// OverwriteType. Scoping lets the same name recur and keeps the compiler from mixing the types.
enum class ProxiesLayout { loose, standard, tight };
template <> struct EnumInfo<ProxiesLayout> {
    static constexpr std::string_view typeName = "ProxiesLayout";
    static constexpr std::array<std::string_view, 3> names = { "loose", "standard", "tight" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(ProxiesLayout value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The proxies page branches on the index.
enum class ProxiesIconStyle { none, standard, icon };
template <> struct EnumInfo<ProxiesIconStyle> {
    static constexpr std::string_view typeName = "ProxiesIconStyle";
    static constexpr std::array<std::string_view, 3> names = { "none", "standard", "icon" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
// Equal positions of different enumerations hash alike for one seed, ProxiesLayout::standard and
// ProxiesIconStyle::standard for example. That matters only where hashes of several types are
// combined, since one QHash has a single key type.
inline size_t qHash(ProxiesIconStyle value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Positions run from expand at 0 to min at 2, and the bare word is the wire form, so "min" is
// matched as a whole and not as an abbreviation.
enum class ProxyCardType { expand, shrink, min };
template <> struct EnumInfo<ProxyCardType> {
    static constexpr std::string_view typeName = "ProxyCardType";
    static constexpr std::array<std::string_view, 3> names = { "expand", "shrink", "min" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(ProxyCardType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The dashboard's cards.
enum class DashboardWidget {
    // Two outbound cards exist side by side, outboundModeV2 at 1 and outboundMode at 2. Matching
    // takes the whole text, so a stored "outboundMode" cannot be mistaken for the longer name.
    networkSpeed,
    outboundModeV2,
    outboundMode,
    trafficUsage,
    networkDetection,
    tunButton,
    vpnButton,
    systemProxyButton,
    intranetIp,
    memoryInfo
};
template <> struct EnumInfo<DashboardWidget> {
    static constexpr std::string_view typeName = "DashboardWidget";
    // Ten entries from networkSpeed at 0 to memoryInfo at 9; a new card needs its value, its name
    // at the same place and both sizes raised to 11.
    static constexpr std::array<std::string_view, 10> names = { "networkSpeed", "outboundModeV2", "outboundMode",
        "trafficUsage", "networkDetection", "tunButton", "vpnButton", "systemProxyButton", "intranetIp", "memoryInfo" };
    static constexpr std::array<std::string_view, 10> wireNames = names;
};
inline size_t qHash(DashboardWidget value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// How a restore merges data.
enum class RestoreStrategy { compatible, override };
// C++ treats override as a keyword only in certain positions, so it can serve as an enumerator
// without the trailing underscore.
template <> struct EnumInfo<RestoreStrategy> {
    static constexpr std::string_view typeName = "RestoreStrategy";
    static constexpr std::array<std::string_view, 2> names = { "compatible", "override" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(RestoreStrategy value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The hot-key dispatcher branches on the index.
enum class HotAction { start, view, mode, proxy, tun };
// A further action appended after tun leaves the indexes 0 to 4 as they are, while one put in
// between would redirect the branches behind it.
template <> struct EnumInfo<HotAction> {
    static constexpr std::string_view typeName = "HotAction";
    static constexpr std::array<std::string_view, 5> names = { "start", "view", "mode", "proxy", "tun" };
    static constexpr std::array<std::string_view, 5> wireNames = names;
};
inline size_t qHash(HotAction value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Mapped by index onto the global hot keys' modifiers.
enum class KeyboardModifier { alt, capsLock, control, fn, meta, shift };
// These are plain positions from alt at 0 to shift at 5, not bits. They cannot be combined with |,
// so several modifiers have to be held in a list or set.
template <> struct EnumInfo<KeyboardModifier> {
    static constexpr std::string_view typeName = "KeyboardModifier";
    static constexpr std::array<std::string_view, 6> names = { "alt", "capsLock", "control", "fn", "meta", "shift" };
    static constexpr std::array<std::string_view, 6> wireNames = names;
};
inline size_t qHash(KeyboardModifier value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// A profile's override kind; the override page branches on the index.
enum class OverwriteType { standard, script };
// The text of typeName is typed by hand and not derived from the C++ type; renaming the
// enumeration leaves its text form unchanged until this string follows.
template <> struct EnumInfo<OverwriteType> {
    static constexpr std::string_view typeName = "OverwriteType";
    static constexpr std::array<std::string_view, 2> names = { "standard", "script" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(OverwriteType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The rule types; rule parsing searches this list in order.
enum class RuleAction {
    // Names in capitals are easily struck by macros: a header included earlier that defines one of
    // them would break this list.
    DOMAIN,
    DOMAIN_SUFFIX,
    DOMAIN_KEYWORD,
    DOMAIN_REGEX,
    GEOSITE,
    IP_CIDR,
    IP_CIDR6,
    IP_SUFFIX,
    IP_ASN,
    GEOIP,
    SRC_GEOIP,
    SRC_IP_ASN,
    SRC_IP_CIDR,
    SRC_IP_SUFFIX,
    DST_PORT,
    SRC_PORT,
    IN_PORT,
    IN_TYPE,
    IN_USER,
    IN_NAME,
    PROCESS_PATH,
    PROCESS_PATH_REGEX,
    PROCESS_NAME,
    PROCESS_NAME_REGEX,
    UID,
    NETWORK,
    DSCP,
    RULE_SET,
    AND,
    OR,
    NOT,
    SUB_RULE,
    // Last in the list at index 32, so a search in order reaches it after all the others.
    // RuleTarget has a MATCH too, at 2, and the scope tells them apart.
    MATCH
};
template <> struct EnumInfo<RuleAction> {
    static constexpr std::string_view typeName = "RuleAction";
    // DOMAIN is also the beginning of the three names after it, so a search through the list has
    // to compare whole names and not prefixes.
    static constexpr std::array<std::string_view, 33> names
        = { "DOMAIN", "DOMAIN_SUFFIX", "DOMAIN_KEYWORD", "DOMAIN_REGEX", "GEOSITE", "IP_CIDR", "IP_CIDR6", "IP_SUFFIX",
              "IP_ASN", "GEOIP", "SRC_GEOIP", "SRC_IP_ASN", "SRC_IP_CIDR", "SRC_IP_SUFFIX", "DST_PORT", "SRC_PORT",
              "IN_PORT", "IN_TYPE", "IN_USER", "IN_NAME", "PROCESS_PATH", "PROCESS_PATH_REGEX", "PROCESS_NAME",
              "PROCESS_NAME_REGEX", "UID", "NETWORK", "DSCP", "RULE_SET", "AND", "OR", "NOT", "SUB_RULE", "MATCH" };
    // The underscores belong to the wire form: DOMAIN_SUFFIX matches and DOMAIN-SUFFIX does not. A
    // conversion between the two has to happen outside these tables.
    static constexpr std::array<std::string_view, 33> wireNames = names;
};
inline size_t qHash(RuleAction value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Fixed targets the rule editor offers, in this order.
enum class RuleTarget { DIRECT, REJECT, MATCH };
// The capitals count: "DIRECT" is this target, while "direct" is the wire name of Mode::direct,
// and neither lookup accepts the other text.
template <> struct EnumInfo<RuleTarget> {
    static constexpr std::string_view typeName = "RuleTarget";
    static constexpr std::array<std::string_view, 3> names = { "DIRECT", "REJECT", "MATCH" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(RuleTarget value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Stored by name in the link table.
enum class RuleScene { added, disabled, custom };
// Since the name is what the table holds, the values may be reordered together with names, but a
// new spelling would leave rows already written without a match.
template <> struct EnumInfo<RuleScene> {
    static constexpr std::string_view typeName = "RuleScene";
    static constexpr std::array<std::string_view, 3> names = { "added", "disabled", "custom" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(RuleScene value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// How a profile was added.
enum class ProfileType { file, url };
// A value-initialised ProfileType{} is file, so a profile with an address needs url set
// explicitly.
template <> struct EnumInfo<ProfileType> {
    static constexpr std::string_view typeName = "ProfileType";
    static constexpr std::array<std::string_view, 2> names = { "file", "url" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(ProfileType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The landing proxy's protocol.
enum class LandingProxyType { http, socks5 };
// Only the versioned socks5 is listed; a plain "socks" matches no wire name.
template <> struct EnumInfo<LandingProxyType> {
    static constexpr std::string_view typeName = "LandingProxyType";
    static constexpr std::array<std::string_view, 2> names = { "http", "socks5" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(LandingProxyType value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// What a restore brings back.
enum class RestoreOption { all, onlyProfiles };
// The wider choice is at 0, so a value-initialised RestoreOption{} means all.
template <> struct EnumInfo<RestoreOption> {
    static constexpr std::string_view typeName = "RestoreOption";
    static constexpr std::array<std::string_view, 2> names = { "all", "onlyProfiles" };
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(RestoreOption value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Keys of throttled and debounced work.
enum class FunctionTag {
    // Some tags are named like values of ActionMethod but have their own indexes: changeProxy is 2
    // here and 9 there. Convert by name if ever needed, not by number.
    applyProfile,
    autoLaunch,
    changeProxy,
    checkIp,
    handleWill,
    loadedProvider,
    logs,
    renderPause,
    requests,
    savePreferences,
    updateConfig,
    updateDelay,
    updateGroups,
    updateStatus
};
template <> struct EnumInfo<FunctionTag> {
    static constexpr std::string_view typeName = "FunctionTag";
    static constexpr std::array<std::string_view, 14> names = { "applyProfile", "autoLaunch", "changeProxy", "checkIp",
        "handleWill", "loadedProvider", "logs", "renderPause", "requests", "savePreferences", "updateConfig",
        "updateDelay", "updateGroups", "updateStatus" };
    static constexpr std::array<std::string_view, 14> wireNames = names;
};
inline size_t qHash(FunctionTag value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Levels of the debug-log file (written in capitals there).
enum class AppLogLevel { error, info, warn };
// Positions do not follow severity, with error at 0, info at 1 and warn at 2. A comparison with <
// is therefore no level filter, unlike in LogLevel, and the spelling differs as well: warn here,
// warning there.
template <> struct EnumInfo<AppLogLevel> {
    static constexpr std::string_view typeName = "AppLogLevel";
    static constexpr std::array<std::string_view, 3> names = { "error", "info", "warn" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(AppLogLevel value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Outcome of taking the single-instance lock.
enum class InstanceLockResult { acquired, failed, heldByOther };
// Success is index 0, so a result cast to int and tested as a truth value would read the wrong way
// round; compare with acquired instead.
template <> struct EnumInfo<InstanceLockResult> {
    static constexpr std::string_view typeName = "InstanceLockResult";
    static constexpr std::array<std::string_view, 3> names = { "acquired", "failed", "heldByOther" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(InstanceLockResult value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Key of the proxies page's search text.
enum class QueryTag { proxies };
// With a single value the index is 0 and the arrays have size 1; a second search field would take
// the next position and size 2.
template <> struct EnumInfo<QueryTag> {
    static constexpr std::string_view typeName = "QueryTag";
    static constexpr std::array<std::string_view, 1> names = { "proxies" };
    static constexpr std::array<std::string_view, 1> wireNames = names;
};
inline size_t qHash(QueryTag value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Keys of the loading indicators.
enum class LoadingTag { backup_restore, profiles, proxies };
// The underscore in backup_restore is part of both the C++ name and the wire name, unlike the
// inner capitals used for longer names elsewhere.
template <> struct EnumInfo<LoadingTag> {
    static constexpr std::string_view typeName = "LoadingTag";
    static constexpr std::array<std::string_view, 3> names = { "backup_restore", "profiles", "proxies" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(LoadingTag value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// Order states of the account API; status numbers 0 to 4 map to the first five values, any other to unknown.
enum class OrderStatus { pending, processing, cancelled, completed, discounted, unknown };
template <> struct EnumInfo<OrderStatus> {
    static constexpr std::string_view typeName = "_OrderStatus";
    static constexpr std::array<std::string_view, 6> names
        = { "pending", "processing", "cancelled", "completed", "discounted", "unknown" };
    // The fallback value has a wire name too, so the text "unknown" reads as a regular value and
    // is not a failed lookup.
    static constexpr std::array<std::string_view, 6> wireNames = names;
};
inline size_t qHash(OrderStatus value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// In a ProxyGroup of the settings patch the group types read and write as
// "select", "url-test", "fallback", "load-balance" and "relay".
inline constexpr std::array<std::string_view, 5> kGroupTypePatchNames
    = { "select", "url-test", "fallback", "load-balance", "relay" };

// The position of the type selects the name: LoadBalance is 3 and gives "load-balance". A value
// cast from a number outside 0 to 4 makes at() throw std::out_of_range, a negative one too, since
// it becomes a huge size_t.
inline QString groupTypePatchName(GroupType type)
{
    const auto name = kGroupTypePatchNames.at(size_t(type));
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The inverse of groupTypePatchName: the position of the match is the value, so "relay" at 4 gives
// Relay. The comparison is exact, and the core's own "URLTest" yields nullopt.
inline std::optional<GroupType> groupTypeFromPatchName(QStringView text)
{
    for (size_t i = 0; i < kGroupTypePatchNames.size(); ++i) {
        // Pointer and length are passed together because a string_view does not promise a
        // terminating null; Latin-1 is enough for these ASCII names.
        if (text == QLatin1String(kGroupTypePatchNames[i].data(), qsizetype(kGroupTypePatchNames[i].size())))
            return GroupType(i);
    }
    return std::nullopt;
}

// The order status for an account-API status number: 0 to 4 in order, anything else unknown.
inline OrderStatus orderStatusFromNumber(qint64 number)
{
    // The cast relies on the first five values standing in the order of the status numbers: 3
    // gives completed. The range is tested first because -1 or 6 would otherwise become an
    // OrderStatus that names no value.
    if (number >= 0 && number <= 4)
        return OrderStatus(number);
    return OrderStatus::unknown;
}

} // namespace vantorel
