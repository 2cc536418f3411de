#pragma once

// The DNS page's rows: the override switch and the DNS section of the core
// configuration patch, fallback filter included. Each row reads one field and
// writes a copy with only that field changed (Dns inside ClashConfig,
// FallbackFilter inside Dns inside ClashConfig); nothing is sent to the core
// before the next profile apply, which the page asks for when it closes.

#include "model/config/Dns.h"
#include "pages/settings/SettingsPageModel.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

namespace vantorel {

// Not final: QML derives from element types.
class DnsSettingsModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(DnsSettingsModel)
    Q_PROPERTY(bool overrideDns READ overrideDns WRITE setOverrideDns NOTIFY overrideDnsChanged)
    Q_PROPERTY(bool enable READ enable WRITE setEnable NOTIFY enableChanged)
    Q_PROPERTY(QString listen READ listen WRITE setListen NOTIFY listenChanged)
    Q_PROPERTY(bool useHosts READ useHosts WRITE setUseHosts NOTIFY useHostsChanged)
    Q_PROPERTY(bool useSystemHosts READ useSystemHosts WRITE setUseSystemHosts NOTIFY useSystemHostsChanged)
    Q_PROPERTY(bool ipv6 READ ipv6 WRITE setIpv6 NOTIFY ipv6Changed)
    Q_PROPERTY(bool respectRules READ respectRules WRITE setRespectRules NOTIFY respectRulesChanged)
    Q_PROPERTY(bool preferH3 READ preferH3 WRITE setPreferH3 NOTIFY preferH3Changed)
    Q_PROPERTY(QString enhancedMode READ enhancedMode WRITE setEnhancedMode NOTIFY enhancedModeChanged)
    Q_PROPERTY(QString fakeIpRange READ fakeIpRange WRITE setFakeIpRange NOTIFY fakeIpRangeChanged)
    Q_PROPERTY(QStringList fakeIpFilter READ fakeIpFilter WRITE setFakeIpFilter NOTIFY fakeIpFilterChanged)
    Q_PROPERTY(QStringList defaultNameserver READ defaultNameserver WRITE setDefaultNameserver NOTIFY
            defaultNameserverChanged)
    // [key, value] lists, in their order.
    Q_PROPERTY(QVariantList nameserverPolicy READ nameserverPolicy WRITE setNameserverPolicy NOTIFY
            nameserverPolicyChanged)
    Q_PROPERTY(QStringList nameserver READ nameserver WRITE setNameserver NOTIFY nameserverChanged)
    Q_PROPERTY(QStringList fallback READ fallback WRITE setFallback NOTIFY fallbackChanged)
    Q_PROPERTY(QStringList proxyServerNameserver READ proxyServerNameserver WRITE setProxyServerNameserver NOTIFY
            proxyServerNameserverChanged)
    Q_PROPERTY(bool geoip READ geoip WRITE setGeoip NOTIFY geoipChanged)
    Q_PROPERTY(QString geoipCode READ geoipCode WRITE setGeoipCode NOTIFY geoipCodeChanged)
    Q_PROPERTY(QStringList geosite READ geosite WRITE setGeosite NOTIFY geositeChanged)
    Q_PROPERTY(QStringList ipcidr READ ipcidr WRITE setIpcidr NOTIFY ipcidrChanged)
    Q_PROPERTY(QStringList domain READ domain WRITE setDomain NOTIFY domainChanged)

public:
    explicit DnsSettingsModel(QObject* parent = nullptr);
    ~DnsSettingsModel() override;

