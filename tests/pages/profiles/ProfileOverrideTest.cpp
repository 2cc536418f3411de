// The override page of a profile, opened from its card: the mode cards, the
// script choice, the profile's added rules (select, delete, back, the rule
// dialog, dragging) and the switches of the global rules for this profile.
#include "ProfilesPageFixture.h"
#include "ScopedLanguage.h"

#include "components/Theme.h"
#include "components/RuleEditDialogModel.h"
#include "store/db/AppDatabase.h"
#include "store/db/RulesDao.h"
#include "store/db/ScriptsDao.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Tests the override page of a profile by clicks, drags and dialogs, comparing what the page shows
// with what the tables hold. Rules are seeded through the database, then the page is opened and
// its rows are found by name from top to bottom. The shown list comes from a provider and the
// stored list from a new query, and the two can differ for a while after a change. Tests that
// depend on the order therefore wait until both agree before they take it as their starting point.
template <class T> T await(QFuture<T> future)
{
    // Waiting this way keeps the event loop running, so queued work can go on; calling result() at
    // once would block the thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
    // A future of void has no result to return, so this branch is compiled for other types only.
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

class ProfileOverride : public ProfilesPageFixture {
protected:
    // The scene is part of the target: the same profile id with RuleScene::disabled means the
    // global rules switched off for the profile. The optional is there because an empty target
    // means the global rules themselves.
    static std::optional<db::LinkTarget> added(qint64 profileId)
    {
        return db::LinkTarget { profileId, RuleScene::added };
    }
    // Stores the profile's rules, top to bottom, with their keys ("" for none).
    void seedRules(qint64 profileId, qint64 firstId, const QList<const char*>& keys)
    {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // Id and host both follow from firstId: with firstId 1 and three keys, the rules are
            // 1, 2 and 3 with hosts r1.test to r3.test.
            const Rule rule { firstId + i, u"DOMAIN,r%1.test,DIRECT"_s.arg(firstId + i), std::nullopt };
            await(m_database->rulesDao().putRuleWithLink(rule, added(profileId)));
            // The key belongs to the link between profile and rule, so it is written in a second
            // step, once the link exists.
            if (const QString key = QString::fromLatin1(keys.at(i)); !key.isEmpty())
                await(m_database->rulesDao().updateProfileRuleLinks(key, rule.id, added(profileId)));
        }
        // The count must equal the number of keys given, so the profile must have no added rules
        // before this call.
        VT_WAIT_FOR(shownRules(profileId).size() == keys.size());
    }
    // A provider without a value yet also gives an empty list, so empty can mean not loaded as
    // well as no rules.
    QList<Rule> shownRules(qint64 profileId)
    {
        return m_container->profileAddedRulesProvider(profileId).value().valueOr({});
    }
    // Queries the table on each call and so does not depend on what the page shows.
    QList<Rule> storedRules(const std::optional<db::LinkTarget>& target)
    {
        return await(m_database->rulesDao().rules(target).get());
    }
    // Keeps the order of the list, so comparing two results compares places as well as members.
    static QList<qint64> idsOf(const QList<Rule>& rules)
    {
        QList<qint64> ids;
        for (const Rule& rule : rules)
            ids.append(rule.id);
        return ids;
    }
    QList<QQuickItem*> rows(const QString& name) const
    {
        QList<QQuickItem*> found;
        // Items are found in tree order, which need not be the order on screen. Sorting by their y
        // in the scene makes index 0 the top row. Fetch the rows again after a change, since the
        // items may have moved or been replaced.
        collect(overlays()->top()->content(), name, found);
        std::sort(found.begin(), found.end(),
            [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        return found;
    }
    static void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
    {
        // A hidden item ends the search for everything below it, so rows of a hidden section are
        // not counted.
        if (!item || !item->isVisible())
            return;
        if (item->objectName() == name)
            found.append(item);
        for (QQuickItem* child : item->childItems())
            collect(child, name, found);
    }
    // Any other overlay on top gives null too, so a null result after confirming means that the
    // rule dialog has gone.
    RuleEditDialogModel* ruleDialog() const
    {
        OverlayRoute* top = overlays()->top();
        return top ? qobject_cast<RuleEditDialogModel*>(top->model()) : nullptr;
    }
    // Presses the row, drags it by dy in small steps and lets it go.
    void drag(QQuickItem* row, double dy)
    {
        const QPoint start = row->mapToScene(QPointF(row->width() / 3, row->height() / 2)).toPoint();
        QTest::mousePress(&m_scene->window, Qt::LeftButton, {}, start);
        // A drag is recognised from movement, so the way is split into 20 moves 16 ms apart. With
        // a dy of -100, each move goes 5 pixels further up.
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(&m_scene->window, start + QPoint(0, int(dy * i / steps)), 16);
        }
        QTest::mouseRelease(&m_scene->window, Qt::LeftButton, {}, start + QPoint(0, int(dy)));
    }
    // Until the list is the table's and stays so: each check reads the table,
    // a job answered after the watched runs queued before it.
    void settleRules(qint64 profileId)
    {
        // Compares whole rules and not just ids, so a text or key that is out of date counts as a
        // difference.
        const auto same = [&] { return shownRules(profileId) == storedRules(added(profileId)); };
        // Three agreeing checks in a row are needed, and one that differs sets the count back to
        // 0. A single match could be chance while an older result is still on its way.
        for (int quiet = 0; quiet < 3;) {
            ASSERT_TRUE(QTest::qWaitFor(same, 5000));
            quiet = same() ? quiet + 1 : 0;
        }
    }
};

} // namespace

