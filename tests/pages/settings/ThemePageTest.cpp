// The theme page offscreen: which mode, chip and language show selected for
// a stored configuration, and what a tap or a key on a focused button stores,
// over a real preferences file.
#include "ScopedLanguage.h"
#include "SettingsPageFixture.h"

#include "components/ThemeChoices.h"

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(ThemeChoices, TheSelectionRulesForAbsentKnownAndUnknownValues)
{
    const qint64 defaultColor = 0xFF2979FF;
    const qint64 rose = 0xFFE11D48;
    struct ColorCase {
        std::optional<qint64> stored;
        qint64 chip;
        bool selected;
    };
    const ColorCase colors[] = {
        { std::nullopt, defaultColor, true },
        { std::nullopt, rose, false },
        { defaultColor, defaultColor, true },
        { rose, rose, true },
        { rose, defaultColor, false },
        // Not in the palette: no chip.
        { 0xFF123456, defaultColor, false },
    };
    for (const ColorCase& c : colors)
        EXPECT_EQ(isPaletteColorSelected(c.stored, c.chip), c.selected) << c.chip;

    struct LanguageCase {
        std::optional<QString> stored;
        std::optional<QString> option;
        bool selected;
    };
    const LanguageCase languages[] = {
        { std::nullopt, std::nullopt, true },
        { std::nullopt, u"en"_s, false },
        { u"ja"_s, u"ja"_s, true },
        { u"ja"_s, std::nullopt, false },
        // A locale this page does not offer selects nothing, Auto included.
        { u"de"_s, std::nullopt, false },
        { u"de"_s, u"en"_s, false },
    };
    for (const LanguageCase& l : languages)
        EXPECT_EQ(isLanguageSelected(l.stored, l.option), l.selected) << l.stored.value_or(u"-"_s).toStdString();

    ASSERT_EQ(themeColorPalette().size(), 13);
    EXPECT_EQ(themeColorPalette().front().value, defaultColor);
    EXPECT_EQ(themeColorPalette().back().name, u"Yellow"_s);
    ASSERT_EQ(languageOptions().size(), 5);
    EXPECT_FALSE(languageOptions().front().code);
    EXPECT_EQ(languageOptions().at(2).code, u"zh_CN"_s);
}

