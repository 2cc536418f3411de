// Country codes to the flag images built into the resources.
#include "components/CountryFlags.h"

#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(FlagAssetFor, TwoLetterCodesOfKnownCountriesHaveAnImageInAnyCase)
{
    struct Case {
        QString code;
        QString asset;
    };
    const Case cases[] = {
        { u"de"_s, u"qrc:/qt/qml/Vantorel/Components/flags/de.png"_s },
        { u"DE"_s, u"qrc:/qt/qml/Vantorel/Components/flags/de.png"_s },
        { u"Us"_s, u"qrc:/qt/qml/Vantorel/Components/flags/us.png"_s },
        { u"JP"_s, u"qrc:/qt/qml/Vantorel/Components/flags/jp.png"_s },
        // No flag for a two-letter code that names no country, nor for the
        // placeholder of an unknown one.
        { u"XK"_s, QString() },
        { u"ZZ"_s, QString() },
        // Not two letters: a three-letter code, a file name, a path, digits, nothing.
        { u"USA"_s, QString() },
        { u"_wales"_s, QString() },
        { u".."_s, QString() },
        { u"/d"_s, QString() },
        { u"12"_s, QString() },
        { u"D"_s, QString() },
        { QString(), QString() },
        // Letters outside ASCII do not fold onto a flag.
        { u"\u0131t"_s, QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(flagAssetFor(c.code), c.asset) << c.code.toStdString();
}

TEST(FlagAssetFor, TheImageIsScaledDownForTheResources)
{
    const QImage image(QUrl(flagAssetFor(u"fr"_s)).toString(QUrl::RemoveScheme).prepend(u':'));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 40);
    EXPECT_EQ(image.height(), 30);
}

} // namespace
