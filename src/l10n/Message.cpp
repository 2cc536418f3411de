/*
 * Holds either a text or a function pointer; a call prefers the function and ignores the arguments
 * when only a text is set.
 */
#include "l10n/Message.h"

namespace vantorel::l10n {

Message::Message(QString text)
    : m_text(std::move(text))
{
}

Message::Message(Format format)
    : m_format(format)
{
}

QString Message::operator()(const QVariantList& arguments) const
{
    return m_format ? m_format(arguments) : m_text;
}

} // namespace vantorel::l10n
