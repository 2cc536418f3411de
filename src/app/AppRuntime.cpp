#include "app/AppRuntime.h"

#include "app/platform/PluginRegistry.h"
#include "app/platform/WindowManagerPlugin.h"
#include "common/HostChannels.h"
#include "common/MethodChannel.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace vantorel {

namespace {
const auto kRootView = QStringLiteral("qrc:/qt/qml/Vantorel/FirstView.qml");
}

AppRuntime::AppRuntime(AppHost host, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_engine(std::make_unique<QQmlEngine>())
{
    if (m_host.plugins) {
        // Until the full exit sequence exists, a quit request ends the event loop.
        m_host.plugins->messenger().setHandler(channels::windowExt(), [](const MethodCall& call) {
            if (call.method == channels::shouldTerminate())
                QCoreApplication::exit(0);
            return MethodResult::success();
        });
    }
}

AppRuntime::~AppRuntime()
{
    if (m_host.plugins)
        m_host.plugins->messenger().setHandler(channels::windowExt(), {});
    delete m_root.data();
}

QString AppRuntime::start()
{
    if (!m_host.window)
        return QStringLiteral("no window");
    QQmlComponent component(m_engine.get(), QUrl(kRootView));
    QObject* object = component.create();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        return component.errorString();
    }
    m_root = item;
    item->setParentItem(m_host.window->contentItem());
    fitRootToWindow();
    connect(m_host.window, &QWindow::widthChanged, this, &AppRuntime::fitRootToWindow);
    connect(m_host.window, &QWindow::heightChanged, this, &AppRuntime::fitRootToWindow);
    // The host keeps the window hidden until the app is ready to show it.
    if (m_host.plugins)
        if (auto* windows = m_host.plugins->find<WindowManagerPlugin>(WindowManagerPlugin::key()))
            windows->show();
    return {};
}

void AppRuntime::fitRootToWindow()
{
    if (m_root && m_host.window)
        m_root->setSize(m_host.window->size());
}

} // namespace vantorel
