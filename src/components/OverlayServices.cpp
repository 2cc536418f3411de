/*
 * Hands one OverlayServices value per QML engine to EngineScoped and looks it up again by object
 * or engine; a null engine gives null.
 */
#include "components/OverlayServices.h"

#include "components/EngineScoped.h"

namespace vantorel {

void installOverlayServices(QQmlEngine& engine, OverlayServices services)
{
    EngineScoped<OverlayServices>::install(engine, services);
}

const OverlayServices* overlayServices(const QObject* object)
{
    return EngineScoped<OverlayServices>::of(object);
}

const OverlayServices* overlayServices(const QQmlEngine* engine)
{
    return engine ? EngineScoped<OverlayServices>::of(*engine) : nullptr;
}

} // namespace vantorel
