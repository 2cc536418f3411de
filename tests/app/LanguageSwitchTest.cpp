// A change of language while pages and sheets are alive: the home shell
// keeps its pages, so each shown text must follow the language by itself.
#include "AppHostFixture.h"
#include "ItemTree.h"
#include "OnScreen.h"
#include "app/AppRuntime.h"
#include "store/ProviderContainer.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

class LanguageSwitchTest : public test::AppHostFixture {
protected:
    QQuickItem* root() const { return m_app->rootItem(); }

    // The page the shell shows for a label, once it is built.
    QQuickItem* waitForPage(const QString& label)
    {
        QQuickItem* page = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* loader = root()->findChild<QQuickItem*>(u"page:"_s + label);
            page = loader ? qvariant_cast<QQuickItem*>(loader->property("item")) : nullptr;
            return page != nullptr && test::isOnScreen(page);
        }, 10000)) << label.toStdString();
        return page;
    }

    // The desktop bar has no button for the dashboard or the proxies page:
    // the shell is switched to them by hand.
    void showWithoutButton(const QString& label)
    {
        QQuickItem* home = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (home = test::findItem(root(), u"HomeShell"_s)) != nullptr; }, 10000));
        QMetaObject::invokeMethod(qvariant_cast<QObject*>(home->property("model")), "showPageWithoutButton",
            Q_ARG(QString, label));
    }

    QQuickItem* waitForItem(const QString& name)
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            found = test::onScreenItem(m_window->contentItem(), name);
            return found != nullptr;
        }, 5000)) << name.toStdString();
        return found;
    }

    void click(QQuickItem* item) { ASSERT_TRUE(test::clickAtRest(m_window.get(), item)); }

    // What the user reads below the item: every visible text item's text.
    static QStringList shownTexts(QQuickItem* item)
    {
        QStringList texts;
        for (QQuickItem* at : test::itemsBelow(item)) {
            if (at->inherits("QQuickText") && test::isOnScreen(at))
                texts << at->property("text").toString();
        }
        return texts;
    }

    // Waits until every text is shown below the item.
    static ::testing::AssertionResult showsAll(QQuickItem* item, const QStringList& expected)
    {
        QStringList missing;
        const bool ok = QTest::qWaitFor([&] {
            const QStringList texts = shownTexts(item);
            missing.clear();
            for (const QString& text : expected) {
                if (!texts.contains(text))
                    missing << text;
            }
            return missing.isEmpty();
        }, 3000);
        if (ok)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "missing: " << missing.join(u" | "_s).toStdString()
                                             << "\nshown: " << shownTexts(item).join(u" | "_s).toStdString();
    }

    void chooseLanguage(const QString& locale)
    {
        AppSettingProps settings = m_app->container()->appSettingProvider.value();
        settings.locale = locale;
        m_app->container()->appSettingProvider.set(settings);
    }
};

TEST_F(LanguageSwitchTest, ShownPagesSheetsAndTheBarFollowTheLanguage)
{
    startApp([](AppRuntimeOptions& options) { options.runStartupSteps = false; }, 10000);
    ASSERT_EQ(m_app->stage(), AppRuntime::Stage::running) << qPrintable(m_app->initError());
    // The host shows the window the app draws in.
    m_window->show();
    m_window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_app->container()->authTokenProvider.set(u"token"_s);

    showWithoutButton(u"dashboard"_s);
    QPointer<QQuickItem> dashboard = waitForPage(u"dashboard"_s);
    ASSERT_TRUE(dashboard);
    // The network rows in the system proxy card's sheet.
    click(test::findItem(dashboard, u"card-systemProxyButton"_s));
    QPointer<QQuickItem> sheet = waitForItem(u"switchSheet-systemProxyButton"_s);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(showsAll(dashboard, { u"Dashboard"_s, u"Network speed"_s, u"Outbound mode"_s, u"Rule"_s }));
    EXPECT_TRUE(showsAll(sheet, { u"System proxy"_s, u"Bypass domain"_s }));

    chooseLanguage(u"ja"_s);
    ASSERT_TRUE(dashboard && sheet) << "nothing is built again";
    EXPECT_TRUE(showsAll(dashboard, { u"ダッシュボード"_s, u"ネットワーク速度"_s, u"アウトバウンドモード"_s, u"ルール"_s }));
    EXPECT_TRUE(showsAll(sheet, { u"システムプロキシ"_s, u"バイパスドメイン"_s }));
    EXPECT_TRUE(showsAll(root(), { u"ホーム"_s })) << "the navigation bar";

    // The proxies page with its style sheet, opened from the page's menu.
    // A tap on the barrier beside the side sheet closes it.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(40, m_window->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 5000));
    showWithoutButton(u"proxies"_s);
    QPointer<QQuickItem> proxies = waitForPage(u"proxies"_s);
    ASSERT_TRUE(proxies);
    EXPECT_TRUE(showsAll(proxies, { u"プロキシ"_s }));
    click(test::findItem(proxies, u"moreButton"_s));
    QQuickItem* entry = waitForItem(u"menuRow"_s);
    ASSERT_TRUE(entry && test::waitUntilAtRest(entry)) << "the menu opens";
    EXPECT_TRUE(showsAll(entry, { u"設定"_s }));
    click(entry);
    QPointer<QQuickItem> style = waitForItem(u"proxiesStyleSheet"_s);
    ASSERT_TRUE(style);
    EXPECT_TRUE(showsAll(style, { u"設定"_s, u"スタイル"_s, u"タブ"_s, u"リスト"_s }));

    chooseLanguage(u"ru"_s);
    ASSERT_TRUE(proxies && style) << "nothing is built again";
    EXPECT_TRUE(showsAll(style, { u"Настройки"_s, u"Стиль"_s, u"Вкладки"_s, u"Список"_s }));
    EXPECT_TRUE(showsAll(proxies, { u"Прокси"_s }));
    chooseLanguage(u"en"_s);
    EXPECT_TRUE(showsAll(style, { u"Settings"_s, u"Style"_s, u"Tab"_s, u"List"_s }));
    EXPECT_TRUE(showsAll(proxies, { u"Proxies"_s }));
}

} // namespace
