#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace vantorel {

// One value of T per QML engine, handed to the engine by the composition root
// (or a test) before its views are made, and found again from any object the
// engine created. The entry goes with the engine.
template <class T> class EngineScoped final {
public:
    static void install(QQmlEngine& engine, T value)
    {
        auto& entries = registry();
        const bool fresh = !entries.contains(&engine);
        entries.insert(&engine, std::move(value));
        if (fresh)
            QObject::connect(&engine, &QObject::destroyed, [key = &engine]() { registry().remove(key); });
    }

    // None outside QML, or for an engine without one.
    static const T* of(const QObject* object)
    {
        const QQmlEngine* engine = object ? qmlEngine(object) : nullptr;
        return engine ? of(*engine) : nullptr;
    }
    static const T* of(const QQmlEngine& engine)
    {
        auto it = registry().constFind(&engine);
        return it == registry().cend() ? nullptr : &it.value();
    }

private:
    static QHash<const QQmlEngine*, T>& registry()
    {
        static QHash<const QQmlEngine*, T> entries;
        return entries;
    }
};

} // namespace vantorel
