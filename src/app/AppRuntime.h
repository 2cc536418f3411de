#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace vantorel {

class PluginRegistry;

// What the host program hands the app: the window and the plug-ins it registered.
struct AppHost {
    QQuickWindow* window = nullptr;
    PluginRegistry* plugins = nullptr;
};

// The running app inside the host's window: its QML engine, its root view and
// its side of the host channels.
class AppRuntime final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppRuntime)
public:
    explicit AppRuntime(AppHost host, QObject* parent = nullptr);
    ~AppRuntime() override;

    // Loads the root view into the window. Answers an error text, empty on success.
    QString start();

    QQmlEngine* engine() const { return m_engine.get(); }
    QQuickItem* rootItem() const { return m_root; }

private:
    void fitRootToWindow();

    AppHost m_host;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickItem> m_root;
};

} // namespace vantorel
