/*
 * Checks the contents of the four compiled language tables against fixed key counts, chosen texts
 * and the JSON data files. A test gets a table by its exact name, finds a message by key and calls
 * it with an argument list, mostly through the small helpers at the top. No language is loaded or
 * made current, so the tests share no changing state and can run in any order. English serves as
 * the reference for which keys exist and for spotting texts left untranslated.
 */
#include "l10n/LanguageMessages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;
using namespace vantorel::l10n;

namespace {

// These are exact table names, as the helpers below look them up without any matching by language.
const QStringList kLocales{u"en"_s, u"zh_CN"_s, u"ja"_s, u"ru"_s};
// Eight keys that are found in the Russian table alone. Together with zoom they make up the
// difference between 801 English and 810 Russian keys.
const QStringList kRussianOnly{u"backupAndRecovery"_s, u"backupAndRecoveryDesc"_s, u"localRecoveryDesc"_s,
    u"recovery"_s, u"recoveryAll"_s, u"recoveryProfiles"_s, u"recoverySuccess"_s, u"remoteRecoveryDesc"_s};
// Keys whose message takes arguments, in whichever table it stands. A key that gains or loses its
// arguments must be added or removed here, or ParameterisedUnderTheSameKeysEverywhere fails.
const QStringList kParameterised{u"nullTip"_s, u"urlTip"_s, u"emptyTip"_s, u"portTip"_s, u"numberTip"_s,
    u"existsTip"_s, u"commaTip"_s, u"deleteTip"_s, u"deleteMultipTip"_s, u"details"_s, u"panelCodeCopied"_s,
    u"panelSearchResults"_s, u"panelCouponSaved"_s, u"panelSelectedPlan"_s, u"panelTrafficResetDays"_s,
    u"panelProceedToPay"_s, u"panelGetPlanForFree"_s, u"minutesAgo"_s, u"hoursAgo"_s, u"daysAgo"_s,
    u"monthsAgo"_s, u"yearsAgo"_s, u"selectedCountTitle"_s, u"profilesNotReadable"_s, u"localProfilesNotReadable"_s, u"panelOrderNumberCopied"_s,
    u"davTimedOut"_s, u"davEndedEarly"_s, u"davStatus"_s, u"fileCannotRead"_s, u"fileCannotWrite"_s,
    u"fileCannotMove"_s, u"folderCannotMake"_s, u"backupDatabaseVersion"_s, u"qrCodeReaderUnavailable"_s,
    u"fileCannotCreate"_s, u"fileCannotCopy"_s, u"fileCannotDelete"_s, u"privateFolderCannotMake"_s,
    u"folderCannotRead"_s, u"fileToSaveMissing"_s, u"archiveCannotAdd"_s, u"archiveCannotDescribe"_s,
    u"databaseCopyCannotRead"_s};

// Returns a reference, so a missing table cannot be passed on as null. It throws instead, which
// GoogleTest by default reports as a failure of the running test.
const LanguageMessages& table(const QString& locale)
{
    const LanguageMessages* found = findLanguageMessagesExact(locale);
    if (!found)
        throw std::runtime_error("no table");
    return *found;
}

// A missing key gives the marker <absent> instead of a null access, so a test can state that a key
// must not exist.
QString text(const QString& locale, const QString& key, const QVariantList& arguments = {})
{
    const Message* message = table(locale).find(key);
    return message ? (*message)(arguments) : u"<absent>"_s;
}

// As sets, the keys compare without regard to the order in which a table lists them.
QSet<QString> keySet(const QString& locale)
{
    const QStringList keys = table(locale).keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

} // namespace

TEST(LanguageTables, KeySetsOfTheFourTables)
{
    const QSet<QString> english = keySet(u"en"_s);
    // Adding a key to the four tables means raising this count and the Russian one below.
    EXPECT_EQ(english.size(), 801);
    // The plus is a set union. If English gained zoom itself, this line would still pass, but the
    // count above would not.
    EXPECT_EQ(keySet(u"zh_CN"_s), english + QSet<QString>{u"zoom"_s});
    EXPECT_EQ(keySet(u"ja"_s), english + QSet<QString>{u"zoom"_s});
    QSet<QString> russian = english + QSet<QString>{u"zoom"_s};
    for (const QString& key : kRussianOnly)
        russian.insert(key);
    EXPECT_EQ(keySet(u"ru"_s), russian);
    // The sum is 801 shared keys, zoom and the eight Russian-only ones.
    EXPECT_EQ(keySet(u"ru"_s).size(), 810);
}

TEST(LanguageTables, KeysEnglishLacks)
{
    EXPECT_EQ(text(u"en"_s, u"zoom"_s), u"<absent>"_s);
    EXPECT_EQ(text(u"zh_CN"_s, u"zoom"_s), u"缩放"_s);
    EXPECT_EQ(text(u"ja"_s, u"zoom"_s), u"ズーム"_s);
    EXPECT_EQ(text(u"ru"_s, u"zoom"_s), u"Масштаб"_s);
    // Only Russian has this key, so the other three must answer with the marker and not with a
    // borrowed text.
    for (const QString& locale : {u"en"_s, u"zh_CN"_s, u"ja"_s})
        EXPECT_EQ(text(locale, u"recovery"_s), u"<absent>"_s) << locale.toStdString();
    EXPECT_EQ(text(u"ru"_s, u"recovery"_s), u"Восстановление"_s);
    EXPECT_EQ(text(u"ru"_s, u"recoveryProfiles"_s), u"Только восстановление профилей"_s);
    EXPECT_EQ(text(u"ru"_s, u"remoteRecoveryDesc"_s), u"Восстановление данных с WebDAV"_s);
}

TEST(LanguageTables, ParameterisedUnderTheSameKeysEverywhere)
{
    for (const QString& locale : kLocales) {
        const LanguageMessages& messages = table(locale);
        for (const QString& key : messages.keys()) {
            // Equality checks both directions: a listed key that takes no arguments fails, and so
            // does an unlisted key that takes some. The pointer from find is valid because the key
            // comes from the same table.
            EXPECT_EQ(messages.find(key)->takesArguments(), kParameterised.contains(key))
                << locale.toStdString() << " " << key.toStdString();
        }
    }
}

TEST(LanguageTables, TrafficResetInKeepsItsBraces)
{
    // Here {days} is plain text that stays in the result. The entry that puts in a number is
    // panelTrafficResetDays.
    const std::pair<QString, QString> expected[] = {
        {u"en"_s, u"Traffic resets in {days} days"_s},
        {u"zh_CN"_s, u"流量将在 {days} 天后重置"_s},
        {u"ja"_s, u"データは {days} 日後にリセットされます"_s},
        {u"ru"_s, u"Трафик сбросится через {days} дней"_s},
    };
    for (const auto& [locale, wanted] : expected) {
        const Message* message = table(locale).find(u"panelTrafficResetIn"_s);
        // This must be an ASSERT, since the lines after it read through the pointer.
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(message->takesArguments());
        // Arguments handed to a fixed text change nothing.
        EXPECT_EQ((*message)({42}), wanted);
    }
}

TEST(LanguageTables, FixedRowsAsGiven)
{
    struct Row {
        QString key, en, zh, ja, ru;
    };
    // The first four keys are spelled like table names but are ordinary entries that hold the
    // names of the languages.
    const Row rows[] = {
        {u"en"_s, u"English"_s, u"英语"_s, u"英語"_s, u"Английский"_s},
        {u"ja"_s, u"Japanese"_s, u"日语"_s, u"日本語"_s, u"Японский"_s},
        {u"ru"_s, u"Russian"_s, u"俄语"_s, u"ロシア語"_s, u"Русский"_s},
        {u"zh_CN"_s, u"Simplified Chinese"_s, u"中文简体"_s, u"簡体字中国語"_s, u"Упрощенный китайский"_s},
        {u"panelBasedOnOmbrix"_s, u"Based on Ombrix"_s, u"Tesmora基于Ombrix修改版本"_s, u"Ombrix をベースに改変"_s,
            u"На основе Ombrix"_s},
        {u"panelAcknowledgements"_s, u"Acknowledgements"_s, u"鸣谢Ombrix"_s, u"謝辞"_s, u"Благодарности"_s},
        {u"url"_s, u"URL"_s, u"URL"_s, u"URL"_s, u"URL"_s},
        {u"tun"_s, u"TUN"_s, u"虚拟网卡"_s, u"TUN"_s, u"TUN"_s},
        {u"action_tun"_s, u"TUN"_s, u"虚拟网卡"_s, u"TUN"_s, u"TUN"_s},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(text(u"en"_s, row.key), row.en);
        EXPECT_EQ(text(u"zh_CN"_s, row.key), row.zh);
        EXPECT_EQ(text(u"ja"_s, row.key), row.ja);
        EXPECT_EQ(text(u"ru"_s, row.key), row.ru);
    }
    // These two equal the English text on purpose and are therefore listed in keptInEnglish below.
    EXPECT_EQ(text(u"zh_CN"_s, u"fallback"_s), u"Fallback"_s);
    EXPECT_EQ(text(u"ru"_s, u"logcat"_s), u"Logcat"_s);
}

// A translated table shows English only where the texts are meant to stay
// English; anything else equal to the English text is a missed translation.
TEST(LanguageTables, TranslationsNeverFallBackToEnglish)
{
    // Keys that may equal the English text, by table. English has no row because it is what the
    // others are compared with. A new text that is meant to stay English has to be added here.
    const std::map<QString, QSet<QString>> keptInEnglish = {
        {u"zh_CN"_s, {u"url"_s, u"fallback"_s}},
        {u"ja"_s, {u"url"_s, u"tun"_s, u"action_tun"_s}},
        {u"ru"_s, {u"url"_s, u"tun"_s, u"action_tun"_s, u"logcat"_s}},
    };
    const LanguageMessages& english = table(u"en"_s);
    for (const auto& [locale, allowed] : keptInEnglish) {
        const LanguageMessages& translated = table(locale);
        // The walk follows the English keys, so zoom and the Russian-only keys are not compared;
        // they have no English text to match.
        for (const QString& key : english.keys()) {
            // These messages need arguments to form a text, and the calls below pass none.
            if (english.find(key)->takesArguments())
                continue;
            // Reading through the pointer relies on each translated table having the English keys,
            // which KeySetsOfTheFourTables checks.
            const QString translation = (*translated.find(key))();
            // An empty text fails even for the keys that are allowed to stay English.
            EXPECT_FALSE(translation.isEmpty()) << locale.toStdString() << " " << key.toStdString();
            if (!allowed.contains(key)) {
                EXPECT_NE(translation, (*english.find(key))()) << locale.toStdString() << " " << key.toStdString();
            }
        }
    }
}

TEST(LanguageTables, DataCollectionContentKeepsItsLineBreaks)
{
    // Two line breaks make three lines of text in each language.
    for (const QString& locale : kLocales)
        EXPECT_EQ(text(locale, u"dataCollectionContent"_s).count(u'\n'), 2) << locale.toStdString();
}

TEST(LanguageTables, EnglishTextsAsWritten)
{
    // Spaces and punctuation are part of the texts: the one for ago begins with a space, and the
    // one for connectivity ends in a full-width colon. Some entries differ from the default built
    // into their getter, such as panelTicketLevelLow, which reads Normal here and Low without a
    // table.
    const std::pair<QString, QString> expected[] = {
        {u"tip"_s, u"tip"_s},
        {u"ago"_s, u" Ago"_s},
        {u"entries"_s, u" entries"_s},
        {u"connectivity"_s, u"Connectivity："_s},
        {u"panelTicketLevelLow"_s, u"Normal"_s},
        {u"panelTicketLevelMedium"_s, u"Urgent"_s},
        {u"panelTicketLevelHigh"_s, u"Critical"_s},
        {u"panelAvailableBalance"_s, u"Available Balance"_s},
        {u"subSyncing"_s, u"Syncing…"_s},
        {u"panelNetworkError"_s, u"Network error, please try again later"_s},
        {u"panelNetworkErrorRetry"_s, u"Network error, please try again later"_s},
        {u"panelReferral"_s, u"Invite Friends"_s},
        {u"panelReferralTitle"_s, u"Invite Friends"_s},
        {u"panelResetPackageConfirm"_s,
            u"A traffic reset pack does not extend your plan duration — it only resets your current traffic. "
            u"Confirm purchase?"_s},
        {u"dataCollectionContent"_s,
            u"This app uses Firebase Crashlytics to collect crash information to improve app stability.\n"
            u"The collected data includes device information and crash details, but does not contain personal "
            u"sensitive data.\nYou can disable this feature in settings."_s},
    };
    for (const auto& [key, wanted] : expected)
        EXPECT_EQ(text(u"en"_s, key), wanted) << key.toStdString();
}

// Each compiled table answers its data file's texts exactly (escapes,
// non-Latin scripts and line breaks survive the generation).
TEST(LanguageTables, TablesAreTheirDataFiles)
{
    for (const QString& locale : kLocales) {
        QFile file(QStringLiteral(VANTOREL_SOURCE_DIR "/src/l10n/data/") + locale + u".json"_s);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << locale.toStdString();
        // A file that does not parse gives an empty object, which the size check below then
        // rejects.
        const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();
        // The loop walks the data file, so it would not notice extra entries in the table. The
        // equal count does.
        ASSERT_EQ(data.size(), table(locale).size()) << locale.toStdString();
        for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
            // Entries that are objects hold a text with arguments or plural forms and cannot be
            // compared as one string. ParameterisedForms covers examples of them.
            if (it.value().isString()) {
                EXPECT_EQ(text(locale, it.key()), it.value().toString()) << it.key().toStdString();
            }
        }
    }
}