TEST_F(ProfileOverride, ModeCardsFollowAChangeOfLanguage)
{
    // Fixes the starting language before the page is built, so the English text below can be
    // relied on.
    ScopedLanguage language(u"en"_s);
    const Profile profile = seedProfile(u"p"_s, QString(), sampleConfiguration());
    showPage();
    settle();
    ASSERT_TRUE(openOverride(profile.id));
    ASSERT_TRUE(textInTop(u"Standard"_s));
    // The page stays open, so its cards have to take up the new texts by themselves.
    language.load(u"ja"_s);
    VT_WAIT_FOR(textInTop(u"標準"_s));
    EXPECT_TRUE(textInTop(u"スクリプト"_s));
    EXPECT_FALSE(textInTop(u"Standard"_s));
}

TEST_F(ProfileOverride, ModeCardsAndTheScriptChoice)
{
    const Profile profile = seedProfile(u"p"_s, QString(), sampleConfiguration());
    // The ids are chosen by hand, so a stored choice can be compared with a plain 11 or 12.
    await(m_database->scriptsDao().upsertScript(Script { 11, u"first script"_s, DateTime::now() }));
    await(m_database->scriptsDao().upsertScript(Script { 12, u"second script"_s, DateTime::now() }));
    // One rule is enough to show at the end that a stay in script mode leaves the rules alone.
    seedRules(profile.id, 1, { "" });
    showPage();
    settle();
    ProfileOverrideModel* page = openOverride(profile.id);
    ASSERT_TRUE(page);
    // Gives an empty profile while the provider has none, so a check can read a field without
    // testing for null first.
    const auto storedProfile = [&] { return m_container->profileProvider(profile.id).value().value_or(Profile {}); };

    // A new profile opens in standard mode with its rules.
    EXPECT_TRUE(inTop(u"mode_standard"_s)->property("isSelected").toBool());
    EXPECT_FALSE(inTop(u"mode_script"_s)->property("isSelected").toBool());
    EXPECT_TRUE(inTop(u"standardSection"_s)->isVisible());
    EXPECT_FALSE(inTop(u"scriptSection"_s)->isVisible());
    EXPECT_EQ(inTop(u"modeDescription"_s)->property("text").toString(),
        u"Standard mode, override basic configuration, provide simple rule addition capability"_s);

    m_scene->click(inTop(u"mode_script"_s));
    VT_WAIT_FOR(inTop(u"scriptSection"_s)->isVisible());
    EXPECT_FALSE(inTop(u"standardSection"_s)->isVisible());
    VT_WAIT_FOR(stored().first().overwriteType == OverwriteType::script);
    VT_WAIT_FOR(rows(u"scriptRow"_s).size() == 2);

    // A tap chooses, a second tap on the same one clears; the radio follows.
    const auto checked = [&] {
        QList<bool> marks;
        for (QQuickItem* radio : rows(u"scriptRadio"_s))
            marks.append(radio->property("checked").toBool());
        return marks;
    };
    m_scene->click(rows(u"scriptRow"_s).at(1));
    VT_WAIT_FOR(storedProfile().scriptId == std::optional<qint64>(12));
    VT_WAIT_FOR(checked() == (QList<bool> { false, true }));
    // This tap lands on the radio and not on the row, so both have to lead to the same choice.
    m_scene->click(rows(u"scriptRadio"_s).at(1));
    VT_WAIT_FOR(!storedProfile().scriptId);
    VT_WAIT_FOR(checked() == (QList<bool> { false, false }));
    VT_WAIT_FOR(!stored().first().scriptId) << "stored as none";
    // A script is chosen again, so that there is a choice to keep when the mode goes back to
    // standard.
    m_scene->click(rows(u"scriptRadio"_s).at(0));
    VT_WAIT_FOR(stored().first().scriptId == std::optional<qint64>(11));

    // The scripts themselves are configured on the scripts page, a full page above.
    const int pages = overlays()->count();
    m_scene->click(inTop(u"scriptsLink"_s));
    VT_WAIT_FOR(overlays()->count() == pages + 1);
    // The name may belong to an item inside the content or to the content itself, so both are
    // accepted.
    VT_WAIT_FOR(inTop(u"ScriptsPage"_s) || overlays()->top()->content()->objectName() == u"ScriptsPage"_s);
    overlays()->top()->close();
    VT_WAIT_FOR(overlays()->count() == pages);

    // Back to standard: the rules are as they were, the script choice kept.
    m_scene->click(inTop(u"mode_standard"_s));
    VT_WAIT_FOR(inTop(u"standardSection"_s)->isVisible());
    EXPECT_EQ(rows(u"ruleRow"_s).size(), 1);
    VT_WAIT_FOR(stored().first().overwriteType == OverwriteType::standard);
    // Mode and script id are separate fields: the profile is in standard mode and still holds
    // script 11.
    EXPECT_EQ(stored().first().scriptId, std::optional<qint64>(11));
}

