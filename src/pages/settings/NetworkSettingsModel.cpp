/*
 * Connects settings rows in QML to three state providers: network settings, the patched core
 * configuration and VPN settings. Attaching subscribes to the fields shown, and getters then read
 * the provider on each call instead of keeping a copy. Setters send an updater to the provider,
 * and the change comes back through the subscription as the signal of that field. The stack dialog
 * and the bypass editor are coroutines that end in the same setters. Until a controller is
 * attached, getters give fallback values and setters do nothing.
 */
#include "pages/settings/NetworkSettingsModel.h"

#include "common/EnumInfo.h"
#include "components/Dialogs.h"
#include "components/OptionsDialogModel.h"
#include "components/Sheets.h"
#include "l10n/AppLocalizations.h"
#include "store/AppController.h"
#include "store/NetworkWriters.h"
#include "store/state/Announce.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

namespace vantorel {

NetworkSettingsModel::NetworkSettingsModel(QObject* parent)
    : QObject(parent)
{
}

NetworkSettingsModel::~NetworkSettingsModel() = default;

// QML calls this once the object's initial properties are set. With no controller to be found for
// the engine, the model stays on its fallback values.
void NetworkSettingsModel::componentComplete()
{
    if (AppController* controller = settingsPageController(qmlEngine(this)))
        attach(*controller);
}

void NetworkSettingsModel::attach(AppController& controller)
{
    m_controller = &controller;
    ProviderContainer& c = controller.container();
    m_subscriptions.push_back(announceFields(c.networkSettingProvider, this,
        onField(&NetworkProps::systemProxy, &NetworkSettingsModel::systemProxyChanged),
        onField(&NetworkProps::bypassDomain, &NetworkSettingsModel::bypassDomainChanged),
        onField(&NetworkProps::autoSetSystemDns, &NetworkSettingsModel::autoSetSystemDnsChanged)));
    // Both selectors read a nested value of the configuration, so a change elsewhere in it raises
    // neither signal.
    m_subscriptions.push_back(announceFields(c.patchClashConfigProvider, this,
        onField(readTunEnable, &NetworkSettingsModel::tunChanged),
        onField([](const ClashConfig& config) { return config.tun.stack; }, &NetworkSettingsModel::stackChanged)));
    // The VPN settings have a systemProxy field of their own. It is separate from the one in the
    // network settings, hence the second signal.
    m_subscriptions.push_back(announceFields(c.vpnSettingProvider, this,
        onField(&VpnProps::enable, &NetworkSettingsModel::vpnChanged),
        onField(&VpnProps::systemProxy, &NetworkSettingsModel::vpnSystemProxyChanged)));
    // Bindings may have been evaluated before the controller was there and hold fallback values.
    // Subscriptions report later changes, so each property is announced once here to have it read
    // again.
    Q_EMIT systemProxyChanged();
    Q_EMIT bypassDomainChanged();
    Q_EMIT autoSetSystemDnsChanged();
    Q_EMIT tunChanged();
    Q_EMIT stackChanged();
    Q_EMIT vpnChanged();
    Q_EMIT vpnSystemProxyChanged();
}

bool NetworkSettingsModel::systemProxy() const
{
    return m_controller && m_controller->container().networkSettingProvider.value().systemProxy;
}

void NetworkSettingsModel::setSystemProxy(bool value)
{
    if (m_controller)
        m_controller->container().networkSettingProvider.updateState(copyNetworkPropsWithSystemProxy(value));
}

QStringList NetworkSettingsModel::bypassDomain() const
{
    return m_controller ? QStringList(m_controller->container().networkSettingProvider.value().bypassDomain)
                        : QStringList();
}

void NetworkSettingsModel::setBypassDomain(const QStringList& value)
{
    if (!m_controller)
        return;
    // The updater starts from the props it is handed, which keeps the other fields at their
    // current values. The list is captured by value and replaces the stored one whole; nothing is
    // merged.
    m_controller->container().networkSettingProvider.updateState([value](const NetworkProps& props) {
        NetworkProps copy = props;
        copy.bypassDomain = QList<QString>(value.begin(), value.end());
        return copy;
    });
}

bool NetworkSettingsModel::autoSetSystemDns() const
{
    return m_controller && m_controller->container().networkSettingProvider.value().autoSetSystemDns;
}

void NetworkSettingsModel::setAutoSetSystemDns(bool value)
{
    if (!m_controller)
        return;
    m_controller->container().networkSettingProvider.updateState([value](const NetworkProps& props) {
        NetworkProps copy = props;
        copy.autoSetSystemDns = value;
        return copy;
    });
}

bool NetworkSettingsModel::tun() const
{
    return m_controller && readTunEnable(m_controller->container().patchClashConfigProvider.value());
}

void NetworkSettingsModel::setTun(bool value)
{
    if (m_controller)
        m_controller->container().patchClashConfigProvider.updateStateUnlessNull(copyConfigWithTunEnable(value));
}

// Gives the enum value's name, the same form that setStack parses and stacks lists. Without a
// controller it gives "mixed", so the row still has a listed option to show.
QString NetworkSettingsModel::stack() const
{
    return m_controller ? enumValueName(m_controller->container().patchClashConfigProvider.value().tun.stack)
                        : QStringLiteral("mixed");
}

void NetworkSettingsModel::setStack(const QString& value)
{
    // The name is parsed before anything is written: "gvisor" is among the offered names, while an
    // empty string matches no option and leaves the stored stack as it was.
    const auto stack = enumFromName<TunStack>(value);
    if (m_controller && stack)
        m_controller->container().patchClashConfigProvider.updateState(copyConfigWithTunStack(*stack));
}

// The returned task is dropped on purpose of a plain QML call: a QCoro task starts at once and
// runs on without its handle.
void NetworkSettingsModel::chooseStack()
{
    chooseStackTask();
}

QCoro::Task<> NetworkSettingsModel::chooseStackTask()
{
    QPointer<NetworkSettingsModel> self(this);
    auto* dialog = new OptionsDialogModel;
    dialog->setTitle(l10n::AppLocalizations::current().stackMode());
    QVariantList options;
    for (const QString& name : stacks())
        options.append(name);
    dialog->setOptions(options);
    // The current name is preselected, which works because it is spelled like the options.
    dialog->setValue(stack());
    QCoro::Task<QVariant> shown = showAppDialog(dialog);
    const QVariant chosen = co_await std::move(shown);
    // The settings page may be gone by the time the dialog closes, so the guarded pointer is
    // checked before the setter is used.
    if (self && chosen.isValid())
        self->setStack(chosen.toString());
}

void NetworkSettingsModel::editBypassDomain(QQmlComponent* page)
{
    editBypassDomainTask(page);
}

QCoro::Task<> NetworkSettingsModel::editBypassDomainTask(QQmlComponent* page)
{
    if (!page)
        co_return;
    QPointer<NetworkSettingsModel> self(this);
    // The current entries go in as initial properties, so they are set before the page completes.
    // An editor that takes its seed only once would miss a later assignment.
    const QVariantMap properties { { QStringLiteral("title"), l10n::AppLocalizations::current().bypassDomain() },
        { QStringLiteral("items"), bypassDomain() } };
    // The component's own creation context keeps the names visible where it was declared; this
    // model's context stands in when there is none.
    QQmlContext* context = page->creationContext() ? page->creationContext() : qmlContext(this);
    auto* content = qobject_cast<QQuickItem*>(page->createWithInitialProperties(properties, context));
    // The cast is null both when creation failed and when the root object is not a visual item,
    // and either way no page is shown.
    if (!content) {
        qWarning("Bypass editor failed: %s", qPrintable(page->errorString()));
        co_return;
    }
    QCoro::Task<QVariant> shown = showAsPage(content);
    const QVariant result = co_await std::move(shown);
    // Closed without a list (none): treated as cancelled.
    if (self && result.isValid())
        self->setBypassDomain(result.toStringList());
}

// These strings are shown as options and also parsed by setStack, so a name here that the enum
// does not know could be chosen but would write nothing.
QStringList NetworkSettingsModel::stacks() const
{
    return { QStringLiteral("gvisor"), QStringLiteral("system"), QStringLiteral("mixed") };
}

bool NetworkSettingsModel::vpn() const
{
    return m_controller && m_controller->container().vpnSettingProvider.value().enable;
}

void NetworkSettingsModel::setVpn(bool value)
{
    if (m_controller)
        m_controller->container().vpnSettingProvider.updateState(copyVpnPropsWithEnable(value));
}

bool NetworkSettingsModel::vpnSystemProxy() const
{
    return m_controller && m_controller->container().vpnSettingProvider.value().systemProxy;
}

void NetworkSettingsModel::setVpnSystemProxy(bool value)
{
    if (!m_controller)
        return;
    m_controller->container().vpnSettingProvider.updateState([value](const VpnProps& props) {
        VpnProps copy = props;
        copy.systemProxy = value;
        return copy;
    });
}

} // namespace vantorel
