#pragma once

// The profiles page: the grid of profile cards, the current mark and the tap
// that makes a profile current, update all, the sort and add sheets, and the
// actions of each card's menu.

#include "components/OverlayStack.h"
#include "pages/profiles/ProfileCardsModel.h"
#include "pages/profiles/ProfilesPageServices.h"
#include "store/state/Subscription.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vantorel {


// Not final: QML derives from element types.
class ProfilesViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(ProfilesViewModel)
    Q_PROPERTY(vantorel::ProfileCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(bool hasProfiles READ hasProfiles NOTIFY profilesChanged)
    Q_PROPERTY(int columns READ columns NOTIFY profilesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool updating READ updating NOTIFY updatingChanged)
    // Where the sheets and dialogs open; the app-wide stack when none.
    Q_PROPERTY(vantorel::OverlayStack* overlayStack READ overlayStack WRITE setOverlayStack NOTIFY overlayStackChanged)

public:
    explicit ProfilesViewModel(QObject* parent = nullptr);
    ~ProfilesViewModel() override;

    void attach(const ProfilesPageServices& services);
    const ProfilesPageServices& services() const { return m_services; }

    ProfileCardsModel* cards() { return &m_cards; }
    bool hasProfiles() const { return m_cards.rowCount() > 0; }
    int columns() const;
    bool loading() const;
    bool updating() const { return m_updating; }
    OverlayStack* overlayStack() const { return m_stack; }
    void setOverlayStack(OverlayStack* stack);

    // A tap on a card: that profile becomes current.
    Q_INVOKABLE void select(const QString& key);
    // Refreshes every subscription profile at once; one run at a time.
    Q_INVOKABLE void updateAll();
    // The grid's scroll position, kept for the app's run while the page is rebuilt.
    Q_INVOKABLE double storedScroll() const;
    Q_INVOKABLE void storeScroll(double y);
    QCoro::Task<> updateAllProfiles();
    // The sheets, from their QML files.
    Q_INVOKABLE void openSheet(QQmlComponent* sheet);
    Q_INVOKABLE void openResponsive(QQmlComponent* sheet, const QVariantMap& properties = {});
    // The card menu's actions, by the card's key.
    Q_INVOKABLE void edit(const QString& key, QQmlComponent* form);
    Q_INVOKABLE void preview(const QString& key);
    Q_INVOKABLE void sync(const QString& key);
    Q_INVOKABLE void openOverride(const QString& key, QQmlComponent* page);
    Q_INVOKABLE void copyLink(const QString& key);
    Q_INVOKABLE void remove(const QString& key);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void profilesChanged();
    void loadingChanged();
    void updatingChanged();
    void overlayStackChanged();

private:
    bool isMobile() const;

    ProfilesPageServices m_services;
    ProfileCardsModel m_cards;
    QPointer<OverlayStack> m_stack;
    bool m_updating = false;
    std::vector<Subscription> m_subscriptions;
};

} // namespace vantorel