TEST(LanguageTables, ParameterisedForms)
{
    struct Case {
        QString locale, key;
        QVariantList arguments;
        QString expected;
    };
    // Arguments are given by position: {3, 10} fills the filtered count first, then the total.
    // Words go in exactly as passed, and in panelGetPlanForFree the 0 after the currency sign
    // comes from the text itself. English uses its singular for 1 alone, so 0 and 21 both read
    // days; Japanese words 1 month like any other number.
    const Case cases[] = {
        {u"en"_s, u"panelSearchResults"_s, {3, 10}, u"Found 3 / 10 records"_s},
        {u"zh_CN"_s, u"panelSearchResults"_s, {3, 10}, u"搜索到 3 / 10 条"_s},
        {u"ja"_s, u"panelSearchResults"_s, {3, 10}, u"3 / 10 件見つかりました"_s},
        {u"ru"_s, u"panelSearchResults"_s, {3, 10}, u"Найдено 3 / 10 записей"_s},
        {u"en"_s, u"panelGetPlanForFree"_s, {u"$"_s}, u"$0 Get Plan"_s},
        {u"ja"_s, u"panelGetPlanForFree"_s, {u"¥"_s}, u"¥0 プランを取得"_s},
        {u"en"_s, u"details"_s, {u"Proxy"_s}, u"Proxy details"_s},
        {u"zh_CN"_s, u"details"_s, {u"代理"_s}, u"代理详情"_s},
        {u"ja"_s, u"details"_s, {u"プロキシ"_s}, u"プロキシ詳細"_s},
        {u"ru"_s, u"details"_s, {u"прокси"_s}, u"Детали прокси"_s},
        {u"ja"_s, u"panelCouponSaved"_s, {u"¥5"_s}, u"クーポン適用済み、¥5 節約"_s},
        {u"ja"_s, u"panelCodeCopied"_s, {u"AB12"_s}, u"招待コード AB12 をコピーしました"_s},
        {u"en"_s, u"panelTrafficResetDays"_s, {12}, u"Traffic resets in 12 days"_s},
        {u"ru"_s, u"panelTrafficResetDays"_s, {12}, u"Трафик сбросится через 12 дней"_s},
        {u"en"_s, u"nullTip"_s, {u"rules"_s}, u"No rules yet"_s},
        {u"zh_CN"_s, u"nullTip"_s, {u"规则"_s}, u"暂无规则"_s},
        {u"ru"_s, u"nullTip"_s, {u"Правила"_s}, u"Правила пока отсутствуют"_s},
        {u"en"_s, u"deleteTip"_s, {u"profile"_s}, u"Are you sure you want to delete the current profile?"_s},
        {u"zh_CN"_s, u"deleteMultipTip"_s, {u"配置"_s}, u"确定删除选中的配置吗？"_s},
        {u"en"_s, u"portTip"_s, {u"Port"_s}, u"Port must be between 1024 and 49151"_s},
        {u"en"_s, u"selectedCountTitle"_s, {4}, u"4 items have been selected"_s},
        {u"ru"_s, u"selectedCountTitle"_s, {4}, u"Выбрано 4 элементов"_s},
        {u"zh_CN"_s, u"daysAgo"_s, {3}, u"3 天前"_s},
        {u"ja"_s, u"daysAgo"_s, {3}, u"3日前"_s},
        {u"ja"_s, u"monthsAgo"_s, {1}, u"1ヶ月前"_s},
        {u"en"_s, u"daysAgo"_s, {1}, u"1 day ago"_s},
        {u"en"_s, u"daysAgo"_s, {0}, u"0 days ago"_s},
        {u"en"_s, u"daysAgo"_s, {2}, u"2 days ago"_s},
        {u"en"_s, u"daysAgo"_s, {21}, u"21 days ago"_s},
        // Large values stay plain digits, without grouping.
        {u"en"_s, u"panelSearchResults"_s, {qint64(12345), qint64(1234567)}, u"Found 12345 / 1234567 records"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.locale, c.key, c.arguments), c.expected) << c.locale.toStdString() << " " << c.key.toStdString();
}

