/*
 * Connects the DNS rows to the configuration provider, with a table that pairs each field with its
 * change signal. Reads go straight to the provider's current value; writes copy the nested
 * section, change one field and store a new configuration. The provider's listener then compares
 * old and new and signals just the rows that differ, so setters emit nothing themselves. The
 * dialog coroutines end in those same setters, except the reset, which replaces the whole section.
 * The apply callback fetched on subscribing is queued when the model is destroyed.
 */
#include "pages/settings/DnsSettingsModel.h"

#include "common/EnumInfo.h"
#include "components/Dialogs.h"
#include "l10n/AppLocalizations.h"
#include "model/config/ClashConfig.h"
#include "pages/settings/MapInputModel.h"
#include "pages/settings/SettingsPageServices.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace vantorel {

namespace {

using Announce = void (DnsSettingsModel::*)();

// A field of Dns (or of its fallback filter) with the signal of its row.
struct Watched {
    // True when the field is equal in both sections, which means the row needs no signal.
    std::function<bool(const Dns&, const Dns&)> same;
    Announce changed;
};

// The member pointer is captured by value, so the comparison stays valid for as long as the table
// does. For example, dnsField(&Dns::ipv6, &M::ipv6Changed) compares only ipv6 and ignores the
// other fields.
template <class T> Watched dnsField(T Dns::*field, Announce changed)
{
    return { [field](const Dns& a, const Dns& b) { return a.*field == b.*field; }, changed };
}

template <class T> Watched filterField(T FallbackFilter::*field, Announce changed)
{
    return { [field](const Dns& a, const Dns& b) { return a.fallbackFilter.*field == b.fallbackFilter.*field; },
        changed };
}

const QList<Watched>& watchedFields()
{
    using M = DnsSettingsModel;
    // Built once on first use. A Dns or filter field that gets a row must be listed here too, or
    // its signal is sent neither on subscribing nor when the configuration changes. The override
    // switch is absent because it has a provider of its own.
    static const QList<Watched> fields {
        dnsField(&Dns::enable, &M::enableChanged),
        dnsField(&Dns::listen, &M::listenChanged),
        dnsField(&Dns::useHosts, &M::useHostsChanged),
        dnsField(&Dns::useSystemHosts, &M::useSystemHostsChanged),
        dnsField(&Dns::ipv6, &M::ipv6Changed),
        dnsField(&Dns::respectRules, &M::respectRulesChanged),
        dnsField(&Dns::preferH3, &M::preferH3Changed),
        dnsField(&Dns::enhancedMode, &M::enhancedModeChanged),
        dnsField(&Dns::fakeIpRange, &M::fakeIpRangeChanged),
        dnsField(&Dns::fakeIpFilter, &M::fakeIpFilterChanged),
        dnsField(&Dns::defaultNameserver, &M::defaultNameserverChanged),
        dnsField(&Dns::nameserverPolicy, &M::nameserverPolicyChanged),
        dnsField(&Dns::nameserver, &M::nameserverChanged),
        dnsField(&Dns::fallback, &M::fallbackChanged),
        dnsField(&Dns::proxyServerNameserver, &M::proxyServerNameserverChanged),
        filterField(&FallbackFilter::geoip, &M::geoipChanged),
        filterField(&FallbackFilter::geoipCode, &M::geoipCodeChanged),
        filterField(&FallbackFilter::geosite, &M::geositeChanged),
        filterField(&FallbackFilter::ipcidr, &M::ipcidrChanged),
        filterField(&FallbackFilter::domain, &M::domainChanged),
    };
    return fields;
}

const Dns& defaultDns()
{
    // Static because readDns returns a reference, which must outlive the call when there is no
    // container.
    static const Dns dns;
    return dns;
}

} // namespace

DnsSettingsModel::DnsSettingsModel(QObject* parent)
    : SettingsPageModel(parent)
{
}

DnsSettingsModel::~DnsSettingsModel()
{
    // What was edited reaches a running core; the apply itself skips an unchanged setup.
    if (m_scheduleApply)
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(m_scheduleApply));
}

