#include "pages/panel/home/ExitCountryFlag.h"

#include "components/CountryFlags.h"
#include "pages/panel/home/ExitCountryCache.h"

#include <QPointer>

namespace vantorel {

ExitCountryFlag::ExitCountryFlag(QObject* parent)
    : QObject(parent)
{
}

ExitCountryCache& ExitCountryFlag::cache() const
{
    return m_cache ? *m_cache : ExitCountryCache::instance();
}

QString ExitCountryFlag::flagSource() const
{
    return flagAssetFor(country());
}

void ExitCountryFlag::setProxyName(const QString& name)
{
    if (name == m_proxyName)
        return;
    m_proxyName = name;
    Q_EMIT proxyChanged();
    forgetCountry();
}

void ExitCountryFlag::setProxyType(const QString& type)
{
    if (type == m_proxyType)
        return;
    m_proxyType = type;
    Q_EMIT proxyChanged();
    forgetCountry();
}

void ExitCountryFlag::forgetCountry()
{
    // A reused row shows another proxy: the last one's country, or its answer
    // still on the way, is not this one's.
    ++m_lookup;
    m_requested = false;
    m_askedAgain = false;
    if (m_country) {
        m_country.reset();
        Q_EMIT countryChanged();
    }
    if (m_wanted)
        request();
}

void ExitCountryFlag::request()
{
    const QString type = m_proxyType.toLower();
    m_wanted = true;
    if (type == u"urltest" || type == u"fallback" || m_country)
        return;
    if (m_requested) {
        m_askedAgain = true;
        return;
    }
    m_requested = true;
    m_askedAgain = false;
    // A view gone by the time the answer comes, or showing another proxy, takes nothing.
    QPointer<ExitCountryFlag> self(this);
    const int lookup = m_lookup;
    cache().lookupExitCountry(m_proxyName, [self, lookup](const QString& country) {
        if (self && self->m_lookup == lookup)
            self->receive(country);
    });
}

void ExitCountryFlag::receive(const QString& country)
{
    m_requested = false;
    if (!country.isEmpty()) {
        m_country = country;
        Q_EMIT countryChanged();
    } else if (m_askedAgain) {
        m_askedAgain = false;
        request();
    }
}

} // namespace vantorel
