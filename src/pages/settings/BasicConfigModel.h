#pragma once

// The basic configuration rows: the general options of the core
// configuration patch, the delay-test URL and the appended system DNS. Each
// reads one field and writes a copy with only that field changed.

#include "model/config/ClashConfig.h"
#include "pages/settings/SettingsPageModel.h"

#include <QStringList>
#include <QVariantList>

namespace vantorel {

// Not final: QML derives from element types.
class BasicConfigModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(BasicConfigModel)
    Q_PROPERTY(QString logLevel READ logLevel WRITE setLogLevel NOTIFY logLevelChanged)
    // Empty for none (the core's default).
    Q_PROPERTY(QString globalUa READ globalUa WRITE setGlobalUa NOTIFY globalUaChanged)
    // The interval in whole seconds, as digits; a text that fails the check writes nothing.
    Q_PROPERTY(QString keepAliveInterval READ keepAliveInterval WRITE setKeepAliveInterval NOTIFY keepAliveIntervalChanged)
    Q_PROPERTY(QString testUrl READ testUrl WRITE setTestUrl NOTIFY testUrlChanged)
    // The mixed port, with " → " and the session's port while one is set.
    Q_PROPERTY(QString portText READ portText NOTIFY portTextChanged)
    // The hosts as [key, value] lists, in their order.
    Q_PROPERTY(QVariantList hosts READ hosts WRITE setHosts NOTIFY hostsChanged)
    Q_PROPERTY(bool ipv6 READ ipv6 WRITE setIpv6 NOTIFY ipv6Changed)
    Q_PROPERTY(bool allowLan READ allowLan WRITE setAllowLan NOTIFY allowLanChanged)
    Q_PROPERTY(bool unifiedDelay READ unifiedDelay WRITE setUnifiedDelay NOTIFY unifiedDelayChanged)
    Q_PROPERTY(bool appendSystemDns READ appendSystemDns WRITE setAppendSystemDns NOTIFY appendSystemDnsChanged)
    Q_PROPERTY(bool findProcess READ findProcess WRITE setFindProcess NOTIFY findProcessChanged)
    Q_PROPERTY(bool tcpConcurrent READ tcpConcurrent WRITE setTcpConcurrent NOTIFY tcpConcurrentChanged)
    Q_PROPERTY(bool geodataLoader READ geodataLoader WRITE setGeodataLoader NOTIFY geodataLoaderChanged)
    Q_PROPERTY(bool externalController READ externalController WRITE setExternalController NOTIFY
            externalControllerChanged)

public:
    explicit BasicConfigModel(QObject* parent = nullptr);
    ~BasicConfigModel() override;

    // The User-Agents the UA dialog offers after "Default".
    static QStringList userAgents();

    QString logLevel() const;
    // Unknown names write nothing.
    void setLogLevel(const QString& name);
    QString globalUa() const;
    void setGlobalUa(const QString& ua);
    QString keepAliveInterval() const;
    void setKeepAliveInterval(const QString& seconds);
    QString testUrl() const;
    void setTestUrl(const QString& url);
    QString portText() const;
    QVariantList hosts() const;
    // Written also when unchanged (an equal value announces nothing).
    void setHosts(const QVariantList& entries);
    bool ipv6() const;
    void setIpv6(bool value);
    bool allowLan() const;
    void setAllowLan(bool value);
    bool unifiedDelay() const;
    void setUnifiedDelay(bool value);
    bool appendSystemDns() const;
    void setAppendSystemDns(bool value);
    // On while the mode is always; on stores always, off stores off.
    bool findProcess() const;
    void setFindProcess(bool value);
    bool tcpConcurrent() const;
    void setTcpConcurrent(bool value);
    // On while the loader is memconservative; off stores standard.
    bool geodataLoader() const;
    void setGeodataLoader(bool value);
    // On while open; off stores close.
    bool externalController() const;
    void setExternalController(bool value);

    // The keep-alive check: empty, then anything but a whole number of
    // seconds from 0 up.
    static std::optional<QString> validateKeepAlive(const QString& text);
    // The test URL check: empty, then a text without an accepted scheme.
    static std::optional<QString> validateTestUrl(const QString& text);

    Q_INVOKABLE void chooseLogLevel();
    Q_INVOKABLE void chooseUa();
    Q_INVOKABLE void editKeepAlive();
    Q_INVOKABLE void editTestUrl();
    Q_INVOKABLE void openPorts();
    // Opens the key/value editor made from the component (with `title` and
    // `entries`) over the hosts; the entries it closes with are written.
    Q_INVOKABLE void editHosts(QQmlComponent* page);

    QCoro::Task<> chooseLogLevelTask();
    QCoro::Task<> chooseUaTask();
    QCoro::Task<> editKeepAliveTask();
    QCoro::Task<> editTestUrlTask();
    QCoro::Task<> editHostsTask(QQmlComponent* page);

Q_SIGNALS:
    void logLevelChanged();
    void globalUaChanged();
    void keepAliveIntervalChanged();
    void testUrlChanged();
    void portTextChanged();
    void hostsChanged();
    void ipv6Changed();
    void allowLanChanged();
    void unifiedDelayChanged();
    void appendSystemDnsChanged();
    void findProcessChanged();
    void tcpConcurrentChanged();
    void geodataLoaderChanged();
    void externalControllerChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    const ClashConfig* config() const;
    template <class F> void writeConfig(F&& change);
};

} // namespace vantorel
