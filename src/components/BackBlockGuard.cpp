#include "components/BackBlockGuard.h"

namespace vantorel {

BackBlockGuard::BackBlockGuard(QObject* parent)
    : QObject(parent)
    , m_hold(std::make_unique<BackBlockHold>())
{
}

BackBlockGuard::~BackBlockGuard() = default;

void BackBlockGuard::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        m_hold = std::make_unique<BackBlockHold>();
    else
        m_hold.reset();
    Q_EMIT activeChanged();
}

} // namespace vantorel