TEST_F(ProfileOverride, RulesAreSelectedDeletedAndEditedFromTheirRows)
{
    const Profile profile = seedProfile(u"p"_s, QString(), sampleConfiguration());
    // The first rule alone has a key, so the edit below can show that the key is kept, and the new
    // rule can be placed relative to it.
    seedRules(profile.id, 1, { "a5", "", "" });
    showPage();
    settle();
    ProfileOverrideModel* page = openOverride(profile.id);
    ASSERT_TRUE(page);
    VT_WAIT_FOR(rows(u"ruleRow"_s).size() == 3);

    // Rules are written in the app's monospace font, as code is.
    QQuickItem* title = findItem(rows(u"ruleRow"_s).at(0), u"rowTitle"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("font").value<QFont>().family(), Theme::monoFont());
    EXPECT_EQ(title->property("text").toString(), u"DOMAIN,r1.test,DIRECT"_s);

    // Delete, select all and add, in this order. A selection swaps them: { false, false, true }
    // becomes { true, true, false }.
    const auto actions = [&] {
        return QList<bool> { inTop(u"deleteRulesButton"_s)->isVisible(), inTop(u"selectAllButton"_s)->isVisible(),
            inTop(u"addRuleButton"_s)->isVisible() };
    };
    EXPECT_EQ(actions(), (QList<bool> { false, false, true }));
    m_scene->click(findItem(rows(u"ruleRow"_s).at(0), u"rowCheckbox"_s));
    VT_WAIT_FOR(page->hasSelection());
    EXPECT_EQ(actions(), (QList<bool> { true, true, false }));
    // Select all twice: everything, then nothing.
    m_scene->click(inTop(u"selectAllButton"_s));
    // There is one flag for each row, by its position in the list.
    EXPECT_EQ(page->selected(), (QVariantList { true, true, true }));
    m_scene->click(inTop(u"selectAllButton"_s));
    EXPECT_FALSE(page->hasSelection());
    EXPECT_EQ(actions(), (QList<bool> { false, false, true }));

    // The back button with a selection only clears it; the page stays.
    m_scene->click(findItem(rows(u"ruleRow"_s).at(2), u"rowCheckbox"_s));
    VT_WAIT_FOR(page->hasSelection());
    m_scene->click(inTop(u"backButton"_s));
    VT_WAIT_FOR(!page->hasSelection());
    // A close would have finished the route with the same click.
    EXPECT_FALSE(overlays()->top()->isFinished());
    EXPECT_TRUE(inTop(u"ProfileOverridePage"_s));

    // An edit from a tap on the row: the text changes, the key and the place stay.
    m_scene->click(findItem(rows(u"ruleRow"_s).at(0), u"rowArea"_s));
    VT_WAIT_FOR(ruleDialog());
    // The dialog takes the rule apart and offers the host alone; type and target stay, so the new
    // host gives DOMAIN,edited.test,DIRECT.
    EXPECT_EQ(ruleDialog()->content(), u"r1.test"_s);
    ruleDialog()->setContent(u"edited.test"_s);
    ruleDialog()->confirm();
    VT_WAIT_FOR(!ruleDialog() && storedRules(added(profile.id)).first().value == u"DOMAIN,edited.test,DIRECT"_s);
    const Rule edited = storedRules(added(profile.id)).first();
    // The same id shows that the rule was changed in place and not replaced by a new one.
    EXPECT_EQ(edited.id, 1);
    EXPECT_EQ(edited.order, std::optional<QString>(u"a5"_s));
    // A late result of the edit could otherwise change the list between the snapshot below and its
    // comparison.
    settleRules(profile.id);

    // A new rule has no key: it shows at once where it is stored, below the
    // keyed rule, and stays there.
    m_scene->click(inTop(u"addRuleButton"_s));
    VT_WAIT_FOR(ruleDialog());
    ruleDialog()->setContent(u"new.test"_s);
    ruleDialog()->confirm();
    VT_WAIT_FOR(shownRules(profile.id).size() == 4);
    // Taken before settling, so this is the list as first shown. It must equal the settled one, or
    // the new rule would have jumped once the table answered.
    const QList<Rule> shownAtOnce = shownRules(profile.id);
    EXPECT_EQ(shownAtOnce.first().id, 1);
    EXPECT_NE(shownAtOnce.first().value, u"DOMAIN,new.test,DIRECT"_s);
    settleRules(profile.id);
    EXPECT_EQ(shownRules(profile.id), shownAtOnce);

    // Deleting two asks once; Cancel keeps them and the selection, Confirm deletes both.
    m_scene->click(findItem(rows(u"ruleRow"_s).at(1), u"rowCheckbox"_s));
    m_scene->click(findItem(rows(u"ruleRow"_s).at(3), u"rowCheckbox"_s));
    VT_WAIT_FOR(page->selected() == (QVariantList { false, true, false, true }));
    // The ids are noted before the delete, because positions mean other rules afterwards.
    const QList<qint64> doomed { shownRules(profile.id).at(1).id, shownRules(profile.id).at(3).id };
    VT_WAIT_FOR(inTop(u"deleteRulesButton"_s));
    ASSERT_TRUE(waitUntilShown(inTop(u"deleteRulesButton"_s))); // the header lays out its new actions
    m_scene->click(inTop(u"deleteRulesButton"_s));
    VT_WAIT_FOR(messageDialog());
    EXPECT_EQ(messageDialog()->message(), u"Are you sure you want to delete the selected Rule?"_s);
    messageDialog()->cancel();
    VT_WAIT_FOR(!messageDialog());
    // The selection must outlive Cancel, as the next click on delete relies on it.
    EXPECT_TRUE(page->hasSelection());
    EXPECT_EQ(storedRules(added(profile.id)).size(), 4);
    m_scene->click(inTop(u"deleteRulesButton"_s));
    VT_WAIT_FOR(messageDialog());
    messageDialog()->confirm();
    VT_WAIT_FOR(storedRules(added(profile.id)).size() == 2);
    for (const Rule& rule : storedRules(added(profile.id)))
        EXPECT_FALSE(doomed.contains(rule.id));
    EXPECT_FALSE(page->hasSelection());

    // Back with nothing selected leaves the page.
    m_scene->click(inTop(u"backButton"_s));
    VT_WAIT_FOR(overlays()->count() == 0);
}

