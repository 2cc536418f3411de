/*
 * Turns application state into values that cards can bind to, and passes their changes back.
 * Attaching stores the service pointers and subscribes to the providers; traffic and memory are
 * then formatted and cached on each change, while modes, switches and addresses are read live by
 * their getters and only announced. Setters write to the providers and emit nothing themselves, so
 * a control follows the stored state. Until a controller is attached, the getters answer with
 * defaults and the setters do nothing.
 */
#include "pages/main/DashboardCardsModel.h"

#include "common/EnumInfo.h"
#include "common/Formatting.h"
#include "components/CountryFlags.h"
#include "pages/main/MainPageServices.h"
#include "pages/main/MemoryMonitor.h"
#include "pages/main/NetworkDetector.h"
#include "store/NetworkWriters.h"
#include "store/AppController.h"
#include "store/state/Announce.h"
#include "store/view/ViewSelectors.h"

namespace vantorel {

DashboardCardsModel::DashboardCardsModel(QObject* parent)
    : QObject(parent)
{
    // With no controller yet, these fill the texts and the chart from zero traffic, so bindings
    // never see empty strings.
    updateTraffic();
    updateTotal();
}

DashboardCardsModel::~DashboardCardsModel()
{
    // Cards still counted as shown can no longer call stop, so their share of the polling is ended
    // here. The monitor must still exist at this point.
    if (m_memory && m_pollers > 0)
        m_memory->stopPolling();
}

// Filled before the page's bindings first read it (see DashboardViewModel).
void DashboardCardsModel::classBegin()
{
    if (const MainPageServices* services = mainPageServices(this); services && services->controller)
        attach(*services);
}

// Call this once: subscriptions are appended to the list and earlier ones are not dropped. The
// pointers are set first because the update methods and getters read through them.
void DashboardCardsModel::attach(const MainPageServices& services)
{
    m_controller = services.controller;
    m_memory = services.memory;
    m_detector = services.networkDetector;
    m_changeMode = services.changeMode;
    m_forceGc = services.forceGc;
    ProviderContainer& c = m_controller->container();
    m_subscriptions.push_back(c.trafficsProvider.listen([this](const auto&, const auto&) { updateTraffic(); }));
    m_subscriptions.push_back(c.totalTrafficProvider.listen([this](const auto&, const auto&) { updateTotal(); }));
    // Mode and TUN switch live in the same config but are watched as separate fields, each with
    // its own signal.
    m_subscriptions.push_back(announceFields(c.patchClashConfigProvider, this,
        onField(&ClashConfig::mode, &DashboardCardsModel::modeChanged),
        onField([](const ClashConfig& config) { return config.tun.enable; }, &DashboardCardsModel::switchesChanged)));
    m_subscriptions.push_back(announce(c.vpnSettingProvider, this, &DashboardCardsModel::switchesChanged));
    m_subscriptions.push_back(announce(c.networkSettingProvider, this, &DashboardCardsModel::switchesChanged));
    m_subscriptions.push_back(announce(c.localIpProvider, this, &DashboardCardsModel::localIpChanged));
    // The memory monitor and the detector are optional; without them memory shows as zero and the
    // public IP as loading.
    if (m_memory)
        m_subscriptions.push_back(m_memory->memory.listen([this](const auto&, const auto&) { updateMemory(); }));
    if (m_detector)
        m_subscriptions.push_back(announce(m_detector->state, this, &DashboardCardsModel::ipChanged));
    // Subscriptions cover later changes; this brings in the values that were there before, and the
    // signals make bindings drop the defaults they may have read.
    updateTraffic();
    updateTotal();
    updateMemory();
    Q_EMIT modeChanged();
    Q_EMIT switchesChanged();
    Q_EMIT localIpChanged();
    Q_EMIT ipChanged();
}

void DashboardCardsModel::updateTraffic()
{
    QList<Traffic> samples;
    if (m_controller)
        samples = m_controller->container().trafficsProvider.value().items();
    // The speed text uses only the newest sample, and zero traffic when there is none.
    const Traffic last = samples.isEmpty() ? Traffic {} : samples.last();
    const TrafficShow up = toTrafficShow(last.up.toDouble());
    const TrafficShow down = toTrafficShow(last.down.toDouble());
    m_speedText = u"↑ " + up.show() + u"/s   ↓ " + down.show() + u"/s";
    // Two zero points lead the curve, so the chart has a line to draw even without samples.
    // Samples follow from x = 2: sums of 5 and 7 give (0, 0), (1, 0), (2, 5), (3, 7).
    m_speedPoints = { QPointF(0, 0), QPointF(1, 0) };
    for (qsizetype i = 0; i < samples.size(); ++i)
        m_speedPoints.append(QPointF(double(i + 2), samples[i].up.toDouble() + samples[i].down.toDouble()));
    Q_EMIT trafficChanged();
}

// Keeps both the raw numbers and their formatted value and unit, all set before the one signal
// that announces them.
void DashboardCardsModel::updateTotal()
{
    const Traffic total = m_controller ? m_controller->container().totalTrafficProvider.value() : Traffic {};
    m_totalUp = total.up.toDouble();
    m_totalDown = total.down.toDouble();
    const TrafficShow up = toTrafficShow(m_totalUp);
    const TrafficShow down = toTrafficShow(m_totalDown);
    m_upValue = up.value;
    m_upUnit = up.unit;
    m_downValue = down.value;
    m_downUnit = down.unit;
    Q_EMIT totalChanged();
}

void DashboardCardsModel::updateMemory()
{
    const TrafficShow show = toTrafficShow(m_memory ? double(m_memory->memory.value()) : 0.0);
    m_memoryValue = show.value;
    m_memoryUnit = show.unit;
    Q_EMIT memoryChanged();
}

QString DashboardCardsModel::mode() const
{
    return m_controller ? enumValueName(m_controller->container().patchClashConfigProvider.value().mode)
                        : QStringLiteral("rule");
}

bool DashboardCardsModel::tunEnabled() const
{
    return m_controller && readTunEnable(m_controller->container().patchClashConfigProvider.value());
}

bool DashboardCardsModel::vpnEnabled() const
{
    return m_controller && m_controller->container().vpnSettingProvider.value().enable;
}

bool DashboardCardsModel::systemProxy() const
{
    return m_controller && m_controller->container().networkSettingProvider.value().systemProxy;
}

// Tells "not looked up yet" from "no address", which localIp() returns alike as an empty string.
bool DashboardCardsModel::localIpKnown() const
{
    return m_controller && m_controller->container().localIpProvider.value().has_value();
}

QString DashboardCardsModel::localIp() const
{
    return m_controller ? m_controller->container().localIpProvider.value().value_or(QString()) : QString();
}

// Having no detector counts as loading, so no failed lookup is reported.
bool DashboardCardsModel::ipLoading() const
{
    return !m_detector || m_detector->state.value().isLoading;
}

bool DashboardCardsModel::hasIp() const
{
    // publicIp() and countryCode() rely on this check before they dereference the detector and its
    // optional result.
    return m_detector && m_detector->state.value().ipInfo.has_value();
}

QString DashboardCardsModel::publicIp() const
{
    return hasIp() ? m_detector->state.value().ipInfo->ip : QString();
}

QString DashboardCardsModel::countryCode() const
{
    return hasIp() ? m_detector->state.value().ipInfo->countryCode : QString();
}

QString DashboardCardsModel::countryFlagSource() const
{
    return flagAssetFor(countryCode());
}

// Names that are no Mode are ignored. The callback from the services takes precedence; the
// controller is asked directly only when none was given.
void DashboardCardsModel::changeMode(const QString& mode)
{
    const auto value = enumFromName<Mode>(mode);
    if (!value || !m_controller)
        return;
    if (m_changeMode)
        m_changeMode(*value);
    else
        m_controller->changeMode(*value);
}

void DashboardCardsModel::setTunEnabled(bool enabled)
{
    if (m_controller)
        m_controller->container().patchClashConfigProvider.updateStateUnlessNull(copyConfigWithTunEnable(enabled));
}

void DashboardCardsModel::setVpnEnabled(bool enabled)
{
    if (m_controller)
        m_controller->container().vpnSettingProvider.updateState(copyVpnPropsWithEnable(enabled));
}

void DashboardCardsModel::setSystemProxy(bool enabled)
{
    if (m_controller)
        m_controller->container().networkSettingProvider.updateState(copyNetworkPropsWithSystemProxy(enabled));
}

void DashboardCardsModel::requestForceGc()
{
    if (m_forceGc)
        m_forceGc();
}

// Only the step from 0 to 1 starts the monitor. With two cards shown the count is 2; the first
// stop leaves 1 and polling goes on, the second reaches 0 and ends it.
void DashboardCardsModel::startMemoryPolling()
{
    if (m_memory && ++m_pollers == 1)
        m_memory->startPolling();
}

void DashboardCardsModel::stopMemoryPolling()
{
    // The check for a positive count keeps a surplus stop from making it negative, which would
    // keep the next start from reaching 1.
    if (m_memory && m_pollers > 0 && --m_pollers == 0)
        m_memory->stopPolling();
}

} // namespace vantorel
