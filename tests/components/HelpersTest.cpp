// Text scale, sequence, link, emoji and image helpers of the components.
#include "components/ConnectivityListener.h"
#include "components/Links.h"
#include "components/RichText.h"
#include "components/Sequences.h"
#include "components/TextScaling.h"
#include "components/TextTools.h"
#include "components/Theme.h"
#include "components/ThemedSvgPicture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantorel;
using namespace vantorel::richtext;
using namespace Qt::Literals::StringLiterals;

namespace {

// Walks the range once and copies its elements, so sequences of different types can be compared
// with a plain vector. Elements must convert to std::string implicitly.
template <class R> std::vector<std::string> collect(R&& range)
{
    std::vector<std::string> out;
    for (const auto& x : range)
        out.push_back(x);
    return out;
}

// Puts special runs in square brackets, so one list of strings shows both where the runs are cut
// and which of them are links or emoji.
QStringList texts(const QList<TextRun>& runs)
{
    QStringList out;
    for (const TextRun& r : runs)
        out << (r.special ? u"["_s + r.text + u"]"_s : r.text);
    return out;
}

} // namespace

TEST(TextScale, EffectiveScaleIsClampedAndFallsBackToTheSystemFactor)
{
    // With the own scale off, the system factor 2.0 is used and cut to the upper limit 1.4. With
    // it on, 0.5 is raised to the lower limit 0.8, and 1.2 passes unchanged whatever the system
    // says.
    EXPECT_DOUBLE_EQ(textscale::effective(TextScale { false, 1.0 }, 2.0), 1.4);
    EXPECT_DOUBLE_EQ(textscale::effective(TextScale { true, 0.5 }, 1.0), 0.8);
    EXPECT_DOUBLE_EQ(textscale::effective(TextScale { true, 1.2 }, 2.0), 1.2);
    EXPECT_DOUBLE_EQ(textscale::effective(TextScale { false, 1.2 }, 0.9), 0.9);
}

TEST(TextScale, PaddingsFollowAtHalfStrength)
{
    // Half of the distance from 1 is applied: 1.4 gives 10 × 1.2 = 12, and 0.8 gives 10 × 0.9 = 9.
    EXPECT_DOUBLE_EQ(textscale::scaleSize(10, 1.4), 12.0);
    EXPECT_DOUBLE_EQ(textscale::scaleSize(10, 0.8), 9.0);
    // This one only ever shrinks: a scale above 1 leaves 16 as it is, while 0.8 gives 16 × 0.9 =
    // 14.4.
    EXPECT_DOUBLE_EQ(textscale::shrinkByTextScale(16, 1.4), 16.0);
    EXPECT_DOUBLE_EQ(textscale::shrinkByTextScale(16, 0.8), 14.4);
    // 31 against 100 comes back as 20 but 29 is kept, so the result drops between the two instead
    // of growing with the input.
    EXPECT_DOUBLE_EQ(textscale::adjustedTopPadding(31, 100), 20);
    EXPECT_DOUBLE_EQ(textscale::adjustedTopPadding(29, 100), 29);
}

TEST(TextScale, GetOrPutCachedComputesAbsentAndNoneValues)
{
    // The key exists but holds no value, which must count as a miss just like an absent key.
    QHash<QString, std::optional<double>> cache { { u"a"_s, std::nullopt } };
    int calls = 0;
    EXPECT_DOUBLE_EQ(textscale::getOrPutCached(cache, u"a"_s, [&] { ++calls; return 2.0; }), 2.0);
    // The 2.0 stored by the first call is returned, and the function that would give 3.0 is not
    // run.
    EXPECT_DOUBLE_EQ(textscale::getOrPutCached(cache, u"a"_s, [&] { ++calls; return 3.0; }), 2.0);
    EXPECT_EQ(calls, 1);
    // 80 percent of full opacity: 0.8 × 255 = 204.
    EXPECT_EQ(textscale::colorAt80Percent(QColor(Qt::red)).alpha(), 204);
}