TEST_F(ProfileOverride, ADraggedRuleKeepsItsPlaceAfterReopeningTheDatabase)
{
    const Profile profile = seedProfile(u"p"_s, QString(), sampleConfiguration());
    seedRules(profile.id, 1, { "", "", "", "" });
    showPage();
    settle();
    ASSERT_TRUE(openOverride(profile.id));
    VT_WAIT_FOR(rows(u"ruleRow"_s).size() == 4);
    settleRules(profile.id);
    // The expected order starts from the settled list and gets the same moves as the rows, so the
    // test need not know how rules without a key are ordered.
    QList<qint64> expected = idsOf(shownRules(profile.id));

    // The bottom row dragged to the top by hand.
    QList<QQuickItem*> shown = rows(u"ruleRow"_s);
    // The way from the top of the last row to the top of the first, and 4 pixels more, so the row
    // ends above the first one.
    drag(shown.at(3), shown.at(0)->mapToScene({}).y() - shown.at(3)->mapToScene({}).y() - 4);
    // Rows a, b, c, d become d, a, b, c.
    expected.move(3, 0);
    VT_WAIT_FOR(idsOf(storedRules(added(profile.id))) == expected);
    settleRules(profile.id);
    EXPECT_EQ(idsOf(shownRules(profile.id)), expected);
    QSet<QString> keys;
    for (const Rule& rule : storedRules(added(profile.id))) {
        // A rule may have no key, so only the keys that exist are compared. Two equal keys would
        // leave the order of their rules open.
        if (rule.order) {
            EXPECT_FALSE(keys.contains(*rule.order)) << "a key repeated";
            keys.insert(*rule.order);
        }
    }

    // The second row dragged below the third.
    shown = rows(u"ruleRow"_s);
    drag(shown.at(1), shown.at(2)->mapToScene({}).y() - shown.at(1)->mapToScene({}).y() + 8);
    // Rows d, a, b, c become d, b, a, c. The drag ends 8 pixels below the top of the third row.
    expected.move(1, 2);
    VT_WAIT_FOR(idsOf(storedRules(added(profile.id))) == expected);
    settleRules(profile.id);

    // What another reader of the file finds is the order shown.
    db::AppDatabase reopened(db::AppDatabase::databaseFilePath(m_paths->getHomeDirPath()), db::Connection::Mode::ReadOnly);
    EXPECT_EQ(idsOf(await(reopened.rulesDao().rules(added(profile.id)).get())), expected);
    // Closing runs in the background, so it is waited for before the object goes out of scope.
    reopened.close().waitForFinished();
}