TEST(LanguageTables, OneObjectPerLanguage)
{
    const LanguageMessages* first = findLanguageMessagesExact(u"ja"_s);
    ASSERT_NE(first, nullptr);
    // The address must stay the same from call to call, because a table's identity is compared by
    // pointer, as when a language is switched back.
    EXPECT_EQ(findLanguageMessagesExact(u"ja"_s), first);
    // The lookup that falls back to the language ends at the same object as the exact one.
    EXPECT_EQ(findLanguageMessages(u"ja_JP"_s), first);
    EXPECT_EQ(first->localeName(), u"ja"_s);
    for (const QString& locale : kLocales)
        EXPECT_EQ(table(locale).localeName(), locale);
}

TEST(LanguageTables, OnlyTheFourExactNames)
{
    // The exact lookup changes neither case nor separator and does not fall back: zh_cn, JA and
    // en_US fail here, though findLanguageMessages accepts them.
    for (const QString& name : {u"en_US"_s, u"zh"_s, u"zh_cn"_s, u"JA"_s, u"fr"_s, u""_s}) {
        EXPECT_EQ(findLanguageMessagesExact(name), nullptr) << name.toStdString();
        EXPECT_FALSE(hasLanguageMessages(name)) << name.toStdString();
    }
    for (const QString& name : kLocales)
        EXPECT_TRUE(hasLanguageMessages(name));
}
