/*
 * Gathers the addresses of the machine's network interfaces, sorted into IPv4 and IPv6 text per
 * interface, and leaves the choice among them to pickLocalIpAddress.
 */
#include "common/LocalAddress.h"

#include "common/Formatting.h"

#include <QNetworkInterface>

namespace vantorel {

QString findLocalIpAddress()
{
    QList<InterfaceAddresses> interfaces;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : all) {
        InterfaceAddresses entry { interface.name(), {}, {} };
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry& address : entries) {
            const QHostAddress ip = address.ip();
            if (ip.isNull() || ip.isLoopback() || ip.isLinkLocal())
                continue;
            if (ip.protocol() == QAbstractSocket::IPv4Protocol)
                entry.ipv4.append(ip.toString());
            else
                entry.ipv6.append(ip.toString());
        }
        // Appended even when both lists stayed empty, so pickLocalIpAddress also receives
        // interfaces that have no usable address.
        interfaces.append(std::move(entry));
    }
    return pickLocalIpAddress(interfaces);
}

} // namespace vantorel