TEST_F(ProfileOverride, AFailedKeyWritePutsTheListBackAndSaysSo)
{
    const Profile profile = seedProfile(u"p"_s, QString(), sampleConfiguration());
    seedRules(profile.id, 1, { "", "", "" });
    showPage();
    settle();
    ProfileOverrideModel* page = openOverride(profile.id);
    ASSERT_TRUE(page);
    settleRules(profile.id);
    const QList<qint64> before = idsOf(shownRules(profile.id));
    // The trigger makes every UPDATE of the link table fail with this message, while reads still
    // work. It is created after the order before the move has been noted.
    await(m_database->database().run([](db::Connection& connection) {
        connection.execute(u"CREATE TRIGGER refuse BEFORE UPDATE ON profile_rule_mapping "
                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"_s);
    }));
    // Moving row 0 to place 2 changes the order, so at least one key has to be written, and that
    // write fails. Once the task has ended, the list must be back as it was.
    waitForTask(page->reorderProfileAddedRule(0, 2));
    EXPECT_EQ(idsOf(shownRules(profile.id)), before);
    EXPECT_EQ(idsOf(storedRules(added(profile.id))), before);
    VT_WAIT_FOR(m_toasts->hasMessage());
    // The database's own words have to reach the user, not just a general message.
    EXPECT_TRUE(m_toasts->currentText().contains(u"disk is full"_s)) << m_toasts->currentText().toStdString();
}

TEST_F(ProfileOverride, GlobalRulesAreSwitchedForThisProfileOnly)
{
    const Profile profile = seedProfile(u"p"_s, QString(), sampleConfiguration());
    const Profile other = seedProfile(u"other"_s, QString(), sampleConfiguration());
    showPage();
    settle();
    ASSERT_TRUE(openOverride(profile.id));

    // No global rules: the empty state.
    m_scene->click(inTop(u"globalRulesLink"_s));
    VT_WAIT_FOR(inTop(u"ProfileDisabledRulesPage"_s));
    // The page has to finish coming in before its content is judged.
    ASSERT_TRUE(waitUntilEntered(overlays()->top()));
    VT_WAIT_FOR(inTop(u"emptyState"_s)->isVisible());
    EXPECT_EQ(inTop(u"emptyState"_s)->property("text").toString(), u"No Rule yet"_s);

    // No target is given, which makes these global rules and not rules added to one profile. The
    // open page has to pick them up by itself.
    for (qint64 id : { 50, 51 })
        await(m_database->rulesDao().putRuleWithLink(Rule { id, u"DOMAIN,g%1.test,REJECT"_s.arg(id), std::nullopt }));
    VT_WAIT_FOR(rows(u"globalRuleRow"_s).size() == 2);
    EXPECT_FALSE(inTop(u"emptyState"_s)->isVisible());
    const auto switches = [&] {
        QList<bool> on;
        for (QQuickItem* s : rows(u"ruleSwitch"_s))
            on.append(s->property("checked").toBool());
        return on;
    };
    EXPECT_EQ(switches(), (QList<bool> { true, true }));
    // The rows are matched with this list by position, so the test need not assume that rule 50 is
    // on top.
    const QList<Rule> globals = m_container->globalRulesProvider.value().valueOr({});
    // What is stored are the rules switched off, as links in the disabled scene, so an empty list
    // means that every global rule is on.
    const auto disabledFor = [&](qint64 id) {
        return idsOf(storedRules(db::LinkTarget { id, RuleScene::disabled }));
    };

    // The switch turns a rule off; a tap on the card while off turns it on again.
    m_scene->click(rows(u"ruleSwitch"_s).at(0));
    VT_WAIT_FOR(disabledFor(profile.id) == QList<qint64> { globals.at(0).id });
    VT_WAIT_FOR(switches() == (QList<bool> { false, true }));
    // A tap on the card switches in both directions: this one turns the second rule off, which
    // makes two, and the next turns the first on again, which leaves only the second.
    m_scene->click(rows(u"globalRuleRow"_s).at(1));
    VT_WAIT_FOR(disabledFor(profile.id).size() == 2);
    m_scene->click(rows(u"globalRuleRow"_s).at(0));
    VT_WAIT_FOR(disabledFor(profile.id) == QList<qint64> { globals.at(1).id });
    EXPECT_TRUE(disabledFor(other.id).isEmpty()) << "another profile keeps every global rule";
    EXPECT_EQ(storedRules(std::nullopt).size(), 2) << "the global rules themselves stay";
}
