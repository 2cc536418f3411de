#pragma once

// The network rows: system proxy and its bypass list, TUN with its stack, the
// automatic system DNS, and the two VPN rows of the dashboard's VPN sheet.
// Each reads one field and writes it back as a copy with only that field changed.

#include "store/state/Subscription.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQmlEngine;

namespace vantorel {

class AppController;

// The controller the settings rows of an engine's pages use.
void installSettingsPageController(QQmlEngine& engine, AppController* controller);

// Not final: QML derives from element types.
class NetworkSettingsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(NetworkSettingsModel)
    Q_PROPERTY(bool systemProxy READ systemProxy WRITE setSystemProxy NOTIFY networkChanged)
    Q_PROPERTY(QStringList bypassDomain READ bypassDomain WRITE setBypassDomain NOTIFY networkChanged)
    Q_PROPERTY(bool autoSetSystemDns READ autoSetSystemDns WRITE setAutoSetSystemDns NOTIFY networkChanged)
    Q_PROPERTY(bool tun READ tun WRITE setTun NOTIFY tunChanged)
    Q_PROPERTY(QString stack READ stack WRITE setStack NOTIFY tunChanged)
    Q_PROPERTY(QStringList stacks READ stacks CONSTANT)
    Q_PROPERTY(bool vpn READ vpn WRITE setVpn NOTIFY vpnChanged)
    Q_PROPERTY(bool vpnSystemProxy READ vpnSystemProxy WRITE setVpnSystemProxy NOTIFY vpnChanged)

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

    Q_INVOKABLE QString text(const QString& key) const;

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void networkChanged();
    void tunChanged();
    void vpnChanged();

private:
    AppController* m_controller = nullptr;
    std::vector<Subscription> m_subscriptions;
};

} // namespace vantorel
