#pragma once

#include <QString>
#include <QStringList>

namespace vantorel {

// One command of a batch: the executable and its arguments, fixed at construction.
class ShellCommand final {
public:
    ShellCommand(QString executable, QStringList arguments)
        : m_executable(std::move(executable))
        , m_arguments(std::move(arguments))
    {
    }

    const QString& executable() const { return m_executable; }
    const QStringList& arguments() const { return m_arguments; }

    friend bool operator==(const ShellCommand&, const ShellCommand&) = default;

private:
    QString m_executable;
    QStringList m_arguments;
};

} // namespace vantorel
