/*
 * Drives the state behind a page scaffold: the app bar search, the keyword filter and the floating
 * button. Searching needs a search state first; after that, opening, editing, closing and going
 * back change one shared state and report each text through its callback. Keyword changes are
 * signalled at once and then reported together later from the event loop, so that test has to
 * wait. The button's visibility follows from comparing successive scroll positions.
 */
#include "components/ScaffoldState.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// QTest's QTRY macros do not report to GoogleTest.
#define WAIT_FOR(expr) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, 5000)) << #expr

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

TEST(ScaffoldSearch, WithoutSearchStateNoButton)
{
    ScaffoldState state;
    EXPECT_FALSE(state.showSearchButton());
    // Without a search state the call has no effect, so back is not held up and handlePop() lets
    // the page go.
    state.openSearch();
    EXPECT_FALSE(state.isAppBarSearchActive());
    EXPECT_TRUE(state.handlePop());
}

TEST(ScaffoldSearch, CloseClearsFirstThenLeavesAndBackClosesOnlyTheSearch)
{
    ScaffoldState state;
    QStringList reported;
    state.setSearchState(AppBarSearchState { [&](const QString& q) { reported.append(q); }, false, std::nullopt });
    EXPECT_TRUE(state.appBarState().searchState->autoAddSearch);
    EXPECT_TRUE(state.showSearchButton());
    state.openSearch();
    EXPECT_TRUE(state.isAppBarSearchActive());
    EXPECT_EQ(state.appBarState().searchState->query, QString());

    state.editSearch(u"a"_s);
    state.editSearch(u"ab"_s);
    // The first press empties the text and reports that, but keeps the search open; with the text
    // already empty, the second press leaves the search.
    state.pressClose();
    EXPECT_TRUE(state.isAppBarSearchActive());
    EXPECT_EQ(state.searchText(), QString());
    EXPECT_EQ(reported, (QStringList { u"a"_s, u"ab"_s, QString() }));
    state.pressClose();
    EXPECT_FALSE(state.isAppBarSearchActive());

    // Back while searching closes the search (reporting the empty text) and keeps the page.
    state.openSearch();
    state.editSearch(u"x"_s);
    // Cleared so that the list afterwards holds just what going back reports.
    reported.clear();
    // False means that back was used up by closing the search and the page stays. The same call
    // further down returns true because no search is left to close.
    EXPECT_FALSE(state.handlePop());
    EXPECT_FALSE(state.isAppBarSearchActive());
    EXPECT_EQ(reported, QStringList { QString() });
    EXPECT_TRUE(state.handlePop());
    state.closeAppBarSearch(); // nothing while off
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(state.appBarState().toString().startsWith(u"AppBarState(actions: "_s));
    EXPECT_TRUE(state.appBarState().searchState->toString().startsWith(u"AppBarSearchState(onSearch: "_s));
}

TEST(ScaffoldSearch, UpdaterKeepNoneOrNew)
{
    ScaffoldState state;
    state.setSearchable(true);
    // The updater has three answers: Keep leaves the search state alone, an empty optional removes
    // it along with its button, and a filled one would replace it.
    state.updateAppBarSearchState([](const auto&) -> ScaffoldState::SearchUpdate { return ScaffoldState::Keep {}; });
    EXPECT_TRUE(state.showSearchButton());
    state.updateAppBarSearchState(
        [](const auto&) -> ScaffoldState::SearchUpdate { return std::optional<AppBarSearchState>(); });
    EXPECT_FALSE(state.showSearchButton());
}

TEST(ScaffoldKeywords, AddedOnceRemovedAndReportedAfterTheFrame)
{
    ScaffoldState state;
    QSignalSpy changed(&state, &ScaffoldState::keywordsChanged);
    QSignalSpy updated(&state, &ScaffoldState::keywordsUpdated);
    state.addKeyword(u"hk"_s);
    state.addKeyword(u"jp"_s);
    // A keyword already in the list is ignored: the list keeps its order and no third change is
    // signalled.
    state.addKeyword(u"hk"_s);
    EXPECT_EQ(state.keywords(), (QStringList { u"hk"_s, u"jp"_s }));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(updated.count(), 0);
    // The two additions are reported together, in one signal that carries the final list.
    WAIT_FOR((updated.count()) == (1));
    EXPECT_EQ(updated.at(0).at(0).toStringList(), (QStringList { u"hk"_s, u"jp"_s }));
    state.removeKeyword(u"nope"_s);
    state.removeKeyword(u"hk"_s);
    EXPECT_EQ(state.keywords(), QStringList { u"jp"_s });
    // Two additions and one removal make 3; removing the unknown keyword signals nothing.
    EXPECT_EQ(changed.count(), 3);
}

TEST(ScaffoldFab, HidesScrollingTowardsTheEnd)
{
    ScaffoldState state;
    EXPECT_TRUE(state.fabVisible());
    state.scrollPositionChanged(0);
    // Moving from 0 to 40 is towards the end and hides the button. An unchanged 40 leaves it as it
    // was, and dropping to 10 shows it again.
    state.scrollPositionChanged(40);
    EXPECT_FALSE(state.fabVisible());
    state.scrollPositionChanged(40); // idle
    EXPECT_FALSE(state.fabVisible());
    state.scrollPositionChanged(10);
    EXPECT_TRUE(state.fabVisible());
}
