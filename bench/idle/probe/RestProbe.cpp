/*
 * Measures what the program costs while nobody touches it, by driving its own window from inside
 * the process. installRestProbe queues the creation of a RestProbe, whose timer calls step until
 * the work is done: it looks for an exposed window, brings up the wanted page, waits out the
 * settling time and then counts. The flags m_reached and m_measuring go from false to true once
 * and keep these stages in order. The window's children are walked by collect, both to find items
 * by name and to list running animations.
 */
#include "RestProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QMouseEvent>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <ctime>

namespace vantorel::bench {
namespace {

double cpuMs()
{
    // The process clock adds up the CPU time of all threads, rendering included. Only the
    // difference of two readings is used.
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// An unset or non-numeric variable gives the fallback, while a parsed 0 is kept as 0.
int envMs(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Every object of the scene, the animations among them (they are no items).
void collect(QObject* object, QList<QObject*>& into)
{
    // An object can be reached by more than one path; this check lists it once and ends the
    // recursion.
    if (into.contains(object))
        return;
    into.append(object);
    for (QObject* child : object->children())
        collect(child, into);
    // Visual children may have another QObject parent, so the loop above misses them; those it has
    // already taken are skipped.
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != item)
                collect(child, into);
}

class RestProbe final : public QObject {
public:
    RestProbe()
        : m_page(qEnvironmentVariable("VT_REST_PAGE"))
        , m_settleMs(envMs("VT_REST_SETTLE_MS", 12000))
        , m_measureMs(envMs("VT_REST_MS", 5000))
    {
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, &RestProbe::step);
        m_poll.start();
    }

private:
    QQuickWindow* window() const
    {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isExposed())
                return quick;
        return nullptr;
    }
    // An item's visibility includes that of its ancestors, so a match inside a hidden page does
    // not count.
    QQuickItem* shown(QQuickItem* root, const QString& name) const
    {
        QList<QObject*> all;
        collect(root, all);
        for (QObject* object : all)
            if (auto* item = qobject_cast<QQuickItem*>(object); item && item->objectName() == name && item->isVisible())
                return item;
        return nullptr;
    }
    // True once the page is shown (or was asked for).
    bool reachPage(QQuickWindow* window)
    {
        QQuickItem* root = window->contentItem();
        if (m_page.isEmpty())
            return true;
        if (m_page == QStringLiteral("signin"))
            return shown(root, QStringLiteral("loginButton")) != nullptr;
        if (m_page == QStringLiteral("dashboard")) {
            // No bar button leads there on the desktop: the shell's own switch.
            QQuickItem* shell = shown(root, QStringLiteral("HomeShell"));
            QObject* model = shell ? shell->property("model").value<QObject*>() : nullptr;
            return model && QMetaObject::invokeMethod(model, "showPageWithoutButton", Q_ARG(QString, m_page));
        }
        QQuickItem* button = shown(root, QStringLiteral("navButton:") + m_page);
        if (!button)
            return false;
        // The click goes to the button's centre in scene coordinates: a 40 by 20 button is hit at
        // its local point (20, 10).
        const QPointF at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
            QCoreApplication::sendEvent(window, &event);
        }
        return true;
    }
    void step()
    {
        QQuickWindow* target = window();
        if (!target)
            return;
        // The clock starts on the tick that reaches the page, so elapsed() is never read before
        // that. A failed attempt is repeated 50 ms later.
        if (!m_reached) {
            m_reached = reachPage(target);
            if (m_reached)
                m_clock.start();
            return;
        }
        if (!m_measuring && m_clock.elapsed() >= m_settleMs) {
            m_measuring = true;
            // Polling ends here, so its wake-ups add nothing to the measured CPU time.
            m_poll.stop();
            // The signal can come from the render thread. A direct connection counts there without
            // waking this thread, which is why m_frames is atomic.
            connect(target, &QQuickWindow::frameSwapped, this, [this] { ++m_frames; }, Qt::DirectConnection);
            trace(target);
            // Read after trace, so walking and printing the scene stay out of cpu_ms.
            m_cpuAtStart = cpuMs();
            QTimer::singleShot(m_measureMs, this, [this] {
                std::printf("rest frames=%d cpu_ms=%.1f\n", m_frames.load(), cpuMs() - m_cpuAtStart);
                std::fflush(stdout);
            });
        }
    }
    // What keeps drawing: the animations running when the count starts.
    void trace(QQuickWindow* window)
    {
        QList<QObject*> all;
        collect(window->contentItem(), all);
        for (QObject* object : all) {
            const QMetaObject* type = object->metaObject();
            bool animation = false;
            // The animation base class is private to Qt Quick, so it is recognised by name along
            // the chain of superclasses.
            for (const QMetaObject* m = type; m && !animation; m = m->superClass())
                animation = qstrcmp(m->className(), "QQuickAbstractAnimation") == 0;
            if (!animation || !object->property("running").toBool())
                continue;
            const QQmlContext* context = qmlContext(object);
            std::printf("rest running %s %s\n", context ? qPrintable(context->baseUrl().toString()) : "?", type->className());
        }
        std::fflush(stdout);
    }

    const QString m_page;
    const int m_settleMs;
    const int m_measureMs;
    QTimer m_poll;
    QElapsedTimer m_clock;
    bool m_reached = false;
    bool m_measuring = false;
    std::atomic<int> m_frames { 0 };
    double m_cpuAtStart = 0;
};

} // namespace

void installRestProbe()
{
    // A set but non-numeric value still installs the probe, which then measures for the 5000 ms
    // fallback.
    if (qEnvironmentVariableIsEmpty("VT_REST_MS"))
        return;
    // Made once the application's event loop runs.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { new RestProbe; });
}

} // namespace vantorel::bench
