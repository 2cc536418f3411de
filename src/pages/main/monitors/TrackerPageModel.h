#pragma once

// What the connections and requests pages share: the search toggle and
// field, the query with the chain chips put into it, the shown rows and the
// detail sheet of a row.

#include "components/OverlayStack.h"
#include "l10n/Localizer.h"
#include "model/state/TrackerInfosState.h"
#include "pages/main/monitors/MonitorPageServices.h"
#include "pages/main/monitors/TrackerListModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

namespace vantorel {

class ProviderContainer;

class TrackerPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(TrackerPageModel)
    Q_PROPERTY(vantorel::TrackerListModel* rows READ rows NOTIFY languageChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY shownChanged)
    Q_PROPERTY(int shownRevision READ shownRevision NOTIFY shownChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    // The search field's text.
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool autoScrollToEnd READ autoScrollToEnd NOTIFY autoScrollToEndChanged)
    // Where the detail sheet opens; the app-wide stack when none.
    Q_PROPERTY(vantorel::OverlayStack* overlayStack READ overlayStack WRITE setOverlayStack NOTIFY overlayStackChanged)
    // "No Connections yet", "No Requests yet".
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY languageChanged)

public:
    ~TrackerPageModel() override;

    virtual void attach(const MonitorPageServices& services);

    TrackerListModel* rows() const { return m_model; }
    bool empty() const { return m_model->rowCount() == 0; }
    int shownRevision() const { return m_shownRevision; }
    bool searching() const { return m_searching; }
    QString searchText() const { return m_searchText; }
    bool autoScrollToEnd() const { return m_state.autoScrollToEnd; }
    const TrackerInfosState& state() const { return m_state; }
    OverlayStack* overlayStack() const { return m_stack; }
    void setOverlayStack(OverlayStack* stack);

    Q_INVOKABLE void toggleSearch();
    // A change of the search field's text.
    Q_INVOKABLE void setTrackerQuery(const QString& text);
    // A chain chip: opens the search and adds the name to its text.
    Q_INVOKABLE void appendSearchKeyword(const QString& word);
    Q_INVOKABLE void toggleAutoScrollToEnd();
    // Back: closes the route that shows the page, when it is the top one.
    Q_INVOKABLE void leave(QObject* page);
    Q_INVOKABLE void stopAutoScrollToEnd();

    // The detail sheet of the row, made from the component (a
    // ConnectionDetailView) with its title, rows and chains.
    Q_INVOKABLE void openDetails(int row, QQmlComponent* sheet);
    // The label/value rows of the row's details, label texts localised.
    Q_INVOKABLE QVariantList detailRows(int row) const;
    Q_INVOKABLE QString detailTitle() const;
    QString emptyText() const;

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void shownChanged();
    void languageChanged();
    void searchingChanged();
    void searchTextChanged();
    void autoScrollToEndChanged();
    void overlayStackChanged();

protected:
    // The message key of what one row is ("connection", "request").
    explicit TrackerPageModel(QString thingKey, QObject* parent = nullptr);
    // Brings the rows to the state's filtered list.
    virtual void showRows();
    void rowsShown();

    MonitorPageServices m_services;
    ProviderContainer* m_container = nullptr;
    TrackerListModel* m_model;
    TrackerInfosState m_state;

private:
    QString m_thingKey;
    bool m_searching = false;
    QString m_searchText;
    int m_shownRevision = 0;
    l10n::Localizer m_localizer;
    QPointer<OverlayStack> m_stack;
};

} // namespace vantorel
