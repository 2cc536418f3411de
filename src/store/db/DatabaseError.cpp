#include "store/db/DatabaseError.h"

namespace vantorel::db {

DatabaseError::DatabaseError(QString message, int code)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_code(code)
{
}

} // namespace vantorel::db
