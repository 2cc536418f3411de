/*
 * Reduces loosely typed values and dates to plain page text.
 */
#include "shell/PageHelpers.h"

namespace vantorel {

QString textOrEmpty(const QVariant& value)
{
    // The type decides before any conversion: 5 gives "", not "5".
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    if (text.isEmpty() || text == u"{}" || text == u"[]" || text == u"null")
        return {};
    return text;
}

QString todayDateText(const QDate& today)
{
    return today.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace vantorel