TEST(TextScale, HeaderPaddingFollowsATextScaleChange)
{
    Theme theme(nullptr);
    ThemeProps props = theme.themeProps();
    props.textScale = TextScale { true, 0.8 };
    theme.setThemeProps(props);
    // The left padding starts from 16 and the top one from 24; both are multiplied by 0.9 at a
    // text scale of 0.8.
    EXPECT_DOUBLE_EQ(theme.headerPaddingLeft(), 14.4);
    EXPECT_DOUBLE_EQ(theme.headerPaddingTop(), 24 * 0.9);
    const double smallHeight = theme.bodyMediumHeight();

    // Attached after the first change of scale, so it counts only the step from 0.8 to 1.4.
    QSignalSpy spy(&theme, &Theme::textScaleChanged);
    props.textScale = TextScale { true, 1.4 };
    theme.setThemeProps(props);
    EXPECT_EQ(spy.count(), 1);
    // The header padding stops at its unscaled 16, while other sizes and the text height go on
    // growing with the scale.
    EXPECT_DOUBLE_EQ(theme.headerPaddingLeft(), 16.0);
    EXPECT_DOUBLE_EQ(theme.scaleSize(10), 12.0);
    EXPECT_GT(theme.bodyMediumHeight(), smallHeight);
}

TEST(ThemeTest, ModeSeedAndPureBlackChangeTheColoursAtOnce)
{
    Theme theme(nullptr);
    QSignalSpy spy(&theme, &Theme::colorsChanged);
    ThemeProps props = theme.themeProps();
    props.themeMode = ThemeMode::dark;
    props.primaryColor = 0xFFE11D48;
    props.schemeVariant = SchemeVariant::tonalSpot;
    // Three settings change in one call, and the colours are announced once, not once per setting.
    theme.setThemeProps(props);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(theme.dark());
    props.pureBlack = true;
    theme.setThemeProps(props);
    EXPECT_EQ(theme.surface(), QColor(Qt::black));
    // Pure black stays switched on in the props but has no effect in light mode, so the surface
    // must no longer be black below.
    props.themeMode = ThemeMode::system;
    theme.setThemeProps(props);
    theme.setSystemDark(false);
    EXPECT_FALSE(theme.dark());
    EXPECT_NE(theme.surface(), QColor(Qt::black));
}

TEST(ThemeTest, FollowsTheThemeSettingsProvider)
{
    // Declared before the theme that follows it, so it is still there when the theme is destroyed.
    StateProvider<ThemeProps> provider(u"themeSettingProvider"_s, defaultThemeProps());
    Theme theme(nullptr);
    theme.follow(provider);
    // The updater gets a copy and returns the new value. The theme picks it up with no further
    // call.
    provider.update([](ThemeProps p) { p.themeMode = ThemeMode::dark; return p; });
    EXPECT_TRUE(theme.dark());
}

TEST(Sequences, IntersperseChunkAndPad)
{
    using sequences::chunkItems;
    using sequences::intersperseItems;
    using sequences::padItems;
    const std::vector<std::string> three { "a", "b", "c" };
    // Separators go only between items, so a single item gets none.
    EXPECT_EQ(collect(intersperseItems(std::string("|"), std::vector<std::string> { "a" })),
        (std::vector<std::string> { "a" }));
    EXPECT_EQ(collect(intersperseItems(std::string("|"), three)),
        (std::vector<std::string> { "a", "|", "b", "|", "c" }));
    EXPECT_TRUE(collect(intersperseItems(std::string("|"), std::vector<std::string> {})).empty());

    std::vector<std::vector<int>> chunks;
    for (const auto& c : chunkItems(3, std::vector<int> { 1, 2, 3, 4, 5, 6, 7 }))
        chunks.push_back(c);
    // Seven items in chunks of three leave a last chunk of one; it is kept short, neither dropped
    // nor filled up.
    EXPECT_EQ(chunks, (std::vector<std::vector<int>> { { 1, 2, 3 }, { 4, 5, 6 }, { 7 } }));
    int empty = 0;
    for (const auto& c : chunkItems(3, std::vector<int> {})) {
        (void)c;
        ++empty;
    }
    // An empty input gives no chunk at all, not one empty chunk.
    EXPECT_EQ(empty, 0);

    // The filler receives the position in the result, not the number of fillers so far: after two
    // items the first one is f2, not f0.
    const auto filler = [](std::size_t i) { return std::string("f") + std::to_string(i); };
    EXPECT_EQ(collect(padItems(4, filler, std::vector<std::string> { "a", "b" })),
        (std::vector<std::string> { "a", "b", "f2", "f3" }));
    // The length is exact in both directions: six items are cut to four.
    EXPECT_EQ(collect(padItems(4, filler, std::vector<std::string> { "1", "2", "3", "4", "5", "6" })),
        (std::vector<std::string> { "1", "2", "3", "4" }));
}

