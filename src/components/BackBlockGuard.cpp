/*
 * Ties a BackBlockHold to the active property: creating the hold blocks, resetting it releases.
 * QML instances find their counter in classBegin(), while the other constructor takes it directly.
 */
#include "components/BackBlockGuard.h"

#include "components/OverlayServices.h"

namespace vantorel {

BackBlockGuard::BackBlockGuard(QObject* parent)
    : QObject(parent)
{
}

BackBlockGuard::BackBlockGuard(BackBlockCounter* counter, QObject* parent)
    : QObject(parent)
    , m_counter(counter)
    , m_hold(std::make_unique<BackBlockHold>(counter))
{
}

BackBlockGuard::~BackBlockGuard() = default;

void BackBlockGuard::classBegin()
{
    // The engine is known from here on.
    const OverlayServices* services = overlayServices(this);
    m_counter = services ? services->backBlock : nullptr;
    // QML calls this before it assigns properties, so m_active still has its default of true; a
    // declared false releases the hold afterwards through setActive().
    if (m_active)
        m_hold = std::make_unique<BackBlockHold>(m_counter);
}

void BackBlockGuard::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        m_hold = std::make_unique<BackBlockHold>(m_counter);
    else
        m_hold.reset();
    Q_EMIT activeChanged();
}

} // namespace vantorel
