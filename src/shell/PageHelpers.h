#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace vantorel {

// The value when it is a text that is not empty and none of "{}", "[]" and
// "null"; "" otherwise (a number, none).
QString textOrEmpty(const QVariant& value);

// The local date as "yyyy-MM-dd".
QString todayDateText(const QDate& today = QDate::currentDate());

} // namespace vantorel
