/*
 * Builds the error, encoding the message as UTF-8 once so what() can return a lasting pointer.
 */
#include "store/db/DatabaseError.h"

namespace vantorel::db {

DatabaseError::DatabaseError(QString message, int code, int storedVersion)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_code(code), m_storedVersion(storedVersion)
{
}

} // namespace vantorel::db