TEST(RichTextTest, DetectsTheContentKind)
{
    // A text with both HTML tags and Markdown marks counts as HTML, so the tag check has to take
    // precedence.
    EXPECT_EQ(detectContentKind(u"Hello <b>**bold**</b>"_s), ContentKind::html);
    EXPECT_EQ(detectContentKind(u"Intro\n1. first"_s), ContentKind::markdown);
    EXPECT_EQ(detectContentKind(u"# Title"_s), ContentKind::markdown);
    EXPECT_EQ(detectContentKind(u"see [docs](https://a.b)"_s), ContentKind::markdown);
    // A lone less-than sign is not taken for a tag.
    EXPECT_EQ(detectContentKind(u"Just a sentence, 3 < 4."_s), ContentKind::plain);
}

TEST(RichTextTest, FindsLinksAndKeepsTrailingPunctuationPlain)
{
    EXPECT_EQ(texts(findLinks(u"Visit www.example.com."_s)), (QStringList { u"Visit "_s, u"[www.example.com]"_s, u"."_s }));
    // The query stays in the link, while the bracket and comma after it do not. The full-width
    // comma ends the second link although no space follows.
    EXPECT_EQ(texts(findLinks(u"a https://x.io/p?q=1), b http://y.cn，好"_s)),
        (QStringList { u"a "_s, u"[https://x.io/p?q=1]"_s, u"), b "_s, u"[http://y.cn]"_s, u"，好"_s }));
    // The scheme is recognised in capitals, and a non-ASCII letter ends the link.
    EXPECT_EQ(texts(findLinks(u"HTTPS://A.B中文"_s)), (QStringList { u"[HTTPS://A.B]"_s, u"中文"_s }));
    EXPECT_EQ(texts(findLinks(u"no links here"_s)), (QStringList { u"no links here"_s }));
}

TEST(RichTextTest, OpensOnlyWebLinks)
{
    QList<QUrl> opened;
    // The opener is passed in, so the test records the addresses instead of starting a browser.
    // Its return value is the one openLinkText() passes on for a web link.
    Links links([&](const QUrl& url) { opened << url; return true; });
    // Surrounding spaces are trimmed, and an address without a scheme gets https, as the recorded
    // list shows.
    EXPECT_TRUE(links.openLinkText(u"  www.example.com "_s));
    EXPECT_TRUE(links.openLinkText(u"http://a.b/c"_s));
    for (const QString& bad : { u"file:///etc/passwd"_s, u"javascript:alert(1)"_s, u"smb://host/share"_s,
             u"x-app://run"_s, u"not a url"_s, u""_s })
        EXPECT_FALSE(links.openLinkText(bad)) << bad.toStdString();
    // Exactly two entries: for the refused texts the opener was not even called.
    EXPECT_EQ(opened, (QList<QUrl> { QUrl(u"https://www.example.com"_s), QUrl(u"http://a.b/c"_s) }));
}

TEST(RichTextTest, DecodesDataUriImages)
{
    // The three refusals are a missing base64 marker, an empty payload and characters outside the
    // base64 alphabet.
    EXPECT_FALSE(decodeDataUriImage(u"data:image/png,xyz"_s));
    EXPECT_FALSE(decodeDataUriImage(u"data:image/png;base64,"_s));
    EXPECT_FALSE(decodeDataUriImage(u"data:image/png;base64,@@@"_s));
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    // The result is the payload as raw bytes; it is not loaded as a picture here.
    EXPECT_EQ(decodeDataUriImage(u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64())), png);
}

