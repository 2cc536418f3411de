/*
 * Translates Qt's network information into short result names and signals when they change.
 * componentComplete() reads the starting state and subscribes; from then on each platform signal
 * leads through readPlatform() and resultsFor() to report(), which drops repeats.
 */
#include "components/ConnectivityListener.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

ConnectivityListener::ConnectivityListener(QQuickItem* parent)
    : QQuickItem(parent)
{
}

QStringList ConnectivityListener::resultsFor(
    QNetworkInformation::Reachability reachability, QNetworkInformation::TransportMedium medium)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    // Checked before the medium, so a disconnected device gives "none" whatever medium is still
    // named.
    if (reachability == R::Disconnected)
        return { u"none"_s };
    switch (medium) {
    case M::Ethernet:
        return { u"ethernet"_s };
    case M::WiFi:
        return { u"wifi"_s };
    case M::Cellular:
        return { u"mobile"_s };
    case M::Bluetooth:
        return { u"bluetooth"_s };
    // Leaves the switch for the "other" below, so a connection of unknown kind is not reported as
    // "none".
    case M::Unknown:
        break;
    }
    return { u"other"_s };
}

void ConnectivityListener::report(const QStringList& results)
{
    // One network change can raise both platform signals; the second then finds an equal list and
    // is dropped.
    if (results == m_results)
        return;
    m_results = results;
    Q_EMIT changed(m_results);
}

void ConnectivityListener::componentComplete()
{
    QQuickItem::componentComplete();
    // Without a platform backend (as in a container) nothing is ever reported.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return;
    QNetworkInformation* information = QNetworkInformation::instance();
    if (!information)
        return;
    // The state at start is the base that later changes are compared with.
    m_results = resultsFor(information->reachability(), information->transportMedium());
    connect(information, &QNetworkInformation::reachabilityChanged, this, &ConnectivityListener::readPlatform);
    connect(information, &QNetworkInformation::transportMediumChanged, this, &ConnectivityListener::readPlatform);
}

void ConnectivityListener::readPlatform()
{
    if (QNetworkInformation* information = QNetworkInformation::instance())
        report(resultsFor(information->reachability(), information->transportMedium()));
}

} // namespace vantorel