class ThemePage : public SettingsPage {
protected:
    void open() { load("ThemeSettingsPage { anchors.fill: parent }"); }
    bool checked(const QString& name) const
    {
        QQuickItem* found = item(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found && found->property("checked").toBool();
    }
    // The names of the checked items among these.
    QStringList checkedOf(const QStringList& names) const
    {
        QStringList on;
        for (const QString& name : names) {
            if (checked(name))
                on.append(name);
        }
        return on;
    }
    static QStringList modes() { return { u"mode_light"_s, u"mode_dark"_s, u"mode_system"_s }; }
    static QStringList chips()
    {
        QStringList names;
        for (const PaletteColor& color : themeColorPalette())
            names.append(u"chip_"_s + color.name);
        return names;
    }
    static QStringList languages()
    {
        return { u"language_0"_s, u"language_1"_s, u"language_2"_s, u"language_3"_s, u"language_4"_s };
    }
};

TEST_F(ThemePage, AFreshConfigurationShowsSystemDefaultAndAuto)
{
    open();
    EXPECT_EQ(checkedOf(modes()), QStringList { u"mode_system"_s });
    EXPECT_EQ(checkedOf(chips()), QStringList { u"chip_Default"_s });
    EXPECT_EQ(checkedOf(languages()), QStringList { u"language_0"_s });
    // The chips in palette order, wrapping: Default first, the next to its right.
    EXPECT_LT(item(u"chip_Default"_s)->x(), item(u"chip_Rose"_s)->x());
    // The language grid: two per row, Русский alone in the third.
    EXPECT_EQ(item(u"language_0"_s)->y(), item(u"language_1"_s)->y());
    EXPECT_GT(item(u"language_2"_s)->y(), item(u"language_1"_s)->y());
    EXPECT_EQ(item(u"language_4"_s)->x(), item(u"language_0"_s)->x());
    saveScreenshot(scene->window, u"theme-page.png"_s);
}

TEST_F(ThemePage, AutoIsNamedInTheLanguageShownAndFollowsAChange)
{
    ScopedLanguage language(u"en"_s);
    open();
    auto nameOf = [&](const QString& option) {
        QQuickItem* name = findItem(item(option), u"languageName"_s);
        EXPECT_TRUE(name) << option.toStdString();
        return name ? name->property("text").toString() : QString();
    };
    EXPECT_EQ(nameOf(u"language_0"_s), u"Auto"_s);
    language.load(u"ja"_s);
    VT_WAIT_FOR(nameOf(u"language_0"_s) == u"自動"_s);
    // The languages keep their own names.
    EXPECT_EQ(nameOf(u"language_4"_s), u"Русский"_s);
}

TEST_F(ThemePage, TapsStoreTheirFieldAloneAndMoveTheMarks)
{
    open();
    const Config before = state->savedConfig();

    click(u"mode_dark"_s);
    VT_WAIT_FOR(checked(u"mode_dark"_s));
    EXPECT_EQ(checkedOf(modes()), QStringList { u"mode_dark"_s });

    click(u"chip_Rose"_s);
    VT_WAIT_FOR(checked(u"chip_Rose"_s));
    EXPECT_EQ(checkedOf(chips()), QStringList { u"chip_Rose"_s });

    click(u"language_3"_s);
    VT_WAIT_FOR(checked(u"language_3"_s));
    EXPECT_EQ(checkedOf(languages()), QStringList { u"language_3"_s });

    Config expected = before;
    expected.themeProps.themeMode = ThemeMode::dark;
    expected.themeProps.primaryColor = 0xFFE11D48;
    expected.appSettingProps.locale = u"ja"_s;
    EXPECT_EQ(state->savedConfig(), expected);

    // Default stores its value, which shows as no colour does; Auto removes the locale.
    click(u"chip_Default"_s);
    click(u"language_0"_s);
    VT_WAIT_FOR(checked(u"language_0"_s));
    EXPECT_EQ(checkedOf(chips()), QStringList { u"chip_Default"_s });
    expected.themeProps.primaryColor = 0xFF2979FF;
    expected.appSettingProps.locale.reset();
    EXPECT_EQ(state->savedConfig(), expected);

    // The current mode again changes nothing.
    click(u"mode_dark"_s);
    // What the tap would write is queued by then.
    ASSERT_TRUE(runQueuedCalls());
    EXPECT_EQ(state->savedConfig(), expected);
}

TEST_F(ThemePage, AColourOrLocaleOutsideTheTablesSelectsNothing)
{
    container->themeSettingProvider.update([](ThemeProps p) {
        p.primaryColor = 0xFF123456;
        return p;
    });
    container->appSettingProvider.update([](AppSettingProps p) {
        p.locale = u"de"_s;
        return p;
    });
    open();
    EXPECT_TRUE(checkedOf(chips()).isEmpty());
    EXPECT_TRUE(checkedOf(languages()).isEmpty());
    click(u"language_2"_s);
    VT_WAIT_FOR(checked(u"language_2"_s));
    EXPECT_EQ(container->appSettingProvider.value().locale, u"zh_CN"_s);
}

// The page's buttons are the platform's: Tab walks them, Space presses the
// focused one, as a tap would.
TEST_F(ThemePage, TabReachesTheButtonsAndSpacePressesTheFocusedOne)
{
    open();
    const auto tabTo = [this](const QString& name) {
        QQuickItem* target = item(name);
        for (int presses = 0; target && !target->hasActiveFocus() && presses < 40; ++presses) {
            QTest::keyClick(&scene->window, Qt::Key_Tab);
        }
        return target && target->hasActiveFocus();
    };
    ASSERT_TRUE(tabTo(u"mode_dark"_s));
    QTest::keyClick(&scene->window, Qt::Key_Space);
    VT_WAIT_FOR(checked(u"mode_dark"_s));
    EXPECT_EQ(state->savedConfig().themeProps.themeMode, ThemeMode::dark);

    // Further on: a chip, then a language, in the order they are laid out.
    ASSERT_TRUE(tabTo(u"chip_Emerald"_s));
    EXPECT_FALSE(item(u"mode_dark"_s)->hasActiveFocus());
    QTest::keyClick(&scene->window, Qt::Key_Space);
    VT_WAIT_FOR(checked(u"chip_Emerald"_s));
    ASSERT_TRUE(tabTo(u"language_4"_s));
    QTest::keyClick(&scene->window, Qt::Key_Space);
    VT_WAIT_FOR(checked(u"language_4"_s));
    const Config saved = state->savedConfig();
    EXPECT_EQ(saved.themeProps.primaryColor, std::optional<qint64>(0xFF059669));
    EXPECT_EQ(saved.appSettingProps.locale, u"ru"_s);
}

} // namespace