void DnsSettingsModel::subscribe(ProviderContainer& c)
{
    // Without services the callback stays empty and the destructor queues nothing.
    if (const SettingsPageServices* services = settingsPageServices(this))
        m_scheduleApply = services->scheduleApplyProfile;
    keep(c.patchClashConfigProvider.listen(
        [this](const ClashConfig& a, const ClashConfig& b) { announceChanges(a.dns, b.dns); }));
    keep(announce(c.overrideDnsProvider, this, &DnsSettingsModel::overrideDnsChanged));
    Q_EMIT overrideDnsChanged();
    // Every row is announced once, because what was read before this point came from the defaults
    // and not from the container.
    for (const Watched& field : watchedFields())
        (this->*field.changed)();
}

void DnsSettingsModel::announceChanges(const Dns& a, const Dns& b)
{
    for (const Watched& field : watchedFields()) {
        if (!field.same(a, b))
            (this->*field.changed)();
    }
}

const Dns& DnsSettingsModel::readDns() const
{
    return container() ? container()->patchClashConfigProvider.value().dns : defaultDns();
}

template <class T> void DnsSettingsModel::writeDns(T Dns::*field, T value)
{
    if (!container())
        return;
    // The current configuration is const, so the change is made on a copy of its DNS section and
    // put back with withDns. With ipv6 set to true, only ipv6 differs afterwards, and the listener
    // emits ipv6Changed alone.
    container()->patchClashConfigProvider.updateStateUnlessNull(
        [field, &value](const ClashConfig& config) -> std::optional<ClashConfig> {
            Dns dns = config.dns;
            dns.*field = value;
            return config.withDns(std::move(dns));
        });
}

template <class T> void DnsSettingsModel::writeFilter(T FallbackFilter::*field, T value)
{
    if (!container())
        return;
    container()->patchClashConfigProvider.updateStateUnlessNull(
        [field, &value](const ClashConfig& config) -> std::optional<ClashConfig> {
            // One level deeper than writeDns: the filter copy goes into a new Dns, and that into a
            // new ClashConfig, so the other DNS fields are carried over.
            FallbackFilter filter = config.dns.fallbackFilter;
            filter.*field = value;
            return config.withDns(config.dns.withFallbackFilter(std::move(filter)));
        });
}

// The setters in the header use these.
template void DnsSettingsModel::writeDns(bool Dns::*, bool);
// The template bodies are visible only in this source file, so code elsewhere that includes the
// header links against these instantiations. An inline setter for a field of another type needs a
// line of its own here. DnsMode and the policy type need none, as their setters are defined below.
template void DnsSettingsModel::writeDns(QString Dns::*, QString);
template void DnsSettingsModel::writeDns(QList<QString> Dns::*, QList<QString>);
template void DnsSettingsModel::writeFilter(bool FallbackFilter::*, bool);
template void DnsSettingsModel::writeFilter(QString FallbackFilter::*, QString);
template void DnsSettingsModel::writeFilter(QList<QString> FallbackFilter::*, QList<QString>);

bool DnsSettingsModel::overrideDns() const
{
    return container() && container()->overrideDnsProvider.value();
}

void DnsSettingsModel::setOverrideDns(bool value)
{
    if (container())
        container()->overrideDnsProvider.set(value);
}

QString DnsSettingsModel::enhancedMode() const
{
    return enumValueName(readDns().enhancedMode);
}

void DnsSettingsModel::setEnhancedMode(const QString& name)
{
    // The template type is deduced from both arguments, so the optional is dereferenced to pass a
    // plain DnsMode.
    if (const auto mode = enumFromName<DnsMode>(name))
        writeDns(&Dns::enhancedMode, *mode);
}

QVariantList DnsSettingsModel::nameserverPolicy() const
{
    return MapInputModel::toEntryList(readDns().nameserverPolicy);
}

void DnsSettingsModel::setNameserverPolicy(const QVariantList& entries)
{
    writeDns(&Dns::nameserverPolicy, MapInputModel::fromEntryList(entries));
}

std::optional<QString> DnsSettingsModel::validateNotEmpty(const QString& text, const QString& label)
{
    // An empty optional means the text is accepted; otherwise the returned string is the message,
    // built with the row's label.
    return text.isEmpty() ? std::optional<QString>(validation::emptyTip(label)) : std::nullopt;
}

void DnsSettingsModel::editText(const QString& field, const QString& title)
{
    // The returned task is dropped on purpose-free terms: QCoro starts a task when it is called,
    // and the coroutine carries on by itself once the dialog closes.
    editTextTask(field, title);
}

