/*
 * Loads a QML file and creates its item asynchronously, so that the work can be spread out instead
 * of blocking the caller. The coroutine waits first for the component and then for the incubation,
 * and checks after each wait that the engine still exists. It resolves to an item the caller owns,
 * or to null after a failure.
 */
#include "components/FramedCreation.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickItem>

#include <memory>

namespace vantorel {

namespace {

// Tells the awaiting creation when the incubation has ended, either way.
class Incubation final : public QObject, public QQmlIncubator {
    Q_OBJECT
public:
    Incubation()
        : QQmlIncubator(Asynchronous)
    {
    }

Q_SIGNALS:
    void settled();

protected:
    // Loading is also reported here when incubation begins, and must not wake the waiting
    // coroutine.
    void statusChanged(Status status) override
    {
        if (status != Loading)
            Q_EMIT settled();
    }
};

void warnFailed(const QUrl& url, const QString& error)
{
    qWarning("%s failed: %s", qPrintable(url.fileName()), qPrintable(error));
}

} // namespace

// The url and properties are taken by value because the coroutine still uses them after it has
// been suspended.
QCoro::Task<QQuickItem*> createItemInFrames(QQmlEngine* engine, QUrl url, QVariantMap properties)
{
    if (!engine)
        co_return nullptr;
    // The engine can be destroyed during a wait; this pointer then turns null.
    const QPointer<QQmlEngine> alive(engine);
    auto component = std::make_unique<QQmlComponent>(engine, url, QQmlComponent::Asynchronous);
    while (component->isLoading())
        co_await qCoro(component.get(), &QQmlComponent::statusChanged);
    if (!alive)
        co_return nullptr;
    if (!component->isReady()) {
        warnFailed(url, component->errorString());
        co_return nullptr;
    }
    // Lives in the coroutine's frame, so it lasts through the wait below.
    Incubation incubation;
    incubation.setInitialProperties(properties);
    component->create(incubation);
    // The state is tested before waiting: a creation that ended at once has already emitted
    // settled(), and waiting for it would never resume.
    while (incubation.isLoading())
        co_await qCoro(&incubation, &Incubation::settled);
    if (!alive)
        co_return nullptr;
    QObject* object = incubation.isReady() ? incubation.object() : nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        QString error;
        for (const QQmlError& each : incubation.errors())
            error += each.toString() + u'\n';
        warnFailed(url, error.trimmed());
        // Reached with an object when the file's root is not a QQuickItem; with null the delete
        // does nothing.
        delete object;
        co_return nullptr;
    }
    // Keeps the QML engine's garbage collector from deleting the item while C++ holds it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    co_return item;
}

} // namespace vantorel

#include "FramedCreation.moc"
