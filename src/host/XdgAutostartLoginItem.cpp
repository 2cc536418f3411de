/*
 * Keeps the login item as one desktop entry file. The file is the only state: isEnabled reads it
 * anew on each call, and setEnabled writes it whole or removes it.
 */
#include "host/XdgAutostartLoginItem.h"

#include "common/AppVersion.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace vantorel::host {

namespace {

// Quotes an argument of the Exec key as desktop entries want it.
QString quoteExecArgument(const QString& argument)
{
    // The backslash is escaped first; later it would double the backslashes put before the other
    // characters. A name such as a"b becomes "a\"b" with its outer quotes.
    QString escaped = argument;
    for (const QChar c : {QLatin1Char('\\'), QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('$')})
        escaped.replace(c, QStringLiteral("\\") + c);
    // In an Exec key a single % starts a field code such as %f; doubled, it stands for itself.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString autostartDir, QString executablePath)
    : m_dir(std::move(autostartDir))
    , m_executable(std::move(executablePath))
{
}

QString XdgAutostartLoginItem::defaultAutostartDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString XdgAutostartLoginItem::entryPath() const
{
    return m_dir + QLatin1Char('/') + productName() + QStringLiteral(".desktop");
}

bool XdgAutostartLoginItem::isEnabled() const
{
    QFile file(entryPath());
    // A missing or unreadable entry counts as disabled.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // An entry switched off by the desktop's settings stays on disk with Hidden=true.
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.compare(QStringLiteral("Hidden=true"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void XdgAutostartLoginItem::setEnabled(bool enabled)
{
    if (!enabled) {
        QFile::remove(entryPath());
        return;
    }
    if (!QDir().mkpath(m_dir))
        return;
    // QSaveFile writes to a temporary file and replaces the entry only at commit, so a failed
    // write leaves the earlier entry intact.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&file);
    // The whole entry is written anew, which also drops an earlier Hidden=true line; isEnabled
    // then answers true.
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=" << productName() << '\n'
        << "Exec=" << quoteExecArgument(m_executable) << '\n'
        << "X-GNOME-Autostart-enabled=true\n";
    // The stream buffers its text, which must reach the file before commit closes it.
    out.flush();
    file.commit();
}

} // namespace vantorel::host
