/*
 * Checks how an install link turns into a URL and how such links reach a callback. The first test
 * runs the static parser over a table of links. The second drives one handler through its states:
 * links that arrive while nobody listens are held, handed over when a callback is registered, and
 * held again after cancelling. The callbacks append to local lists, so the expectations in between
 * show what has been delivered up to that point.
 */
#include "profiles/AppLinkHandler.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

TEST(AppLinkHandler, TakesOnlyInstallLinksWithAUrl)
{
    struct Case {
        const char* link;
        std::optional<QString> url;
    };
    // In the first row the url value is decoded once: %3A%2F%2F becomes ://, %2B a plus sign, and
    // %26 an ampersand that stays part of the value instead of starting another query item.
    const Case cases[] {
        { "clash://install-config?url=https%3A%2F%2Fsub.example.test%2Fapi%3Ftoken%3Da%2Bb%26flag%3D1",
            u"https://sub.example.test/api?token=a+b&flag=1"_s },
        { "clashmeta://install-config?name=x&url=http://plain.test/sub", u"http://plain.test/sub"_s },
        // The scheme is not looked at here; a second launch picks the schemes.
        { "other://install-config?url=https://a.test", u"https://a.test"_s },
        { "clash://install-config?name=x", std::nullopt },
        { "clash://open-config?url=https://a.test", std::nullopt },
        { "clash://install-config", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(AppLinkHandler::installUrlOf(QUrl(QString::fromUtf8(c.link))), c.url);
    }
}

TEST(AppLinkHandler, KeepsLinksThatComeBeforeTheHandler)
{
    AppLinkHandler links;
    QStringList installed;
    links.handleAppLink(QUrl(u"clash://install-config?url=https://early.test"_s));
    // This link has a url but another host, so it must be dropped and not held: the list filled
    // below has just the early link.
    links.handleAppLink(QUrl(u"clash://elsewhere?url=https://ignored.test"_s));
    EXPECT_FALSE(links.isListening());

    links.listenAppLinks([&](const QString& url) { installed.append(url); });
    // No event loop runs in between, so held links must be delivered within the listenAppLinks
    // call itself.
    EXPECT_EQ(installed, QStringList { u"https://early.test"_s });
    links.handleAppLink(QUrl(u"clash://install-config?url=https://later.test"_s));
    EXPECT_EQ(installed, (QStringList { u"https://early.test"_s, u"https://later.test"_s }));

    // After cancelling, links wait again for the next handler, not the old one.
    links.cancelAppLinks();
    links.handleAppLink(QUrl(u"clash://install-config?url=https://third.test"_s));
    EXPECT_EQ(installed.size(), 2);
    QStringList second;
    links.listenAppLinks([&](const QString& url) { second.append(url); });
    EXPECT_EQ(second, QStringList { u"https://third.test"_s });
}