TEST(RichTextTest, SplitsEmojiRuns)
{
    // Two regional indicator characters make up one flag, so they must stay in one run; cut apart
    // they would show as two letters.
    const auto runs = splitEmoji(u"a\U0001F1E9\U0001F1EAb"_s);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[1], (TextRun { u"\U0001F1E9\U0001F1EA"_s, true }));
    // A keycap begins with an ordinary digit, and joined people contain a zero-width joiner and a
    // skin tone. Each sequence has to come out whole.
    EXPECT_EQ(texts(splitEmoji(u"1\uFE0F\u20E3 x \U0001F468\u200D\U0001F469\U0001F3FD!"_s)),
        (QStringList { u"[1\uFE0F\u20E3]"_s, u" x "_s, u"[\U0001F468\u200D\U0001F469\U0001F3FD]"_s, u"!"_s }));
    // Digits alone are not emoji, although a keycap starts with one.
    EXPECT_EQ(texts(splitEmoji(u"HK-01"_s)), (QStringList { u"HK-01"_s }));
    TextTools tools;
    EXPECT_TRUE(tools.emojiHtml(u"\U0001F1EF\U0001F1F5 <Tokyo>"_s).contains(u"Noto Color Emoji"_s));
    // The result is HTML, so markup characters in a name are escaped and appear as text.
    EXPECT_TRUE(tools.emojiHtml(u"<Tokyo>"_s).contains(u"&lt;Tokyo&gt;"_s));
}

TEST(RichTextTest, UsageTextOfASubscription)
{
    TextTools tools;
    // A total of 0 gives no usage text, even though traffic was counted.
    EXPECT_TRUE(tools.usageText(1, 2, 0, 0).isEmpty());
    EXPECT_TRUE(tools.usageText(1024, 1024, 4096, 0).endsWith(u"Long term effective"_s));
    // The time is midnight UTC at the start of 31 May 2024, which is still 30 May in zones west of
    // it. The check stops after the first digit of the day to fit both.
    const QString dated = tools.usageText(0, 0, 1024, 1717113600);
    EXPECT_TRUE(dated.contains(u" / "_s) && dated.contains(u" · 2024-05-3"_s)) << dated.toStdString();
}

TEST(ThemedSvg, RecoloursThePaletteColours)
{
    const QString svg = u"<svg fill=\"#E8DEF8\" stroke=\"#6750A4\"><rect fill=\"#FDF7FF\"/><path stroke=\"#C4C7C5\"/></svg>"_s;
    // Each of the four palette colours is replaced by the argument in its place, in fill and
    // stroke alike. The new values are written in lower case.
    const QString out = ThemedSvgPicture::recolour(svg, QColor(0x11, 0x22, 0x33), QColor(0xAA, 0xBB, 0xCC),
        QColor(0xFF, 0xFF, 0xFF), QColor(0x01, 0x02, 0x03));
    EXPECT_EQ(out, u"<svg fill=\"#112233\" stroke=\"#aabbcc\"><rect fill=\"#ffffff\"/><path stroke=\"#010203\"/></svg>"_s);
}

TEST(Connectivity, ResultsOfThePlatformAndRepeatedListsDropped)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    struct Case {
        R reachability;
        M medium;
        QString result;
    };
    // Being disconnected outweighs the medium, so Wi-Fi without a connection gives none. Local and
    // site reach already count as connected, and an unknown medium gives other.
    for (const Case& c : { Case { R::Disconnected, M::WiFi, u"none"_s }, Case { R::Online, M::WiFi, u"wifi"_s },
             Case { R::Local, M::Ethernet, u"ethernet"_s }, Case { R::Site, M::Cellular, u"mobile"_s },
             Case { R::Online, M::Bluetooth, u"bluetooth"_s }, Case { R::Unknown, M::Unknown, u"other"_s } })
        EXPECT_EQ(ConnectivityListener::resultsFor(c.reachability, c.medium), QStringList { c.result })
            << c.result.toStdString();

    ConnectivityListener listener;
    QSignalSpy changed(&listener, &ConnectivityListener::changed);
    listener.report({ u"wifi"_s });
    listener.report({ u"wifi"_s });
    listener.report({ u"none"_s });
    // Three reports give two signals, as the repeated wifi is dropped. The assertion stops the
    // test here because at(1) below needs the second one.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).toStringList(), QStringList { u"none"_s });
}
