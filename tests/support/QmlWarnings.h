#pragma once

#include <gtest/gtest.h>

#include <QMessageLogContext>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace vantorel::test {

// Fails the running test for every QML warning printed while it lives (an
// engine warning, a QML console warning, a QQmlComponent complaint). Other
// messages pass on to the handler that was there before.
class QmlWarningGuard final {
public:
    QmlWarningGuard()
        : m_previous(qInstallMessageHandler(handle))
        , m_outer(s_current)
    {
        s_current = this;
    }
    ~QmlWarningGuard()
    {
        qInstallMessageHandler(m_previous);
        s_current = m_outer;
        for (const QString& line : lines())
            ADD_FAILURE() << "QML warning: " << line.toStdString();
    }
    QmlWarningGuard(const QmlWarningGuard&) = delete;
    QmlWarningGuard& operator=(const QmlWarningGuard&) = delete;

    QStringList lines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }
    // A test that provokes one on purpose takes it back.
    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

    static bool isQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return false;
        const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
        if (category == "qml" || category == "js" || category.startsWith("qt.qml"))
            return true;
        return message.startsWith(QLatin1String("QQml")) || message.startsWith(QLatin1String("qrc:/"))
            || message.startsWith(QLatin1String("file:///")) || message.startsWith(QLatin1String("<Unknown File>"))
            || message.contains(QLatin1String(".qml:"));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QmlWarningGuard* guard = s_current;
        if (guard && isQmlWarning(type, context, message)) {
            const std::lock_guard lock(guard->m_mutex);
            guard->m_lines.append(message);
        }
        if (guard && guard->m_previous)
            guard->m_previous(type, context, message);
    }

    static inline QmlWarningGuard* s_current = nullptr;
    QtMessageHandler m_previous;
    QmlWarningGuard* m_outer;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

} // namespace vantorel::test
