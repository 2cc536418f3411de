/*
 * Tracks whether a field is a password field and whether its text is hidden, with one signal
 * announcing both.
 */
#include "components/AuthFieldState.h"

namespace vantorel {

AuthFieldState::AuthFieldState(QObject* parent)
    : QObject(parent)
{
}

void AuthFieldState::setPassword(bool password)
{
    if (m_password == password)
        return;
    m_password = password;
    // Changing the kind discards an earlier toggle: password fields start hidden again.
    m_obscured = password;
    Q_EMIT changed();
}

QString AuthFieldState::eyeGlyph() const
{
    return m_obscured ? QStringLiteral("\ue8f5") : QStringLiteral("\ue8f4");
}

void AuthFieldState::toggle()
{
    if (!m_password)
        return;
    m_obscured = !m_obscured;
    Q_EMIT changed();
}

} // namespace vantorel
