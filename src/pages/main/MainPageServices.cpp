#include "pages/main/MainPageServices.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>

namespace vantorel {

namespace {

struct Entry {
    QPointer<QQmlEngine> engine;
    MainPageServices services;
};

QHash<const QQmlEngine*, Entry>& registry()
{
    static QHash<const QQmlEngine*, Entry> entries;
    return entries;
}

} // namespace

void installMainPageServices(QQmlEngine& engine, const MainPageServices& services)
{
    auto& entries = registry();
    const bool fresh = !entries.contains(&engine);
    entries.insert(&engine, Entry { &engine, services });
    if (fresh)
        QObject::connect(&engine, &QObject::destroyed, [key = &engine]() { registry().remove(key); });
}

const MainPageServices* mainPageServices(const QObject* object)
{
    const QQmlEngine* engine = qmlEngine(object);
    if (!engine)
        return nullptr;
    auto it = registry().constFind(engine);
    return it == registry().cend() ? nullptr : &it->services;
}

} // namespace vantorel
