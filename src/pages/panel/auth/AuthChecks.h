#pragma once

#include <QString>

namespace vantorel {

// 5 for 10+ characters with an ASCII digit and letter, else 3 from 8, 2 from
// 4, 1 from 1, 0 when empty (UTF-16 units, as the fields count).
int passwordStrength(const QString& text);

// The whole text matches ^[\w.+-]+@[\w-]+\.[\w.]+$ with ASCII word characters.
bool isValidEmail(const QString& text);

} // namespace vantorel
