/*
 * Gives a bound value a text form for messages. Text comes back unquoted, so NULL and the text
 * "null" look the same, and doubles keep six significant digits: 0.1234567 gives 0.123457.
 */
#include "store/db/SqlValue.h"

namespace vantorel::db {

QString SqlValue::toString() const
{
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("null"); }
        QString operator()(qint64 v) const { return QString::number(v); }
        QString operator()(double v) const { return QString::number(v); }
        QString operator()(const QString& v) const { return v; }
    };
    return std::visit(Visitor {}, m_value);
}

} // namespace vantorel::db
