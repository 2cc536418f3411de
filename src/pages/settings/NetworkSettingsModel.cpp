#include "pages/settings/NetworkSettingsModel.h"

#include "common/EnumInfo.h"
#include "l10n/Localizer.h"
#include "pages/settings/NetworkWriters.h"
#include "store/AppController.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>

namespace vantorel {

namespace {

QHash<const QQmlEngine*, AppController*>& controllers()
{
    static QHash<const QQmlEngine*, AppController*> map;
    return map;
}

} // namespace

void installSettingsPageController(QQmlEngine& engine, AppController* controller)
{
    const bool fresh = !controllers().contains(&engine);
    controllers().insert(&engine, controller);
    if (fresh)
        QObject::connect(&engine, &QObject::destroyed, [key = &engine]() { controllers().remove(key); });
}

NetworkSettingsModel::NetworkSettingsModel(QObject* parent)
    : QObject(parent)
{
}

NetworkSettingsModel::~NetworkSettingsModel() = default;

void NetworkSettingsModel::componentComplete()
{
    if (const QQmlEngine* engine = qmlEngine(this)) {
        if (AppController* controller = controllers().value(engine))
            attach(*controller);
    }
}

void NetworkSettingsModel::attach(AppController& controller)
{
    m_controller = &controller;
    ProviderContainer& c = controller.container();
    m_subscriptions.push_back(c.networkSettingProvider.listen([this](const auto&, const auto&) { Q_EMIT networkChanged(); }));
    m_subscriptions.push_back(c.patchClashConfigProvider.listen([this](const ClashConfig& a, const ClashConfig& b) {
        if (a.tun != b.tun)
            Q_EMIT tunChanged();
    }));
    m_subscriptions.push_back(c.vpnSettingProvider.listen([this](const auto&, const auto&) { Q_EMIT vpnChanged(); }));
    Q_EMIT networkChanged();
    Q_EMIT tunChanged();
    Q_EMIT vpnChanged();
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

QString NetworkSettingsModel::stack() const
{
    return m_controller ? enumValueName(m_controller->container().patchClashConfigProvider.value().tun.stack)
                        : QStringLiteral("mixed");
}

void NetworkSettingsModel::setStack(const QString& value)
{
    const auto stack = enumFromName<TunStack>(value);
    if (m_controller && stack)
        m_controller->container().patchClashConfigProvider.updateState(copyConfigWithTunStack(*stack));
}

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

QString NetworkSettingsModel::text(const QString& key) const
{
    static l10n::Localizer localizer;
    return localizer.text(key);
}

} // namespace vantorel
