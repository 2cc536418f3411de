#pragma once

// What the dashboard cards show and the settings their controls write: the
// speed samples, the session totals, the outbound mode, the TUN, VPN and
// system-proxy switches, the intranet address, memory and the public IP.

#include "store/state/Subscription.h"

#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace vantorel {

class AppController;
class MemoryMonitor;
class NetworkDetector;
struct MainPageServices;
enum class Mode;

// Not final: QML derives from element types.
class DashboardCardsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(DashboardCardsModel)
    Q_PROPERTY(QString speedText READ speedText NOTIFY trafficChanged)
    Q_PROPERTY(QVariantList speedPoints READ speedPoints NOTIFY trafficChanged)
    Q_PROPERTY(double totalUp READ totalUp NOTIFY totalChanged)
    Q_PROPERTY(double totalDown READ totalDown NOTIFY totalChanged)
    Q_PROPERTY(QString totalUpValue READ totalUpValue NOTIFY totalChanged)
    Q_PROPERTY(QString totalUpUnit READ totalUpUnit NOTIFY totalChanged)
    Q_PROPERTY(QString totalDownValue READ totalDownValue NOTIFY totalChanged)
    Q_PROPERTY(QString totalDownUnit READ totalDownUnit NOTIFY totalChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool tunEnabled READ tunEnabled NOTIFY switchesChanged)
    Q_PROPERTY(bool vpnEnabled READ vpnEnabled NOTIFY switchesChanged)
    Q_PROPERTY(bool systemProxy READ systemProxy NOTIFY switchesChanged)
    // localIpKnown false: still looked up; an empty address: no network.
    Q_PROPERTY(bool localIpKnown READ localIpKnown NOTIFY localIpChanged)
    Q_PROPERTY(QString localIp READ localIp NOTIFY localIpChanged)
    Q_PROPERTY(QString memoryValue READ memoryValue NOTIFY memoryChanged)
    Q_PROPERTY(QString memoryUnit READ memoryUnit NOTIFY memoryChanged)
    Q_PROPERTY(bool ipLoading READ ipLoading NOTIFY ipChanged)
    Q_PROPERTY(bool hasIp READ hasIp NOTIFY ipChanged)
    Q_PROPERTY(QString publicIp READ publicIp NOTIFY ipChanged)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY ipChanged)
    // The flag image of countryCode; empty when there is none, and the code
    // is shown as it is.
    Q_PROPERTY(QString countryFlagSource READ countryFlagSource NOTIFY ipChanged)

public:
    explicit DashboardCardsModel(QObject* parent = nullptr);
    ~DashboardCardsModel() override;

    void attach(const MainPageServices& services);

    QString speedText() const { return m_speedText; }
    QVariantList speedPoints() const { return m_speedPoints; }
    double totalUp() const { return m_totalUp; }
    double totalDown() const { return m_totalDown; }
    QString totalUpValue() const { return m_upValue; }
    QString totalUpUnit() const { return m_upUnit; }
    QString totalDownValue() const { return m_downValue; }
    QString totalDownUnit() const { return m_downUnit; }
    QString mode() const;
    bool tunEnabled() const;
    bool vpnEnabled() const;
    bool systemProxy() const;
    bool localIpKnown() const;
    QString localIp() const;
    QString memoryValue() const { return m_memoryValue; }
    QString memoryUnit() const { return m_memoryUnit; }
    bool ipLoading() const;
    bool hasIp() const;
    QString publicIp() const;
    QString countryCode() const;
    QString countryFlagSource() const;

    Q_INVOKABLE void changeMode(const QString& mode);
    Q_INVOKABLE void setTunEnabled(bool enabled);
    Q_INVOKABLE void setVpnEnabled(bool enabled);
    Q_INVOKABLE void setSystemProxy(bool enabled);
    Q_INVOKABLE void requestForceGc();
    // Each memory card shown calls start once and stop once; the polling
    // runs while any of them is shown.
    Q_INVOKABLE void startMemoryPolling();
    Q_INVOKABLE void stopMemoryPolling();

    void classBegin() override;
    void componentComplete() override { }

Q_SIGNALS:
    void trafficChanged();
    void totalChanged();
    void modeChanged();
    void switchesChanged();
    void localIpChanged();
    void memoryChanged();
    void ipChanged();

private:
    void updateTraffic();
    void updateTotal();
    void updateMemory();

    AppController* m_controller = nullptr;
    MemoryMonitor* m_memory = nullptr;
    NetworkDetector* m_detector = nullptr;
    std::function<void(Mode)> m_changeMode;
    std::function<void()> m_forceGc;
    // Memory cards of this model now shown (the plain grid's, the edit grid's, a drag copy).
    int m_pollers = 0;
    std::vector<Subscription> m_subscriptions;
    QString m_speedText;
    QVariantList m_speedPoints;
    double m_totalUp = 0;
    double m_totalDown = 0;
    QString m_upValue, m_upUnit, m_downValue, m_downUnit;
    QString m_memoryValue = QStringLiteral("0");
    QString m_memoryUnit = QStringLiteral("B");
};

} // namespace vantorel