    bool overrideDns() const;
    void setOverrideDns(bool value);
    bool enable() const { return readDns().enable; }
    void setEnable(bool value) { writeDns(&Dns::enable, value); }
    QString listen() const { return readDns().listen; }
    void setListen(const QString& value) { writeDns(&Dns::listen, value); }
    bool useHosts() const { return readDns().useHosts; }
    void setUseHosts(bool value) { writeDns(&Dns::useHosts, value); }
    bool useSystemHosts() const { return readDns().useSystemHosts; }
    void setUseSystemHosts(bool value) { writeDns(&Dns::useSystemHosts, value); }
    bool ipv6() const { return readDns().ipv6; }
    void setIpv6(bool value) { writeDns(&Dns::ipv6, value); }
    bool respectRules() const { return readDns().respectRules; }
    void setRespectRules(bool value) { writeDns(&Dns::respectRules, value); }
    bool preferH3() const { return readDns().preferH3; }
    void setPreferH3(bool value) { writeDns(&Dns::preferH3, value); }
    QString enhancedMode() const;
    // Unknown names write nothing.
    void setEnhancedMode(const QString& name);
    QString fakeIpRange() const { return readDns().fakeIpRange; }
    void setFakeIpRange(const QString& value) { writeDns(&Dns::fakeIpRange, value); }
    QStringList fakeIpFilter() const { return readDns().fakeIpFilter; }
    void setFakeIpFilter(const QStringList& value) { writeDns(&Dns::fakeIpFilter, QList<QString>(value)); }
    QStringList defaultNameserver() const { return readDns().defaultNameserver; }
    void setDefaultNameserver(const QStringList& value) { writeDns(&Dns::defaultNameserver, QList<QString>(value)); }
    QVariantList nameserverPolicy() const;
    void setNameserverPolicy(const QVariantList& entries);
    QStringList nameserver() const { return readDns().nameserver; }
    void setNameserver(const QStringList& value) { writeDns(&Dns::nameserver, QList<QString>(value)); }
    QStringList fallback() const { return readDns().fallback; }
    void setFallback(const QStringList& value) { writeDns(&Dns::fallback, QList<QString>(value)); }
    QStringList proxyServerNameserver() const { return readDns().proxyServerNameserver; }
    void setProxyServerNameserver(const QStringList& value)
    {
        writeDns(&Dns::proxyServerNameserver, QList<QString>(value));
    }
    bool geoip() const { return readDns().fallbackFilter.geoip; }
    void setGeoip(bool value) { writeFilter(&FallbackFilter::geoip, value); }
    QString geoipCode() const { return readDns().fallbackFilter.geoipCode; }
    void setGeoipCode(const QString& value) { writeFilter(&FallbackFilter::geoipCode, value); }
    QStringList geosite() const { return readDns().fallbackFilter.geosite; }
    void setGeosite(const QStringList& value) { writeFilter(&FallbackFilter::geosite, QList<QString>(value)); }
    QStringList ipcidr() const { return readDns().fallbackFilter.ipcidr; }
    void setIpcidr(const QStringList& value) { writeFilter(&FallbackFilter::ipcidr, QList<QString>(value)); }
    QStringList domain() const { return readDns().fallbackFilter.domain; }
    void setDomain(const QStringList& value) { writeFilter(&FallbackFilter::domain, QList<QString>(value)); }

    // The not-empty check of the text rows: any text of one character or
    // more passes, blanks included.
    static std::optional<QString> validateNotEmpty(const QString& text, const QString& label);

    // The input dialog of a text row ("listen", "fakeIpRange", "geoipCode")
    // titled with the row's title; a confirmed text is written as it stands.
    Q_INVOKABLE void editText(const QString& field, const QString& title);
    Q_INVOKABLE void chooseDnsMode();
    // The list editor made from the component (with `title` and `items`)
    // over a list row's entries; the list it closes with is written.
    Q_INVOKABLE void editList(const QString& field, const QString& title, QQmlComponent* page);
    // The key/value editor made from the component over the policy.
    Q_INVOKABLE void editNameserverPolicy(QQmlComponent* page);
    // Asks first; a confirmation restores the default DNS section, keeping
    // every other option and the override switch.
    Q_INVOKABLE void resetDns();

    QCoro::Task<> editTextTask(QString field, QString title);
    QCoro::Task<> chooseDnsModeTask();
    QCoro::Task<> editListTask(QString field, QString title, QQmlComponent* page);
    QCoro::Task<> editNameserverPolicyTask(QQmlComponent* page);
    QCoro::Task<> resetDnsSettings();

Q_SIGNALS:
    void overrideDnsChanged();
    void enableChanged();
    void listenChanged();
    void useHostsChanged();
    void useSystemHostsChanged();
    void ipv6Changed();
    void respectRulesChanged();
    void preferH3Changed();
    void enhancedModeChanged();
    void fakeIpRangeChanged();
    void fakeIpFilterChanged();
    void defaultNameserverChanged();
    void nameserverPolicyChanged();
    void nameserverChanged();
    void fallbackChanged();
    void proxyServerNameserverChanged();
    void geoipChanged();
    void geoipCodeChanged();
    void geositeChanged();
    void ipcidrChanged();
    void domainChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    const Dns& readDns() const;
    template <class T> void writeDns(T Dns::*field, T value);
    template <class T> void writeFilter(T FallbackFilter::*field, T value);
    void announceChanges(const Dns& a, const Dns& b);

    std::function<void()> m_scheduleApply;
};

} // namespace vantorel
