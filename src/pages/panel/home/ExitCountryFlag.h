#pragma once

// The exit country of one shown proxy: asks the shared cache when the view
// starts or its owner asks again, and retries once when it was asked again
// while a lookup that found nothing was running.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

class ExitCountryCache;

// Not final: QML derives from element types.
class ExitCountryFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ExitCountryFlag)
    Q_PROPERTY(QString proxyName READ proxyName WRITE setProxyName NOTIFY proxyChanged)
    Q_PROPERTY(QString proxyType READ proxyType WRITE setProxyType NOTIFY proxyChanged)
    // Empty until known.
    Q_PROPERTY(QString country READ country NOTIFY countryChanged)
    // The flag image of the country; empty while unknown or without a flag.
    Q_PROPERTY(QString flagSource READ flagSource NOTIFY countryChanged)

public:
    explicit ExitCountryFlag(QObject* parent = nullptr);

    // The app's cache unless another is given (tests).
    void setCache(ExitCountryCache* cache) { m_cache = cache; }

    QString proxyName() const { return m_proxyName; }
    void setProxyName(const QString& name);
    QString proxyType() const { return m_proxyType; }
    void setProxyType(const QString& type);
    QString country() const { return m_country.value_or(QString()); }
    QString flagSource() const;
    bool requested() const { return m_requested; }
    bool askedAgain() const { return m_askedAgain; }

    // Asks for the proxy's country unless it is known or the proxy is a
    // url-test or fallback group.
    Q_INVOKABLE void request();

Q_SIGNALS:
    void proxyChanged();
    void countryChanged();

private:
    void receive(const QString& country);
    void forgetCountry();
    ExitCountryCache& cache() const;

    ExitCountryCache* m_cache = nullptr;
    QString m_proxyName;
    QString m_proxyType;
    std::optional<QString> m_country;
    bool m_requested = false;
    bool m_askedAgain = false;
    // Asked once: a new proxy is asked for at once.
    bool m_wanted = false;
    int m_lookup = 0;
};

} // namespace vantorel
