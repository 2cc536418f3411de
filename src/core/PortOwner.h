#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vantorel {

// A process that listens on a TCP port.
struct PortOwner final {
    qint64 pid = 0;
    // The executable the system reports for the pid; none when it is unknown.
    std::optional<QString> exe;

    friend bool operator==(const PortOwner&, const PortOwner&) = default;
    // "pid=<pid> exe=<exe or ?>"
    QString toString() const
    {
        return QStringLiteral("pid=") + QString::number(pid) + QStringLiteral(" exe=") + exe.value_or(QStringLiteral("?"));
    }
};

} // namespace vantorel