QCoro::Task<> DnsSettingsModel::editTextTask(QString field, QString title)
{
    // The model can be destroyed while the dialog is open, so it is reached through this guarded
    // pointer after the wait. The parameters are taken by value because the caller's strings may
    // be gone by then.
    QPointer<DnsSettingsModel> self(this);
    // The field is a Qt property name, so reading and writing go through the declared accessors:
    // "listen" reads listen() here and ends in setListen() below.
    const QString current = property(field.toUtf8().constData()).toString();
    const auto rule = [title](const QString& text) { return validateNotEmpty(text, title); };
    QCoro::Task<QVariant> asked = askText(title, current, rule);
    const QVariant text = co_await std::move(asked);
    if (self && text.isValid() && !text.toString().isEmpty())
        self->setProperty(field.toUtf8().constData(), text.toString());
}

void DnsSettingsModel::chooseDnsMode()
{
    chooseDnsModeTask();
}

QCoro::Task<> DnsSettingsModel::chooseDnsModeTask()
{
    QPointer<DnsSettingsModel> self(this);
    QVariantList modes;
    // The options are the same names that enhancedMode() returns and setEnhancedMode() parses, so
    // the current mode can be matched and the choice converted back.
    for (const DnsMode mode : { DnsMode::normal, DnsMode::fakeIp, DnsMode::redirHost, DnsMode::hosts })
        modes.append(enumValueName(mode));
    QCoro::Task<QVariant> asked = chooseOption(l10n::AppLocalizations::current().dnsMode(), modes, enhancedMode());
    const QVariant chosen = co_await std::move(asked);
    if (self && chosen.isValid())
        self->setEnhancedMode(chosen.toString());
}

void DnsSettingsModel::editList(const QString& field, const QString& title, QQmlComponent* page)
{
    editListTask(field, title, page);
}

QCoro::Task<> DnsSettingsModel::editListTask(QString field, QString title, QQmlComponent* page)
{
    QPointer<DnsSettingsModel> self(this);
    const QByteArray name = field.toUtf8();
    const QVariant current = property(name.constData());
    // A name that is not a property gives an invalid variant, and no editor is opened for it.
    if (!current.isValid())
        co_return;
    const QVariantMap properties { { QStringLiteral("title"), title }, { QStringLiteral("items"), current } };
    QCoro::Task<QVariant> opened = openEditor(page, properties);
    const QVariant result = co_await std::move(opened);
    // Closed without a list (none): treated as cancelled.
    if (self && result.isValid())
        self->setProperty(name.constData(), result.toStringList());
}

void DnsSettingsModel::editNameserverPolicy(QQmlComponent* page)
{
    editNameserverPolicyTask(page);
}

QCoro::Task<> DnsSettingsModel::editNameserverPolicyTask(QQmlComponent* page)
{
    QPointer<DnsSettingsModel> self(this);
    const QVariantMap properties { { QStringLiteral("title"), l10n::AppLocalizations::current().nameserverPolicy() },
        { QStringLiteral("entries"), nameserverPolicy() } };
    QCoro::Task<QVariant> opened = openEditor(page, properties);
    const QVariant result = co_await std::move(opened);
    // The entries go back through the setter, which converts them to the stored form that
    // nameserverPolicy() turned into lists for the editor.
    if (self && result.isValid())
        self->setNameserverPolicy(result.toList());
}

void DnsSettingsModel::resetDns()
{
    resetDnsSettings();
}

QCoro::Task<> DnsSettingsModel::resetDnsSettings()
{
    QPointer<DnsSettingsModel> self(this);
    const auto l10n = l10n::AppLocalizations::current();
    QCoro::Task<std::optional<bool>> asked = showMessageDialog(l10n.resetTip(), l10n.reset());
    const std::optional<bool> confirmed = co_await std::move(asked);
    // The pointer is tested first because the container check dereferences it. The container is
    // checked again after the wait, as it may have changed while the question was open.
    if (!self || confirmed != std::optional<bool>(true) || !self->container())
        co_return;
    self->container()->patchClashConfigProvider.updateStateUnlessNull(
        [](const ClashConfig& config) -> std::optional<ClashConfig> { return config.withDns(Dns {}); });
}

} // namespace vantorel
