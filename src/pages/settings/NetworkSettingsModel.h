#pragma once

// The network rows: system proxy and its bypass list, TUN with its stack, the
// automatic system DNS, and the two VPN rows of the dashboard's VPN sheet.
// Each reads one field and writes it back as a copy with only that field changed.

#include "pages/settings/SettingsPageServices.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQmlEngine;

namespace vantorel {

class AppController;

// Not final: QML derives from element types.
class NetworkSettingsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(NetworkSettingsModel)
    // One change signal per field, so that only the row of a changed field redraws.
    Q_PROPERTY(bool systemProxy READ systemProxy WRITE setSystemProxy NOTIFY systemProxyChanged)
    Q_PROPERTY(QStringList bypassDomain READ bypassDomain WRITE setBypassDomain NOTIFY bypassDomainChanged)
    Q_PROPERTY(bool autoSetSystemDns READ autoSetSystemDns WRITE setAutoSetSystemDns NOTIFY autoSetSystemDnsChanged)
    Q_PROPERTY(bool tun READ tun WRITE setTun NOTIFY tunChanged)
    Q_PROPERTY(QString stack READ stack WRITE setStack NOTIFY stackChanged)
    Q_PROPERTY(QStringList stacks READ stacks CONSTANT)
    Q_PROPERTY(bool vpn READ vpn WRITE setVpn NOTIFY vpnChanged)
    Q_PROPERTY(bool vpnSystemProxy READ vpnSystemProxy WRITE setVpnSystemProxy NOTIFY vpnSystemProxyChanged)

public:
    explicit NetworkSettingsModel(QObject* parent = nullptr);
    ~NetworkSettingsModel() override;

    void attach(AppController& controller);

    bool systemProxy() const;
    void setSystemProxy(bool value);
    QStringList bypassDomain() const;
    // Written also when unchanged (an equal value announces nothing).
    void setBypassDomain(const QStringList& value);
    bool autoSetSystemDns() const;
    void setAutoSetSystemDns(bool value);
    bool tun() const;
    void setTun(bool value);
    QString stack() const;
    // Unknown names (a dismissed dialog gives none) write nothing.
    void setStack(const QString& value);
    QStringList stacks() const;
    bool vpn() const;
    void setVpn(bool value);
    bool vpnSystemProxy() const;
    void setVpnSystemProxy(bool value);

    // The options dialog over the three stacks; a dismissed dialog writes nothing.
    Q_INVOKABLE void chooseStack();
    // Opens the list editor page made from the component (with `title` and
    // `items`) over the bypass entries; the list it closes with is written.
    Q_INVOKABLE void editBypassDomain(QQmlComponent* page);
    QCoro::Task<> chooseStackTask();
    QCoro::Task<> editBypassDomainTask(QQmlComponent* page);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void systemProxyChanged();
    void bypassDomainChanged();
    void autoSetSystemDnsChanged();
    void tunChanged();
    void stackChanged();
    void vpnChanged();
    void vpnSystemProxyChanged();

private:
    AppController* m_controller = nullptr;
    std::vector<Subscription> m_subscriptions;
};

} // namespace vantorel
