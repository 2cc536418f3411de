#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace vantorel {

// What the profile files need of the running core.
class ProfileCore {
public:
    virtual ~ProfileCore() = default;

    // The core's verdict on the configuration in the file: "" when valid, else
    // its error text; none when the core did not answer (not running, time-out).
    virtual QCoro::Task<std::optional<QString>> validateConfigFile(QString path) = 0;
    // Has the core delete a file or folder of its own; its answer, "" when none came.
    virtual QCoro::Task<QString> deleteFile(QString path) = 0;
};

} // namespace vantorel
