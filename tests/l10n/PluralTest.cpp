/*
 * Checks how a count selects a plural form, first as a bare category and then as the finished text
 * of relative-time messages. The text tests look a language up by its exact name, find a message
 * by key and call it with the count as its one argument, so category choice and wording are
 * covered together. They read the language tables directly, without a registry.
 */
#include "l10n/LanguageMessages.h"
#include "l10n/PluralRules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vantorel::l10n;

namespace {

// An unknown key gives a null QString, so the caller's comparison fails with a readable text
// instead of a null message being called.
QString russian(const QString& key, qint64 count)
{
    const Message* message = findLanguageMessagesExact(u"ru"_s)->find(key);
    return message ? (*message)({count}) : QString();
}

} // namespace

TEST(Plural, RussianCategories)
{
    // The last two digits decide, not just the last one: 21 and 101 are One, but 11 and 111 are
    // Many. The sign is ignored, so -1 is One and -22 is Few.
    const std::pair<qint64, PluralCategory> cases[] = {
        {0, PluralCategory::Many}, {1, PluralCategory::One}, {2, PluralCategory::Few}, {4, PluralCategory::Few},
        {5, PluralCategory::Many}, {11, PluralCategory::Many}, {12, PluralCategory::Many},
        {14, PluralCategory::Many}, {21, PluralCategory::One}, {22, PluralCategory::Few},
        {25, PluralCategory::Many}, {101, PluralCategory::One}, {111, PluralCategory::Many},
        {112, PluralCategory::Many}, {1004, PluralCategory::Few}, {-1, PluralCategory::One},
        {-22, PluralCategory::Few},
    };
    for (const auto& [count, category] : cases)
        EXPECT_EQ(cardinalPluralCategory(u"ru", count), category) << count;
}

TEST(Plural, OtherLanguages)
{
    EXPECT_EQ(cardinalPluralCategory(u"en", 1), PluralCategory::One);
    for (qint64 count : {0, 2, 11, 21})
        EXPECT_EQ(cardinalPluralCategory(u"en", count), PluralCategory::Other) << count;
    for (qint64 count : {0, 1, 2, 21}) {
        EXPECT_EQ(cardinalPluralCategory(u"zh", count), PluralCategory::Other) << count;
        EXPECT_EQ(cardinalPluralCategory(u"ja", count), PluralCategory::Other) << count;
    }
    // Exactly one always takes the one form a message gives.
    EXPECT_EQ(messagePluralCategory(u"zh", 1), PluralCategory::One);
}

TEST(Plural, RussianRelativeTimes)
{
    struct Forms {
        QString key, one, few, many;
    };
    // The suffixes start with their own space because the expected text is the bare number joined
    // to them.
    const Forms forms[] = {
        {u"minutesAgo"_s, u" минута назад"_s, u" минуты назад"_s, u" минут назад"_s},
        {u"hoursAgo"_s, u" час назад"_s, u" часа назад"_s, u" часов назад"_s},
        {u"daysAgo"_s, u" день назад"_s, u" дня назад"_s, u" дней назад"_s},
        {u"monthsAgo"_s, u" месяц назад"_s, u" месяца назад"_s, u" месяцев назад"_s},
        {u"yearsAgo"_s, u" год назад"_s, u" года назад"_s, u" лет назад"_s},
    };
    for (const Forms& f : forms) {
        const std::pair<qint64, QString> expected[] = {
            {0, f.many}, {1, f.one}, {2, f.few}, {5, f.many}, {11, f.many},
            {21, f.one}, {22, f.few}, {25, f.many},
        };
        for (const auto& [count, suffix] : expected)
            EXPECT_EQ(russian(f.key, count), QString::number(count) + suffix) << f.key.toStdString() << " " << count;
    }
}

TEST(Plural, SingleFormLanguagesKeepTheirSpacing)
{
    const Message* chinese = findLanguageMessagesExact(u"zh_CN"_s)->find(u"hoursAgo"_s);
    const Message* japanese = findLanguageMessagesExact(u"ja"_s)->find(u"hoursAgo"_s);
    // Count 1 must read like the others, although a message sees it as One.
    for (qint64 count : {0, 1, 2, 21}) {
        EXPECT_EQ((*chinese)({count}), QString::number(count) + u" 小时前"_s);
        EXPECT_EQ((*japanese)({count}), QString::number(count) + u"時間前"_s);
    }
}
