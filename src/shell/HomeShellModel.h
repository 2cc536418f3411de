#pragma once

#include "model/state/NavigationState.h"
#include "model/view/ViewEnums.h"
#include "shell/ShellContext.h"
#include "store/state/Subscription.h"

#include <QAbstractListModel>
#include <QQuickItem>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>


namespace vantorel {

// The home shell: the visible navigation items (one page each, in table
// order), the current index, the switch requests and the back decision.
// A change of the visible items moves, inserts and removes rows, so each
// label keeps its one page.
class HomeShellModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(HomeShellModel)
    Q_PROPERTY(vantorel::ShellContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int currentPageIndex READ currentPageIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY currentIndexChanged)
    // The page the view shows and the bar lights: the current label's, or,
    // while that has no button, the page the view was left on.
    Q_PROPERTY(int shownIndex READ shownIndex NOTIFY shownIndexChanged)
    Q_PROPERTY(bool animateToPage READ animateToPage NOTIFY animateToPageChanged)
    Q_PROPERTY(bool mobile READ mobile NOTIFY mobileChanged)
    // The page without a bar button that showPageWithoutButton put in place
    // of the strip; empty otherwise.
    Q_PROPERTY(QString offBarLabel READ offBarLabel NOTIFY offBarChanged)
    Q_PROPERTY(QUrl offBarSource READ offBarSource NOTIFY offBarChanged)

public:
    enum Roles { LabelRole = Qt::UserRole + 1, IconRole, CaptionKeyRole, KeepRole, PageSourceRole, OutlinedRole };

    explicit HomeShellModel(QObject* parent = nullptr);
    ~HomeShellModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    ShellContext* context() const { return m_context; }
    void setContext(ShellContext* context);
    int count() const { return int(m_items.size()); }
    // The highlighted button: 0 when the current label is not visible.
    int currentIndex() const { return int(m_state.currentIndex); }
    // The current label's position among the visible items, or -1.
    int currentPageIndex() const;
    QString currentLabel() const;
    int shownIndex() const { return m_shownIndex; }
    bool animateToPage() const { return m_animate; }
    bool mobile() const { return m_state.viewMode == ViewMode::mobile; }
    QString offBarLabel() const;
    QUrl offBarSource() const;

    // A tap on the bar's button.
    Q_INVOKABLE void switchToPage(int index);
    Q_INVOKABLE void switchToLabel(const QString& label);
    // Makes a label current and shows its page in place of the strip even
    // though the bar has no button for it. The app never calls it (the
    // desktop window cannot reach these pages); whole-app tests reach the
    // tools page, the dashboard and the proxies page through it.
    Q_INVOKABLE void showPageWithoutButton(const QString& label);
    // Whether a page view at this position must jump to currentPageIndex.
    Q_INVOKABLE bool needsJump(double position) const;
    // The shell's back: the navigator of the current page that goes back one
    // step, or none after the window close ran (the page had nowhere to go).
    Q_INVOKABLE QObject* handleShellBack(QQuickItem* currentPage, QQuickItem* shell);

    // Which view each page label shows; an unset (or empty) source shows an empty place.
    static void setPageSource(PageLabel label, const QUrl& source);
    static QUrl pageSource(PageLabel label);

Q_SIGNALS:
    void contextChanged();
    void countChanged();
    void currentIndexChanged();
    void animateToPageChanged();
    void mobileChanged();
    void offBarChanged();
    void shownIndexChanged();
    // Runs animateShellToPage in the view.
    void pageRequested(int index, bool immediate);

private:
    void applyState(const NavigationState& state);
    void onLabelChanged(PageLabel previous, PageLabel next);
    void updateShownIndex();
    void setOffBar(std::optional<PageLabel> label);

    QPointer<ShellContext> m_context;
    NavigationState m_state;
    QList<NavigationItem> m_items;
    bool m_animate = true;
    int m_shownIndex = 0;
    std::optional<PageLabel> m_offBar;
    std::vector<Subscription> m_subscriptions;
};

// The navigator that a back request in the item goes back on: the deepest
// StackView inside it, else above it, that has more than one page.
QObject* nearestNavigatorThatCanGoBack(QQuickItem* item);

} // namespace vantorel
