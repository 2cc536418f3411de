// The account pages follow the text-scale setting while they are shown: on
// each page, dialog and popup a user reaches, every text the panel draws
// takes the type scale times the user's scale, every icon half of it.
#include "../SignedInAppFixture.h"
#include "ItemTree.h"

#include "components/OverlayStack.h"
#include "components/Theme.h"
#include "store/ProviderContainer.h"

#include <QDir>
#include <QFont>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

class PanelTextScale : public test::SignedInAppFixture {
protected:
    struct Shown {
        QPointer<QQuickItem> item;
        int pixelSize = 0;
        bool icon = false;
        QString where;
    };

    void setScale(double scale)
    {
        ThemeProps props = m_app->container()->themeSettingProvider.value();
        props.textScale = TextScale { true, scale };
        m_app->container()->themeSettingProvider.set(props);
        // The theme takes the setting on the next turn, the bindings after it.
        const Theme* theme = Theme::create(qmlEngine(m_app->rootItem()), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(theme->textScale() - scale) < 1e-6; }, 5000));
        ASSERT_TRUE(test::runQueuedCalls());
    }

    static bool shownBelow(QQuickItem* item, QQuickItem* scope)
    {
        for (QQuickItem* up = item; up; up = up->parentItem()) {
            if (!up->isVisible() || up->opacity() == 0)
                return false;
            if (up == scope)
                return true;
        }
        return true;
    }

    // The shown texts of the panel's own QML files below the item.
    static QList<Shown> panelTexts(QQuickItem* scope)
    {
        QList<Shown> found;
        for (QQuickItem* item : test::itemsBelow(scope)) {
            if (!item->inherits("QQuickText") && !item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit"))
                continue;
            QQmlContext* context = qmlContext(item);
            const QString file = context ? context->baseUrl().toString() : QString();
            if (!file.contains(u"/Pages/Panel/"_s) || !shownBelow(item, scope))
                continue;
            const QFont font = item->property("font").value<QFont>();
            const QString text = item->property("text").toString();
            found.append({ item, font.pixelSize(), font.family() == Theme::iconFont(),
                file.section(u'/', -1) + u" \"" + text.left(30) + u"\" (" + item->objectName() + u")" });
        }
        return found;
    }

    // The shown panel texts that need more height than their own box or
    // their parent gives them: a box of a literal height that does not grow
    // with the text.
    static QStringList overflowing(QQuickItem* scope)
    {
        QStringList found;
        for (const Shown& s : panelTexts(scope)) {
            if (s.icon || s.item->property("text").toString().isEmpty())
                continue;
            const double needed = s.item->property("contentHeight").toDouble();
            QQuickItem* box = s.item->parentItem();
            const QRectF inBox = s.item->mapRectToItem(box, QRectF(0, 0, s.item->width(), needed));
            if (needed > s.item->height() + 1 || inBox.top() < -1 || inBox.bottom() > box->height() + 1)
                found << s.where + u": " + QString::number(needed) + u" high in " + QString::number(s.item->height())
                        + u", in a box of " + QString::number(box->height());
        }
        return found;
    }

    // On the shown item: every panel text grows with the scale set to 1.4,
    // and still fits its box there.
    void expectFollowsTheScale(QQuickItem* scope, const char* what, const QString& screenshot = {})
    {
        ASSERT_TRUE(scope) << what;
        setScale(1.0);
        ASSERT_TRUE(test::waitUntilAtRest(scope)) << what; // entrance animations end
        const QList<Shown> before = panelTexts(scope);
        EXPECT_FALSE(before.isEmpty()) << what;
        setScale(1.4);
        QStringList fixed;
        for (const Shown& s : before) {
            if (!s.item)
                continue;
            const int now = s.item->property("font").value<QFont>().pixelSize();
            // Texts take the full scale, icons half of it (a factor of 1.2).
            const double expected = s.pixelSize * (s.icon ? 1.2 : 1.4);
            if (std::abs(now - expected) > 1.0)
                fixed << s.where + u": " + QString::number(s.pixelSize) + u" → " + QString::number(now);
        }
        EXPECT_TRUE(fixed.isEmpty()) << what << " keeps its size:\n  " << fixed.join(u"\n  "_s).toStdString();
        // The layouts place the grown texts when they polish, before the next frame.
        EXPECT_TRUE(test::waitUntilAtRest(scope)) << what;
        const QStringList clipped = overflowing(scope);
        EXPECT_TRUE(clipped.isEmpty()) << what << " clips:\n  " << clipped.join(u"\n  "_s).toStdString();
        if (!screenshot.isEmpty()) {
            const QString folder = QStringLiteral(VANTOREL_BINARY_DIR "/screenshots");
            QDir().mkpath(folder);
            EXPECT_TRUE(m_window->grabWindow().save(QDir(folder).filePath(screenshot)));
        }
        setScale(1.0);
    }

    QQuickItem* waitShown(const QString& name, int wait = 10000)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(name) != nullptr; }, wait)) << name.toStdString();
        return shown(name);
    }
    // A pushed page, checked, then left by its back button.
    void checkPushed(const QString& opener, const QString& page)
    {
        clickShown(opener);
        QQuickItem* shownPage = waitShown(page);
        expectFollowsTheScale(shownPage, qPrintable(page));
        click(test::findItem(shownPage, u"backButton"_s));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(page) == nullptr; }, 5000)) << page.toStdString();
        closeToasts();
    }
};

TEST_F(PanelTextScale, EveryShownPanelTextFollowsTheSetting)
{
    start();
    expectFollowsTheScale(waitShown(u"PanelLoginPage"_s, 15000), "the login page");
    clickShown(u"registerButton"_s);
    QQuickItem* registerPage = waitShown(u"PanelRegisterPage"_s);
    expectFollowsTheScale(registerPage, "the register page");
    click(test::findItem(registerPage, u"backButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"PanelRegisterPage"_s) == nullptr; }, 5000));

    signIn();
    closeToasts();
    clickShown(u"navButton:panel"_s);
    expectFollowsTheScale(waitShown(u"PanelAlertPopup"_s), "the service's alert");
    clickShown(u"gotItButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return OverlayStack::app()->count() == 0; }, 5000));
    expectFollowsTheScale(waitShown(u"PanelHomePage"_s), "the panel home", u"panel-home-largest-text.png"_s);
    checkPushed(u"nodeChip"_s, u"PanelNodeListPage"_s);

    clickShown(u"navButton:account"_s);
    expectFollowsTheScale(waitShown(u"AccountTabView"_s), "the account page");
    checkPushed(u"ordersRow"_s, u"OrderHistoryPage"_s);
    checkPushed(u"invitesRow"_s, u"InvitesPage"_s);
    checkPushed(u"storeRow"_s, u"OnlineStorePage"_s);
    clickShown(u"signOutButton"_s);
    expectFollowsTheScale(waitShown(u"SignOutConfirmDialog"_s), "the sign-out dialog");
    clickShown(u"cancelButton"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"SignOutConfirmDialog"_s) == nullptr; }, 5000));

    clickShown(u"navButton:more"_s);
    expectFollowsTheScale(waitShown(u"PanelMoreView"_s), "the More page");
    checkPushed(u"ticketsButton"_s, u"TicketsPage"_s);
    checkPushed(u"preferencesTile"_s, u"PanelPreferencesPage"_s);
    checkPushed(u"basicSettingsTile"_s, u"PanelBasicSettingsPage"_s);
    checkPushed(u"aboutTile"_s, u"PanelAboutPage"_s);
}

} // namespace
