#pragma once

// The proxies page: the shown groups after the search, both layouts' models,
// columns and heights, the sticky header, fold, locate, selection and delay
// tests. The QML page binds to it and calls its methods.

#include "pages/main/proxies/DelayTester.h"
#include "pages/main/proxies/ProxiesLayoutMath.h"
#include "pages/main/proxies/ProxiesListModel.h"
#include "pages/main/proxies/ProxiesPageServices.h"
#include "pages/main/proxies/ProxyCardInfo.h"
#include "pages/main/proxies/ProxyCardsModel.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <vector>

namespace vantorel {

// Not final: QML derives from element types.
class ProxiesViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(ProxiesViewModel)
    Q_PROPERTY(bool isList READ isList NOTIFY styleChanged)
    Q_PROPERTY(int cardType READ cardType NOTIFY styleChanged)
    Q_PROPERTY(int iconStyle READ iconStyle NOTIFY styleChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY layoutChanged)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth WRITE setContentWidth NOTIFY layoutChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QStringList groupNames READ groupNames NOTIFY groupsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY groupsChanged)
    Q_PROPERTY(QString currentGroupName READ currentGroupName NOTIFY currentGroupChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentGroupChanged)
    Q_PROPERTY(bool hasProviders READ hasProviders NOTIFY providersChanged)
    Q_PROPERTY(vantorel::ProxiesListModel* listModel READ listModel CONSTANT)
    Q_PROPERTY(double listExtent READ listExtent NOTIFY groupsChanged)
    Q_PROPERTY(int stickyIndex READ stickyIndex NOTIFY stickyChanged)
    Q_PROPERTY(double stickyOffset READ stickyOffset NOTIFY stickyChanged)
    Q_PROPERTY(QVariantMap stickyHeader READ stickyHeader NOTIFY stickyChanged)
    Q_PROPERTY(QStringList testingGroups READ testingGroups NOTIFY testingChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The home shell shows this page; the search ends when it does not.
    Q_PROPERTY(bool onPage READ onPage NOTIFY onPageChanged)
    Q_PROPERTY(bool mobile READ mobile NOTIFY mobileChanged)

public:
    // A tap's switch reaches the core once the taps have stopped for this long.
    static constexpr std::chrono::milliseconds kChangeDebounce {600};

    explicit ProxiesViewModel(QObject* parent = nullptr);
    ~ProxiesViewModel() override;

    // Made by QML, it attaches to its engine's services (installProxiesPageServices).
    void attach(const ProxiesPageServices& services);

    bool isList() const;
    int cardType() const;
    int iconStyle() const;
    int columns() const;
    double cardHeight() const;
    double headerHeight() const;
    double contentWidth() const { return m_contentWidth; }
    void setContentWidth(double width);
    QString query() const;
    void setQuery(const QString& query);
    QStringList groupNames() const;
    bool empty() const { return m_shown.isEmpty(); }
    QString currentGroupName() const;
    int currentIndex() const;
    bool hasProviders() const;
    ProxiesListModel* listModel() const { return m_listModel; }
    double listExtent() const { return m_layout.extent; }
    int stickyIndex() const;
    double stickyOffset() const { return m_sticky.offset; }
    QVariantMap stickyHeader() const;
    QStringList testingGroups() const;
    bool loading() const;
    bool onPage() const;
    bool mobile() const;
    const QList<Group>& shownGroups() const { return m_shown; }
    const proxies::ListLayout& listLayout() const { return m_layout; }

    Q_INVOKABLE void setTextHeights(double titleMedium, double bodyMedium, double bodySmall, double labelSmall);
    // The cards of the shown group at index (tab layout); null when out of range.
    // Card updates still waiting for the event loop are made first.
    Q_INVOKABLE vantorel::ProxyCardsModel* cardsModel(int groupIndex);
    Q_INVOKABLE void setCurrentGroup(const QString& name);
    // The group sheet's choice: false when the name is no longer shown.
    Q_INVOKABLE bool chooseGroup(const QString& name);

    // A tap on a card: selects proxy in group and tells the core.
    Q_INVOKABLE void selectProxy(const QString& groupName, const QString& proxyName);
    Q_INVOKABLE void testCard(const QString& groupName, const QString& proxyName);
    // The header's delay test; headerKey tells the sticky header from the
    // list's own, as each has its own running flag.
    Q_INVOKABLE void testGroup(const QString& groupName, const QString& headerKey);
    Q_INVOKABLE void testCurrentGroup();
    QCoro::Task<void> delayTestGroup(QString groupName, QString headerKey);
    QCoro::Task<void> testCurrentGroupDelays();

    // Fold toggle: stores the unfold set and gives the position the list jumps to.
    Q_INVOKABLE double toggleFold(const QString& groupName, double pixels, double viewport, double maxExtent);
    Q_INVOKABLE void updateStickyHeader(double pixels);
    // Grid position of the tab layout's locate, -1 for none.
    Q_INVOKABLE double locateInTab(double maxExtent) const;
    Q_INVOKABLE double locateInList(const QString& groupName, double maxExtent) const;


    // The sheet helpers for the page's sheets and the providers view.
    Q_INVOKABLE void showSheet(QQmlComponent* content);
    Q_INVOKABLE void showResponsiveSheet(QQmlComponent* content);

    // A tab grid's scroll position, kept per profile and group for the
    // lifetime of the process.
    Q_INVOKABLE QString tabListKey(const QString& groupName) const;
    Q_INVOKABLE double storedPosition(const QString& key) const;
    Q_INVOKABLE void storePosition(const QString& key, double position);

    DelayTester* delayTester() const { return m_tester.get(); }

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void styleChanged();
    void layoutChanged();
    void queryChanged();
    void groupsChanged();
    void currentGroupChanged();
    void providersChanged();
    void stickyChanged();
    void testingChanged();
    void loadingChanged();
    void onPageChanged();
    void mobileChanged();
    // testCurrentGroup has finished (the floating button runs back).
    void currentGroupTestFinished();

private:
    void refresh();
    void refreshCards();
    // Delay results come in bursts: the cards are made again once per turn of
    // the event loop, not once per result.
    void scheduleCards();
    int indexOfShown(const QString& name) const;
    QVariantMap headerOf(int index) const;
    proxies::ProxyCardInfo cardOf(const Group& group, const Proxy& proxy) const;

    ProxiesPageServices m_services;
    ProviderContainer* m_container = nullptr;
    std::vector<Subscription> m_subscriptions;
    std::unique_ptr<DelayTester> m_tester;
    double m_contentWidth = 0;
    proxies::TextHeights m_heights {20, 20, 16, 16};
    QList<Group> m_shown;
    proxies::ListLayout m_layout;
    QList<ProxyCardsModel*> m_cardModels;
    ProxiesListModel* m_listModel = nullptr;
    ProxiesListHeaderSelectorState m_sticky {0.0, -1};
    double m_lastPixels = 0;
    QSet<QString> m_testing;
    bool m_cardsPending = false;
    // Counts tab rebuilds, so only the newest one selects its group.
};

} // namespace vantorel
