#pragma once

#include <QString>

#include <stdexcept>

namespace vantorel {

// The app's data folder (the home folder) cannot be written, so the core
// cannot be initialised.
class DataDirWriteException final : public std::runtime_error {
public:
    DataDirWriteException(QString path, QString cause)
        : std::runtime_error(QString(path + QStringLiteral(": ") + cause).toStdString())
        , m_path(std::move(path))
        , m_cause(std::move(cause))
    {
    }

    const QString& path() const { return m_path; }
    const QString& cause() const { return m_cause; }

private:
    QString m_path;
    QString m_cause;
};

} // namespace vantorel
