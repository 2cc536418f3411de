#pragma once

#include "model/view/AppBarState.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <variant>

#include <QQuickItem>

namespace vantorel {

class ScaffoldState;

// What a view below a scaffold reaches: ScaffoldState.state (the nearest
// scaffold's state, or null) and ScaffoldState.addKeyword(text).
class ScaffoldAttached final : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_DISABLE_COPY_MOVE(ScaffoldAttached)
    Q_PROPERTY(vantorel::ScaffoldState* state READ state CONSTANT)
    Q_PROPERTY(bool fabVisible READ fabVisible NOTIFY fabVisibleChanged)

public:
    explicit ScaffoldAttached(QObject* attachee);
    ScaffoldState* state() const;
    bool fabVisible() const;
    Q_INVOKABLE void addKeyword(const QString& text);

Q_SIGNALS:
    void fabVisibleChanged();

private:
    QObject* m_attachee;
    mutable QPointer<ScaffoldState> m_state;
    mutable bool m_resolved = false;
};

// The state of one CommonScaffold: the app bar's search mode, the loading
// bar, the floating button's visibility and the keyword chips. Lives as long
// as the page's scaffold.
// Not final: QML makes its creatable types by deriving from them.
class ScaffoldState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(vantorel::ScaffoldAttached)
    Q_DISABLE_COPY_MOVE(ScaffoldState)
    // The page offers search (it gave the scaffold a search state).
    Q_PROPERTY(bool searchable READ searchable WRITE setSearchable NOTIFY appBarChanged)
    Q_PROPERTY(bool showSearchButton READ showSearchButton NOTIFY appBarChanged)
    Q_PROPERTY(bool searchActive READ isAppBarSearchActive NOTIFY appBarChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool fabVisible READ fabVisible NOTIFY fabVisibleChanged)
    Q_PROPERTY(QStringList keywords READ keywords NOTIFY keywordsChanged)

public:
    // The updater's answer that leaves the search state as it is.
    struct Keep {};
    using SearchUpdate = std::variant<Keep, std::optional<AppBarSearchState>>;

    explicit ScaffoldState(QObject* parent = nullptr);

    static ScaffoldAttached* qmlAttachedProperties(QObject* object) { return new ScaffoldAttached(object); }
    // The state of the nearest CommonScaffold above the item.
    static ScaffoldState* nearest(QObject* context);

    const AppBarState& appBarState() const { return m_appBar; }
    bool searchable() const { return m_searchable; }
    void setSearchable(bool searchable);
    // The page's search state field (none: no search); sets searchable.
    void setSearchState(std::optional<AppBarSearchState> state);
    bool showSearchButton() const { return m_appBar.searchState.has_value() && m_searchable; }
    bool isAppBarSearchActive() const { return m_appBar.searchState && m_appBar.searchState->query.has_value(); }
    QString searchText() const { return m_searchText; }
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    bool fabVisible() const { return m_fabVisible; }
    QStringList keywords() const { return m_keywords; }

    void updateAppBarSearchState(const std::function<SearchUpdate(const std::optional<AppBarSearchState>&)>& updater);

    // The search button: search on with an empty field.
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void clearAppBarSearchQuery();
    Q_INVOKABLE void closeAppBarSearch();
    // The close button: clears a field that holds text, else leaves search mode.
    Q_INVOKABLE void pressClose();
    // The user changed the search field.
    Q_INVOKABLE void editSearch(const QString& text);
    // The system back gesture: true when the page may close; while searching
    // it closes the search instead.
    Q_INVOKABLE bool handlePop();

    Q_INVOKABLE void addKeyword(const QString& text);
    Q_INVOKABLE void removeKeyword(const QString& text);
    // A scroll step in the body: towards the end hides the floating button,
    // towards the start shows it; no movement changes nothing.
    Q_INVOKABLE void scrolled(double towardsEnd);
    // The body's list moved to this offset (scrolled by the difference).
    Q_INVOKABLE void scrollPositionChanged(double offset);
    // The keyword row was built; reports the keywords after the frame.
    Q_INVOKABLE void keywordRowBuilt();

Q_SIGNALS:
    void appBarChanged();
    void searchTextChanged();
    void loadingChanged();
    void fabVisibleChanged();
    void keywordsChanged();
    // onSearch of the page's search state, for QML pages.
    void search(const QString& query);
    // onKeywordsUpdate.
    void keywordsUpdated(const QStringList& keywords);

private:
    void setAppBar(std::optional<AppBarSearchState> searchState);
    void reportSearch(const QString& text);
    std::optional<AppBarSearchState> withQuery(std::optional<QString> query) const;

    AppBarState m_appBar;
    bool m_searchable = false;
    QString m_searchText;
    bool m_loading = false;
    bool m_fabVisible = true;
    QStringList m_keywords;
    bool m_reportPending = false;
    std::optional<double> m_lastOffset;
};

} // namespace vantorel
