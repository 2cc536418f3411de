// The sign-in pages' checks: the password meter's levels and the e-mail pattern.
#include "pages/panel/auth/AuthChecks.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(AuthChecks, PasswordStrengthLevels)
{
    const std::pair<const char16_t*, int> cases[] = {
        { u"", 0 },
        { u"abc", 1 },
        { u"abcd", 2 },
        { u"abcdefgh", 3 },
        { u"abcdefghij", 3 },   // no digit
        { u"0123456789", 3 },   // no letter
        { u"abcdefgh12", 5 },
        { u"abcdefg12", 3 },    // nine long
        { u"ÄÖÜäöüßéè1", 3 },   // letters outside ASCII do not count
        { u"１２３４５６７８９ab", 3 }, // nor do full-width digits
        { u"😀😀", 2 },          // two emoji are four UTF-16 units
    };
    for (const auto& [text, level] : cases)
        EXPECT_EQ(passwordStrength(QString::fromUtf16(text)), level) << QString::fromUtf16(text).toStdString();
}

TEST(AuthChecks, EmailPattern)
{
    const std::pair<const char16_t*, bool> cases[] = {
        { u"user@example.com", true },
        { u"first.last+tag@mail-host.co.uk", true },
        { u"user@example.com.", true },
        { u"under_score@host_1.io", true },
        { u"user@example", false },
        { u"us er@example.com", false },
        { u"user@example.com ", false },
        { u"@example.com", false },
        { u"user@exa-mple.co-m", false },
        { u"user@@example.com", false },
        { u"üser@example.com", false },
        { u"user@example.com\nx@y.z", false },
        { u"", false },
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(isValidEmail(QString::fromUtf16(text)), valid) << QString::fromUtf16(text).toStdString();
}

} // namespace
