// The global added-rules page over a real database file: the empty view and
// its actions, adding and editing through the rule dialog, selecting, the
// delete question, back, and a drag by the mouse whose order reads back
// from SQLite as shown.
#include "AwaitTask.h"
#include "SettingsPageFixture.h"

#include "components/MessageDialogModel.h"
#include "components/OverlayRoute.h"
#include "pages/settings/GlobalAddedRulesModel.h"
#include "pages/settings/SettingsPageServices.h"
#include "components/RuleEditDialogModel.h"
#include "pages/settings/SettingsPages.h"
#include "store/RuleMoves.h"
#include "store/db/AppDatabase.h"
#include "store/db/RulesDao.h"

#include <QSet>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

template <class T> T await(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

QStringList valuesOf(const QList<Rule>& rules)
{
    QStringList values;
    for (const Rule& rule : rules)
        values.append(rule.value);
    return values;
}

class GlobalRulesPage : public SettingsPage {
protected:
    void SetUp() override
    {
        SettingsPage::SetUp();
        database = std::make_unique<db::AppDatabase>(db::AppDatabase::databaseFilePath(home()));
        container->attachDatabase(*database);
        VT_WAIT_FOR(!container->globalRulesProvider.value().isLoading());
    }
    void TearDown() override
    {
        SettingsPage::TearDown();
        database.reset();
    }

    // Stored rules, top first, with their keys ("" for none).
    void seed(const QList<std::pair<QString, QString>>& rules)
    {
        qint64 id = 1000;
        for (const auto& [value, key] : rules) {
            const Rule rule { --id, value, std::nullopt };
            await(database->rulesDao().putRuleWithLink(rule, std::nullopt));
            if (!key.isEmpty())
                await(database->rulesDao().updateProfileRuleLinks(key, rule.id, std::nullopt));
        }
        VT_WAIT_FOR(shown().size() == rules.size());
    }
    QStringList shown() const { return valuesOf(container->globalRulesProvider.value().valueOr({})); }
    QStringList stored() { return valuesOf(await(database->rulesDao().rules(std::nullopt).get())); }
    // Until the list shows the table and stays so: each check reads the
    // table, a job answered after the watched runs queued before it.
    void settle()
    {
        const auto same = [&] { return shown() == stored(); };
        for (int quiet = 0; quiet < 3;) {
            ASSERT_TRUE(QTest::qWaitFor(same, 5000));
            quiet = same() ? quiet + 1 : 0;
        }
    }

    // The page, opened as the tools page's Added rules entry opens it.
    void openPage()
    {
        load("SettingsPages { id: pages }");
        SettingsPageServices services;
        services.scheduleApplyProfile = [this] { ++applies; };
        installSettingsPageServices(scene->engine, services);
        QMetaObject::invokeMethod(findChildPages(), "open", Q_ARG(QString, u"addedRules"_s));
        VT_WAIT_FOR(topPageName() == u"GlobalAddedRulesPage"_s);
        settle();
        ASSERT_TRUE(waitUntilEntered(stack->top()));
    }
    QObject* findChildPages() const
    {
        for (QObject* child : scene->root->findChildren<QObject*>()) {
            if (qobject_cast<SettingsPages*>(child))
                return child;
        }
        return nullptr;
    }
    GlobalAddedRulesModel* page() const
    {
        QQuickItem* content = stack->top() ? stack->top()->content() : nullptr;
        return content ? content->property("model").value<GlobalAddedRulesModel*>() : nullptr;
    }
    QList<QQuickItem*> rows() const
    {
        QList<QQuickItem*> found;
        for (int i = 0; i < stack->count(); ++i) {
            if (stack->at(i)->content() && stack->at(i)->content()->objectName() == u"GlobalAddedRulesPage") {
                for (QQuickItem* below : itemsBelow(stack->at(i)->content())) {
                    if (below->objectName() == u"ruleRow" && below->isVisible())
                        found.append(below);
                }
            }
        }
        std::sort(found.begin(), found.end(),
            [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        return found;
    }
    void clickCheckbox(int row)
    {
        QQuickItem* mark = findItem(rows().at(row), u"rowCheckbox"_s);
        ASSERT_TRUE(mark);
        ASSERT_TRUE(waitUntilSettled(mark));
        scene->click(mark);
    }
    bool visible(const QString& name) const
    {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    // A press on the row, a slow move by dy and a release, as a hand drags.
    void drag(QQuickItem* row, int dy)
    {
        const QPoint start = PageScene::centreOf(row);
        QTest::mousePress(&scene->window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(&scene->window, start + QPoint(0, dy * step / 20), 16);
        QTest::mouseRelease(&scene->window, Qt::LeftButton, {}, start + QPoint(0, dy));
    }
    MessageDialogModel* messageDialog() const { return topModel<MessageDialogModel>(); }

    std::unique_ptr<db::AppDatabase> database;
    // The applies of the current profile the page asked for.
    int applies = 0;
};

TEST(RuleStoredOrder, ANewRuleStandsWhereTheStoredOrderPutsIt)
{
    const QList<Rule> list { { 1, u"k2"_s, u"a2"_s }, { 2, u"k1"_s, u"a1"_s }, { 5, u"free5"_s, {} }, { 3, u"free3"_s, {} } };
    struct Case {
        Rule rule;
        QStringList expected;
    };
    const Case cases[] = {
        // Keyless: after every keyed rule, by id text descending among the keyless.
        { { 9, u"new9"_s, {} }, { u"k2"_s, u"k1"_s, u"new9"_s, u"free5"_s, u"free3"_s } },
        { { 4, u"new4"_s, {} }, { u"k2"_s, u"k1"_s, u"free5"_s, u"new4"_s, u"free3"_s } },
        // Keyed: by key.
        { { 8, u"keyed"_s, u"a1V"_s }, { u"k2"_s, u"keyed"_s, u"k1"_s, u"free5"_s, u"free3"_s } },
        // An edited rule keeps its place.
        { { 2, u"edited"_s, u"a1"_s }, { u"k2"_s, u"edited"_s, u"free5"_s, u"free3"_s } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(valuesOf(withRuleInStoredOrder(list, c.rule, std::nullopt)), c.expected) << c.rule.value.toStdString();

    // Link ids compare as text: a global one is the id ("31" > "3"), a
    // profile's ends in "_added" ("7_3_added" > "7_31_added").
    const QList<Rule> keyless { { 3, u"r3"_s, {} }, { 2, u"r2"_s, {} } };
    const Rule added { 31, u"r31"_s, {} };
    EXPECT_EQ(valuesOf(withRuleInStoredOrder(keyless, added, std::nullopt)), (QStringList { u"r31"_s, u"r3"_s, u"r2"_s }));
    EXPECT_EQ(valuesOf(withRuleInStoredOrder(keyless, added, 7)), (QStringList { u"r3"_s, u"r31"_s, u"r2"_s }));
}

TEST_F(GlobalRulesPage, AnEmptyListShowsTheEmptyViewAndAddedRulesStandInTheirStoredPlace)
{
    openPage();
    EXPECT_TRUE(visible(u"emptyState"_s));
    EXPECT_TRUE(visible(u"addButton"_s));
    EXPECT_FALSE(visible(u"deleteButton"_s));
    EXPECT_FALSE(visible(u"selectAllButton"_s));
    EXPECT_EQ(findItem(stack->top()->content(), u"emptyState"_s)->property("text").toString(), u"No Rule yet"_s);

    // Two rules with keys come from elsewhere; one added here stands below them at once.
    seed({ { u"DOMAIN,keyed-a.test,DIRECT"_s, u"a2"_s }, { u"DOMAIN,keyed-b.test,DIRECT"_s, u"a1"_s } });
    click(u"addButton"_s);
    VT_WAIT_FOR(topModel<RuleEditDialogModel>() != nullptr);
    click(u"content"_s);
    scene->typeText(u"new.test"_s);
    EXPECT_EQ(applies, 0);
    click(u"confirm"_s);
    VT_WAIT_FOR(shown().size() == 3);
    EXPECT_EQ(applies, 1) << "the core gets the new rule";
    const QStringList expected { u"DOMAIN,keyed-a.test,DIRECT"_s, u"DOMAIN,keyed-b.test,DIRECT"_s, u"DOMAIN,new.test,DIRECT"_s };
    EXPECT_EQ(shown(), expected) << "shown where it will be stored";
    settle();
    EXPECT_EQ(stored(), expected);
    EXPECT_FALSE(visible(u"emptyState"_s));
}

TEST_F(GlobalRulesPage, SelectionActionsTheDeleteQuestionAndBack)
{
    seed({ { u"DOMAIN,a.test,DIRECT"_s, QString() }, { u"DOMAIN,b.test,DIRECT"_s, QString() },
        { u"DOMAIN,c.test,DIRECT"_s, QString() } });
    openPage();
    ASSERT_EQ(rows().size(), 3);
    clickCheckbox(0);
    VT_WAIT_FOR(visible(u"deleteButton"_s));
    EXPECT_TRUE(visible(u"selectAllButton"_s));
    EXPECT_FALSE(visible(u"addButton"_s));
    saveScreenshot(scene->window, u"global-rules-page.png"_s);

    // Select all, and again: the selection empties and Add returns.
    click(u"selectAllButton"_s);
    VT_WAIT_FOR(page()->selected() == (QVariantList { true, true, true }));
    click(u"selectAllButton"_s);
    VT_WAIT_FOR(!page()->hasSelection());
    EXPECT_TRUE(visible(u"addButton"_s));

    // Back with a selection clears it and keeps the page; a second back closes it.
    clickCheckbox(1);
    VT_WAIT_FOR(page()->hasSelection());
    QTest::keyClick(&scene->window, Qt::Key_Escape);
    VT_WAIT_FOR(!page()->hasSelection());
    EXPECT_EQ(topPageName(), u"GlobalAddedRulesPage"_s);

    // Delete asks; Cancel keeps everything, Confirm deletes the selected rows from the database.
    clickCheckbox(0);
    clickCheckbox(2);
    click(u"deleteButton"_s);
    VT_WAIT_FOR(messageDialog() != nullptr);
    EXPECT_EQ(messageDialog()->message(), u"Are you sure you want to delete the selected Rule?"_s);
    click(u"cancel"_s);
    VT_WAIT_FOR(messageDialog() == nullptr);
    EXPECT_EQ(shown().size(), 3);
    click(u"deleteButton"_s);
    VT_WAIT_FOR(messageDialog() != nullptr);
    const int before = applies;
    click(u"confirm"_s);
    VT_WAIT_FOR(shown() == QStringList { u"DOMAIN,b.test,DIRECT"_s });
    EXPECT_EQ(applies, before + 1) << "the core loses the deleted rules";
    EXPECT_FALSE(page()->hasSelection());
    settle();
    EXPECT_EQ(stored(), QStringList { u"DOMAIN,b.test,DIRECT"_s });

    click(u"backButton"_s);
    VT_WAIT_FOR(topPageName() != u"GlobalAddedRulesPage"_s);
}

TEST_F(GlobalRulesPage, ADragAmongKeylessRulesReadsBackAsShownAndAnEditKeepsItsPlace)
{
    seed({ { u"DOMAIN,keyed.test,DIRECT"_s, u"a1"_s }, { u"DOMAIN,one.test,DIRECT"_s, QString() },
        { u"DOMAIN,two.test,DIRECT"_s, QString() }, { u"DOMAIN,three.test,DIRECT"_s, QString() } });
    openPage();
    QList<QQuickItem*> list = rows();
    ASSERT_EQ(list.size(), 4);
    // The first keyless rule below the third: among keyless neighbours.
    const double rowHeight = list.at(1)->height();
    drag(list.at(1), int(rowHeight * 1.6));
    const QStringList expected { u"DOMAIN,keyed.test,DIRECT"_s, u"DOMAIN,two.test,DIRECT"_s,
        u"DOMAIN,one.test,DIRECT"_s, u"DOMAIN,three.test,DIRECT"_s };
    VT_WAIT_FOR(shown() == expected);
    settle();
    EXPECT_EQ(stored(), expected) << "reread from the database";
    QSet<QString> keys;
    for (const Rule& rule : container->globalRulesProvider.value().valueOr({})) {
        if (rule.order) {
            EXPECT_FALSE(keys.contains(*rule.order)) << rule.order->toStdString();
            keys.insert(*rule.order);
        }
    }

    // A tap on a row edits it; the rule keeps its place and its key.
    const std::optional<QString> keyBefore = container->globalRulesProvider.value().valueOr({}).at(2).order;
    scene->click(rows().at(2));
    VT_WAIT_FOR(topModel<RuleEditDialogModel>() != nullptr);
    EXPECT_EQ(topModel<RuleEditDialogModel>()->content(), u"one.test"_s);
    topModel<RuleEditDialogModel>()->setContent(u"uno.test"_s);
    click(u"confirm"_s);
    VT_WAIT_FOR(shown().at(2) == u"DOMAIN,uno.test,DIRECT"_s);
    settle();
    EXPECT_EQ(stored().at(2), u"DOMAIN,uno.test,DIRECT"_s);
    EXPECT_EQ(container->globalRulesProvider.value().valueOr({}).at(2).order, keyBefore);
}

} // namespace
