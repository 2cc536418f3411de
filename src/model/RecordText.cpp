/*
 * Formats a double by taking the shortest digits and the exponent from std::to_chars, then placing
 * the point itself and restoring the sign last.
 */
#include "model/RecordText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vantorel {

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Zero leaves here because the sign test at the end, value < 0, misses -0.0.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // The shortest digits that read back, laid out the way script runtimes print
    // numbers: plain notation from 1e-7 up to 1e21, exponent notation outside.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1); // the point
    const int exponent = std::stoi(scientific.substr(e + 1));
    const int k = int(digits.size());
    // The point belongs after the first n digits: 1234.5 gives digits 12345, k = 5 and n = 4.
    const int n = exponent + 1;

    std::string out;
    if (k <= n && n <= 21) {
        // 1500 has digits 15 and n = 4, so two zeros pad it to 1500.0.
        out = digits + std::string(size_t(n - k), '0') + ".0";
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, size_t(n)) + '.' + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.00015 has n = -3, so three zeros go before 15.
        out = "0." + std::string(size_t(-n), '0') + digits;
    } else {
        // Back to the exponent for one leading digit: 2.5e21 has n = 22 and prints 2.5e+21.
        const int shown = n - 1;
        out = digits.substr(0, 1);
        if (k > 1)
            out += '.' + digits.substr(1);
        out += 'e';
        out += shown < 0 ? '-' : '+';
        out += std::to_string(std::abs(shown));
    }
    if (value < 0)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace vantorel
