/*
 * Presents the core configuration to the basic settings page as texts, booleans and entry lists
 * that QML can bind to. Getters read the providers directly; setters change one field in a copy
 * and hand it back, and the listeners set up in subscribe announce the change to the page. The
 * dialog methods come in pairs: a plain one for QML starts a coroutine, which waits for the answer
 * and passes it to the same setter a binding would use. A dismissed dialog gives an invalid value
 * and changes nothing.
 */
#include "pages/settings/BasicConfigModel.h"

#include "common/Detached.h"
#include "common/EnumInfo.h"
#include "components/Dialogs.h"
#include "l10n/AppLocalizations.h"
#include "pages/settings/MapInputModel.h"
#include "pages/settings/PortsDialogModel.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QPointer>

namespace vantorel {

BasicConfigModel::BasicConfigModel(QObject* parent)
    : SettingsPageModel(parent)
{
}

BasicConfigModel::~BasicConfigModel() = default;

// The User-Agents offered in the dialog besides the default entry.
QStringList BasicConfigModel::userAgents()
{
    return { QStringLiteral("clash-verge/v2.4.2"), QStringLiteral("ClashforWindows/0.19.23") };
}

void BasicConfigModel::subscribe(ProviderContainer& c)
{
    using Model = BasicConfigModel;
    // Ties each configuration field to the signal of the property that shows it. A property left
    // out here would keep its old text or state on the page after a change.
    keep(announceFields(c.patchClashConfigProvider, this, onField(&ClashConfig::logLevel, &Model::logLevelChanged),
        onField(&ClashConfig::globalUa, &Model::globalUaChanged),
        onField(&ClashConfig::keepAliveInterval, &Model::keepAliveIntervalChanged),
        onField(&ClashConfig::mixedPort, &Model::portTextChanged), onField(&ClashConfig::hosts, &Model::hostsChanged),
        onField(&ClashConfig::ipv6, &Model::ipv6Changed), onField(&ClashConfig::allowLan, &Model::allowLanChanged),
        onField(&ClashConfig::unifiedDelay, &Model::unifiedDelayChanged),
        onField(&ClashConfig::findProcessMode, &Model::findProcessChanged),
        onField(&ClashConfig::tcpConcurrent, &Model::tcpConcurrentChanged),
        onField(&ClashConfig::geodataLoader, &Model::geodataLoaderChanged),
        onField(&ClashConfig::externalController, &Model::externalControllerChanged)));
    // The port text is made from the configured port and the session port, so a change of either
    // one announces it.
    keep(announce(c.sessionMixedPortProvider, this, &Model::portTextChanged));
    keep(announceFields(c.appSettingProvider, this, onField(&AppSettingProps::testUrl, &Model::testUrlChanged)));
    keep(announceFields(
        c.networkSettingProvider, this, onField(&NetworkProps::appendSystemDns, &Model::appendSystemDnsChanged)));
    // Announces every property once, since values read without a container were defaults, false or
    // empty. A new property needs an entry in this list as well as a listener above.
    for (auto announce : { &BasicConfigModel::logLevelChanged, &BasicConfigModel::globalUaChanged,
             &BasicConfigModel::keepAliveIntervalChanged, &BasicConfigModel::testUrlChanged,
             &BasicConfigModel::portTextChanged, &BasicConfigModel::hostsChanged, &BasicConfigModel::ipv6Changed,
             &BasicConfigModel::allowLanChanged, &BasicConfigModel::unifiedDelayChanged,
             &BasicConfigModel::appendSystemDnsChanged, &BasicConfigModel::findProcessChanged,
             &BasicConfigModel::tcpConcurrentChanged, &BasicConfigModel::geodataLoaderChanged,
             &BasicConfigModel::externalControllerChanged })
        (this->*announce)();
}

// Points into the provider's current value, or is null without a container. Read from it at once
// and do not hold it across a write or a co_await.
const ClashConfig* BasicConfigModel::config() const
{
    return container() ? &container()->patchClashConfigProvider.value() : nullptr;
}

// Applies one change to a copy of the configuration and stores the copy; without a container the
// change is dropped. The change is held by reference, and some setters capture their argument by
// reference too, so the updater has to run before this call returns.
template <class F> void BasicConfigModel::writeConfig(F&& change)
{
    if (!container())
        return;
    container()->patchClashConfigProvider.updateStateUnlessNull(
        [&change](const ClashConfig& config) -> std::optional<ClashConfig> {
            // The current value is const and is compared field by field by the listeners, so the
            // edit is made on a copy.
            ClashConfig copy = config;
            change(copy);
            return copy;
        });
}

QString BasicConfigModel::logLevel() const
{
    // Without a container the text comes from a default-made configuration, so the page shows the
    // real default and not a blank.
    return enumValueName(config() ? config()->logLevel : ClashConfig {}.logLevel);
}

void BasicConfigModel::setLogLevel(const QString& name)
{
    // A name that matches no level is ignored and the current level stays.
    if (const auto level = enumFromName<LogLevel>(name))
        writeConfig([level](ClashConfig& c) { c.logLevel = *level; });
}

QString BasicConfigModel::globalUa() const
{
    // An unset User-Agent reads as the empty text, the same value the setter takes to unset it.
    return config() ? config()->globalUa.value_or(QString()) : QString();
}

void BasicConfigModel::setGlobalUa(const QString& ua)
{
    // The empty text is stored as no value at all, so the configuration never holds an empty
    // User-Agent set from here.
    writeConfig([&ua](ClashConfig& c) { c.globalUa = ua.isEmpty() ? std::nullopt : std::optional<QString>(ua); });
}

QString BasicConfigModel::keepAliveInterval() const
{
    return QString::number(config() ? config()->keepAliveInterval : ClashConfig {}.keepAliveInterval);
}

void BasicConfigModel::setKeepAliveInterval(const QString& seconds)
{
    // Checked again although the dialog validates, because QML can write the property directly.
    // "abc" and "-5" are refused and leave the old interval; "30" is stored as 30.
    if (validateKeepAlive(seconds))
        return;
    writeConfig([value = seconds.toLongLong()](ClashConfig& c) { c.keepAliveInterval = value; });
}

QString BasicConfigModel::testUrl() const
{
    return container() ? container()->appSettingProvider.value().testUrl : appsettingdefaults::kTestUrl;
}

void BasicConfigModel::setTestUrl(const QString& url)
{
    if (!container())
        return;
    container()->appSettingProvider.updateState([&url](const AppSettingProps& props) {
        AppSettingProps copy = props;
        copy.testUrl = url;
        return copy;
    });
}

QString BasicConfigModel::portText() const
{
    const qint64 mixed = config() ? config()->mixedPort : ClashConfig {}.mixedPort;
    const std::optional<qint64> session = container() ? container()->sessionMixedPortProvider.value() : std::nullopt;
    // With a configured port of 7890 and a session port of 7891 the text is "7890 → 7891"; without
    // a session port it is just "7890".
    return session ? QStringLiteral("%1 → %2").arg(mixed).arg(*session) : QString::number(mixed);
}

QVariantList BasicConfigModel::hosts() const
{
    return config() ? MapInputModel::toEntryList(config()->hosts) : QVariantList();
}

void BasicConfigModel::setHosts(const QVariantList& entries)
{
    // The entries replace the whole map, so a host missing from the list is removed.
    writeConfig([map = MapInputModel::fromEntryList(entries)](ClashConfig& c) { c.hosts = map; });
}

bool BasicConfigModel::ipv6() const
{
    return config() && config()->ipv6;
}

void BasicConfigModel::setIpv6(bool value)
{
    writeConfig([value](ClashConfig& c) { c.ipv6 = value; });
}

bool BasicConfigModel::allowLan() const
{
    return config() && config()->allowLan;
}

void BasicConfigModel::setAllowLan(bool value)
{
    writeConfig([value](ClashConfig& c) { c.allowLan = value; });
}

bool BasicConfigModel::unifiedDelay() const
{
    return config() && config()->unifiedDelay;
}

void BasicConfigModel::setUnifiedDelay(bool value)
{
    writeConfig([value](ClashConfig& c) { c.unifiedDelay = value; });
}

bool BasicConfigModel::appendSystemDns() const
{
    return container() && container()->networkSettingProvider.value().appendSystemDns;
}

void BasicConfigModel::setAppendSystemDns(bool value)
{
    if (!container())
        return;
    container()->networkSettingProvider.updateState([value](const NetworkProps& props) {
        NetworkProps copy = props;
        copy.appendSystemDns = value;
        return copy;
    });
}

bool BasicConfigModel::findProcess() const
{
    // The switch shows a mode as a boolean: any mode other than always reads as off.
    return config() && config()->findProcessMode == FindProcessMode::always;
}

void BasicConfigModel::setFindProcess(bool value)
{
    writeConfig([value](ClashConfig& c) { c.findProcessMode = value ? FindProcessMode::always : FindProcessMode::off; });
}

bool BasicConfigModel::tcpConcurrent() const
{
    return config() && config()->tcpConcurrent;
}

void BasicConfigModel::setTcpConcurrent(bool value)
{
    writeConfig([value](ClashConfig& c) { c.tcpConcurrent = value; });
}

bool BasicConfigModel::geodataLoader() const
{
    // On means memconservative; any other loader reads as off, and switching off writes standard.
    return config() && config()->geodataLoader == GeodataLoader::memconservative;
}

void BasicConfigModel::setGeodataLoader(bool value)
{
    writeConfig([value](ClashConfig& c) {
        c.geodataLoader = value ? GeodataLoader::memconservative : GeodataLoader::standard;
    });
}

bool BasicConfigModel::externalController() const
{
    // Only the open state reads as on, and the setter writes either open or close.
    return config() && config()->externalController == ExternalControllerStatus::open;
}

void BasicConfigModel::setExternalController(bool value)
{
    writeConfig([value](ClashConfig& c) {
        c.externalController = value ? ExternalControllerStatus::open : ExternalControllerStatus::close;
    });
}

// Gives the text of the problem, or nothing when the input is fine. The dialog uses it while
// editing and the setter uses it as its gate.
std::optional<QString> BasicConfigModel::validateKeepAlive(const QString& text)
{
    const QString label = l10n::AppLocalizations::current().interval();
    if (text.isEmpty())
        return validation::emptyTip(label);
    // The flag is needed because toLongLong gives 0 both for "0", which is allowed, and for text
    // it cannot parse, such as "12x" or a number too large for 64 bits.
    bool ok = false;
    const qlonglong seconds = text.toLongLong(&ok);
    // A negative interval is no interval: refused like any other non-number.
    if (!ok || seconds < 0)
        return validation::numberTip(label);
    return std::nullopt;
}

// The empty text is tested first so that it gets its own message and not the one for a malformed
// address.
std::optional<QString> BasicConfigModel::validateTestUrl(const QString& text)
{
    const QString label = l10n::AppLocalizations::current().testUrl();
    if (text.isEmpty())
        return validation::emptyTip(label);
    if (!validation::validateUrl(text))
        return validation::urlTip(label);
    return std::nullopt;
}

void BasicConfigModel::chooseLogLevel()
{
    // A QCoro coroutine starts at the call and runs on after its returned task is dropped, so this
    // returns to QML while the dialog is still open. The other plain dialog methods with a Task
    // counterpart work the same way.
    chooseLogLevelTask();
}

QCoro::Task<> BasicConfigModel::chooseLogLevelTask()
{
    // The page can be destroyed while the dialog is open; the pointer is then null and the answer
    // is dropped.
    QPointer<BasicConfigModel> self(this);
    QVariantList levels;
    // The levels are offered by name, since the setter turns the chosen name back into a level.
    for (const LogLevel level : { LogLevel::debug, LogLevel::info, LogLevel::warning, LogLevel::error, LogLevel::silent })
        levels.append(enumValueName(level));
    QCoro::Task<QVariant> asked = chooseOption(l10n::AppLocalizations::current().logLevel(), levels, logLevel());
    const QVariant chosen = co_await std::move(asked);
    if (self && chosen.isValid())
        self->setLogLevel(chosen.toString());
}

void BasicConfigModel::chooseUa()
{
    chooseUaTask();
}

QCoro::Task<> BasicConfigModel::chooseUaTask()
{
    QPointer<BasicConfigModel> self(this);
    // "Default" is an option of its own (the empty text), so that a dismissed
    // dialog, which gives none, keeps the User-Agent.
    QVariantList options { QString() };
    // Labels and options are matched by position; the loop below appends to both to keep them in
    // step.
    QStringList labels { l10n::AppLocalizations::current().defaultText() };
    for (const QString& ua : userAgents()) {
        options.append(ua);
        labels.append(ua);
    }
    // With no User-Agent set, the current value is the empty text, which equals the first option,
    // the default one.
    QCoro::Task<QVariant> asked = chooseOption(QStringLiteral("UA"), options, globalUa(), labels);
    const QVariant chosen = co_await std::move(asked);
    // Choosing the default gives a valid but empty text, which passes this test and clears the
    // User-Agent.
    if (self && chosen.isValid())
        self->setGlobalUa(chosen.toString());
}

void BasicConfigModel::editKeepAlive()
{
    editKeepAliveTask();
}

QCoro::Task<> BasicConfigModel::editKeepAliveTask()
{
    QPointer<BasicConfigModel> self(this);
    const auto l10n = l10n::AppLocalizations::current();
    QCoro::Task<QVariant> asked = askText(l10n.keepAliveIntervalDesc(), keepAliveInterval(),
        &BasicConfigModel::validateKeepAlive, QString::number(ClashConfig {}.keepAliveInterval), l10n.seconds());
    const QVariant text = co_await std::move(asked);
    // The text goes through the setter's own check, so the stored interval cannot differ from what
    // the validator allows.
    if (self && text.isValid())
        self->setKeepAliveInterval(text.toString());
}

void BasicConfigModel::editTestUrl()
{
    editTestUrlTask();
}

QCoro::Task<> BasicConfigModel::editTestUrlTask()
{
    QPointer<BasicConfigModel> self(this);
    QCoro::Task<QVariant> asked = askText(l10n::AppLocalizations::current().testUrl(), testUrl(),
        &BasicConfigModel::validateTestUrl, appsettingdefaults::kTestUrl);
    const QVariant text = co_await std::move(asked);
    if (self && text.isValid())
        self->setTestUrl(text.toString());
}

void BasicConfigModel::openPorts()
{
    // The ports model takes the controller by reference, so without one no dialog is opened.
    if (controller())
        runDetached(showAppDialog(new PortsDialogModel(*controller())), QStringLiteral("ports dialog"));
}

void BasicConfigModel::editHosts(QQmlComponent* page)
{
    editHostsTask(page);
}

QCoro::Task<> BasicConfigModel::editHostsTask(QQmlComponent* page)
{
    QPointer<BasicConfigModel> self(this);
    // The editor works on this snapshot of the hosts, so changes made elsewhere while it is open
    // are overwritten when it returns entries.
    const QVariantMap properties { { QStringLiteral("title"), QStringLiteral("Hosts") },
        { QStringLiteral("entries"), hosts() } };
    QCoro::Task<QVariant> opened = openEditor(page, properties);
    // A valid but empty list is an answer too: it clears all hosts.
    const QVariant result = co_await std::move(opened);
    // Closed without entries (none): treated as cancelled.
    if (self && result.isValid())
        self->setHosts(result.toList());
}

} // namespace vantorel
