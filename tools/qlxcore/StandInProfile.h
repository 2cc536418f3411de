#pragma once

#include "common/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace YAML {
class Node;
}

namespace vantorel::qlxcore {

// The proxies and groups of one loaded configuration, as the core reports them.
class StandInProfile final {
public:
    struct Proxy {
        QString name;
        QString type;   // the core's type name ("Shadowsocks")
        QString server; // empty for the built-in ones
        int port = 0;
    };
    struct Group {
        QString name;
        QString type; // "Selector", "URLTest", ...
        QStringList members;
        QString now;
        bool hidden = false;
        QString testUrl;
        QString icon;
    };
    struct Provider {
        QString name;
        QString kind;    // "Proxy" or "Rule"
        QString vehicle; // "HTTP", "File", ...
        QString path;
    };

    // Throws std::runtime_error with the reason when the text is not a usable configuration.
    static StandInProfile fromYaml(const QByteArray& yaml);
    // The whole configuration as JSON, keys in file order.
    static Json yamlToJson(const YAML::Node& node);

    Json proxiesJson() const;
    // Selects proxy in a Selector group; the error text, empty on success.
    QString select(const QString& group, const QString& proxy);
    // The proxy a name leads to, through the selections of groups.
    std::optional<Proxy> resolve(const QString& name) const;
    const QList<Provider>& providers() const { return m_providers; }
    const std::optional<Provider> provider(const QString& name) const;
    QString logLevel() const { return m_logLevel; }

private:
    QList<Proxy> m_proxies;
    QList<Group> m_groups;
    QList<Provider> m_providers;
    QString m_logLevel = QStringLiteral("info");
};

} // namespace vantorel::qlxcore
