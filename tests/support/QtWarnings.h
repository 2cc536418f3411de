/*
 * Collects the text of Qt warnings by swapping the process-wide message handler for as long as an
 * object lives.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace vantorel::test {

// Qt's warnings while it lives.
class QtWarnings final {
public:
    QtWarnings()
        : m_previous(qInstallMessageHandler(keep))
    {
        s_current = this;
    }
    ~QtWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    QStringList lines;

private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Nothing is forwarded to m_previous, so messages of other types vanish until the
        // destructor reinstalls it.
        if (type == QtWarningMsg && s_current)
            s_current->lines.append(message);
    }
    static inline QtWarnings* s_current = nullptr;
    QtMessageHandler m_previous;
};

} // namespace vantorel::test
