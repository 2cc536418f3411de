#pragma once

#include <gtest/gtest.h>

#include <QMessageLogContext>
#include <QStringList>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace vantorel::test {

// Fails the running test for every QML warning printed while it lives (an
// engine warning, a QML console warning, a QQmlComponent complaint). Other
// messages pass on to the handler that was there before.
class QmlWarningGuard final {
public:
    QmlWarningGuard()
    {
        const std::lock_guard lock(registry());
        if (guards().empty())
            previousHandler() = qInstallMessageHandler(handle);
        guards().push_back(this);
    }
    ~QmlWarningGuard()
    {
        {
            const std::lock_guard lock(registry());
            std::erase(guards(), this);
            if (guards().empty())
                qInstallMessageHandler(previousHandler());
        }
        for (const QString& line : lines())
            ADD_FAILURE() << "QML warning: " << line.toStdString();
    }
    QmlWarningGuard(const QmlWarningGuard&) = delete;
    QmlWarningGuard& operator=(const QmlWarningGuard&) = delete;

    QStringList lines() const
    {
        const std::lock_guard lock(registry());
        return m_lines;
    }
    // A test that provokes one on purpose takes it back.
    void clear()
    {
        const std::lock_guard lock(registry());
        m_lines.clear();
    }

    static bool isQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return false;
        const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
        if (category == "qml" || category.startsWith("qt.qml"))
            return true;
        // "js" is also a web page's console; only the app's own scripts count.
        if (category == "js") {
            const QByteArray file = context.file ? QByteArray(context.file) : QByteArray();
            return file.startsWith("qrc:") || file.startsWith("file:");
        }
        return message.startsWith(QLatin1String("QQml")) || message.startsWith(QLatin1String("qrc:/"))
            || message.startsWith(QLatin1String("file:///")) || message.startsWith(QLatin1String("<Unknown File>"))
            || message.contains(QLatin1String(".qml:"));
    }

private:
    // Guards may end in any order and messages come from any thread: one
    // handler serves every live guard.
    static std::recursive_mutex& registry()
    {
        static std::recursive_mutex mutex;
        return mutex;
    }
    static std::vector<QmlWarningGuard*>& guards()
    {
        static std::vector<QmlWarningGuard*> list;
        return list;
    }
    static QtMessageHandler& previousHandler()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QtMessageHandler next = nullptr;
        {
            const std::lock_guard lock(registry());
            if (isQmlWarning(type, context, message)) {
                for (QmlWarningGuard* guard : guards())
                    guard->m_lines.append(message);
            }
            next = previousHandler();
        }
        if (next)
            next(type, context, message);
    }

    QStringList m_lines;
};

} // namespace vantorel::test
