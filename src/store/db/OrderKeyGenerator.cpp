/*
 * Makes a sort key between two bounds by stepping the integer part up or down where the result
 * stays inside them, and otherwise by growing the fraction with midpoint(). between() validates
 * both bounds first, and the helpers rely on that when they index into a key. Failures are thrown
 * as Invalid, which the two public methods turn into an empty result or false.
 */
#include "store/db/OrderKeyGenerator.h"

#include <stdexcept>

namespace vantorel::db {

namespace {

using Digits = QString;

const QChar zero = QLatin1Char('0');
// The lowest integer part, 27 characters long as its head demands. Alone it is refused as a key,
// since nothing could sort below it.
const QString smallestInteger = QStringLiteral("A") + QString(26, QLatin1Char('0'));

struct Invalid {};

// The length includes the head: 'a' gives 2 and 'z' 27, while 'Z' gives 2 and 'A' 27. Longer
// integers thus sort higher among lowercase heads and lower among uppercase ones.
int integerLength(QChar head)
{
    if (head >= QLatin1Char('a') && head <= QLatin1Char('z'))
        return head.unicode() - u'a' + 2;
    if (head >= QLatin1Char('A') && head <= QLatin1Char('Z'))
        return u'Z' - head.unicode() + 2;
    throw Invalid {};
}

QString integerPart(const QString& key)
{
    if (key.isEmpty())
        throw Invalid {};
    const int length = integerLength(key[0]);
    if (length > key.size())
        throw Invalid {};
    return key.left(length);
}

void validate(const QString& key)
{
    if (key == smallestInteger)
        throw Invalid {};
    const QString integer = integerPart(key);
    for (QChar c : key.mid(1)) {
        if (!OrderKeyGenerator::digits.contains(c))
            throw Invalid {};
    }
    const QString fraction = key.mid(integer.size());
    // A trailing zero would leave a gap that cannot be filled: no string sorts between "a0" and
    // "a00".
    if (fraction.endsWith(zero))
        throw Invalid {};
}

int digitValue(QChar c)
{
    return int(OrderKeyGenerator::digits.indexOf(c));
}

// A fraction strictly between a and b (b absent: above a); neither ends in zero.
QString midpoint(const QString& a, const std::optional<QString>& b)
{
    const QString& digits = OrderKeyGenerator::digits;
    if (b && a >= *b)
        throw Invalid {};
    if (a.endsWith(zero) || (b && b->endsWith(zero)))
        throw Invalid {};
    if (b) {
        // Drop the common prefix, reading a as padded with zeros.
        qsizetype n = 0;
        // For a = "" and b = "01" the shared prefix is "0", and the rest is solved for "" and "1",
        // giving "00V".
        while (n < b->size() && (n < a.size() ? a[n] : zero) == (*b)[n])
            ++n;
        if (n > 0)
            return b->left(n) + midpoint(a.mid(n), b->mid(n));
    }
    const int digitA = a.isEmpty() ? 0 : digitValue(a[0]);
    const int digitB = b ? digitValue((*b)[0]) : int(digits.size());
    // With two or more digits of distance, the rounded middle is strictly inside: 0 and 62 give
    // 31, the digit 'V'.
    if (digitB - digitA > 1)
        return QString(digits[(digitA + digitB + 1) / 2]);
    // The first digits are neighbours here, so b's first digit alone is above a and below the
    // longer b: "1" and "25" give "2".
    if (b && b->size() > 1)
        return b->left(1);
    // Keeping a's digit stays below b, so the rest only has to exceed a's remainder: "1" and "2"
    // give "1V".
    return digits[digitA] + midpoint(a.mid(1), std::nullopt);
}

std::optional<QString> incrementInteger(const QString& x)
{
    const QString& digits = OrderKeyGenerator::digits;
    const QChar head = x[0];
    QString rest = x.mid(1);
    bool carry = true;
    for (qsizetype i = rest.size() - 1; carry && i >= 0; --i) {
        const int d = digitValue(rest[i]) + 1;
        if (d == digits.size()) {
            rest[i] = zero;
        } else {
            rest[i] = digits[d];
            carry = false;
        }
    }
    if (!carry)
        return head + rest;
    if (head == QLatin1Char('Z'))
        return QStringLiteral("a0");
    if (head == QLatin1Char('z'))
        return std::nullopt;
    const QChar next(head.unicode() + 1);
    // A carry out of the last digit moves to the next head, and the digits must match its length:
    // "az" grows to "b00", while "Yzz" shrinks to "Z0".
    if (next > QLatin1Char('a'))
        rest += zero;
    else
        rest.chop(1);
    return next + rest;
}

std::optional<QString> decrementInteger(const QString& x)
{
    const QString& digits = OrderKeyGenerator::digits;
    const QChar head = x[0];
    QString rest = x.mid(1);
    bool borrow = true;
    for (qsizetype i = rest.size() - 1; borrow && i >= 0; --i) {
        const int d = digitValue(rest[i]) - 1;
        if (d == -1) {
            rest[i] = digits.back();
        } else {
            rest[i] = digits[d];
            borrow = false;
        }
    }
    if (!borrow)
        return head + rest;
    if (head == QLatin1Char('a'))
        return QStringLiteral("Z") + digits.back();
    if (head == QLatin1Char('A'))
        return std::nullopt;
    const QChar previous(head.unicode() - 1);
    // The mirror image of the increment: "Z0" grows to "Yzz", while "b00" shrinks to "az".
    if (previous < QLatin1Char('Z'))
        rest += digits.back();
    else
        rest.chop(1);
    return previous + rest;
}

QString between(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (a)
        validate(*a);
    if (b)
        validate(*b);
    if (a && b && *a >= *b)
        throw Invalid {};
    if (!a) {
        if (!b)
            return QStringLiteral("a0");
        const QString ib = integerPart(*b);
        const QString fb = b->mid(ib.size());
        if (ib == smallestInteger)
            return ib + midpoint(QString(), fb);
        // When b has a fraction, its bare integer already sorts below it: "a1V" gives "a1".
        if (ib < *b)
            return ib;
        const auto res = decrementInteger(ib);
        if (!res)
            throw Invalid {};
        return *res;
    }
    const QString ia = integerPart(*a);
    const QString fa = a->mid(ia.size());
    if (!b) {
        const auto i = incrementInteger(ia);
        // The largest integer has no successor, so the key grows in the fraction instead.
        return i ? *i : ia + midpoint(fa, std::nullopt);
    }
    const QString ib = integerPart(*b);
    const QString fb = b->mid(ib.size());
    if (ia == ib)
        return ia + midpoint(fa, fb);
    const auto i = incrementInteger(ia);
    if (!i)
        throw Invalid {};
    // "a1" and "a3" give "a2". For "a1" and "a2" the successor equals the upper bound, so the
    // fraction grows instead and gives "a1V".
    if (*i < *b)
        return *i;
    return ia + midpoint(fa, std::nullopt);
}

} // namespace

std::optional<QString> OrderKeyGenerator::keyBetween(const std::optional<QString>& below,
                                                     const std::optional<QString>& above) const
{
    try {
        return between(below, above);
    } catch (const Invalid&) {
        return std::nullopt;
    }
}

bool OrderKeyGenerator::isValidKey(const QString& key)
{
    try {
        validate(key);
        return true;
    } catch (const Invalid&) {
        return false;
    }
}

} // namespace vantorel::db
