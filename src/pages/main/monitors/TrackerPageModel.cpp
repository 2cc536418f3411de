/*
 * Runs the search, the scroll setting and the detail sheet over one list model and one state. Text
 * from the search field goes into the state's query, then showRows brings the model in line, and
 * rowsShown tells QML. A derived page overrides attach and showRows to supply the records, and its
 * showRows has to end in rowsShown for the bindings to follow.
 */
#include "pages/main/monitors/TrackerPageModel.h"

#include "common/Detached.h"
#include "components/OverlayStack.h"
#include "components/RouteHelpers.h"
#include "components/Sheets.h"
#include "l10n/Localizer.h"
#include "pages/main/monitors/TrackerTexts.h"

#include <QQmlComponent>

namespace vantorel {

TrackerPageModel::TrackerPageModel(QString thingKey, QObject* parent)
    : QObject(parent)
    , m_model(new TrackerListModel(this))
    , m_thingKey(std::move(thingKey))
{
    m_state.autoScrollToEnd = true;
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &TrackerPageModel::languageChanged);
}

TrackerPageModel::~TrackerPageModel() = default;

void TrackerPageModel::componentComplete()
{
    const MonitorPageServices* services = monitorPageServices(this);
    // An attach that ran earlier and set m_container is not repeated. Without services or a
    // controller the page stays unattached.
    if (!m_container && services && services->controller)
        attach(*services);
}

void TrackerPageModel::attach(const MonitorPageServices& services)
{
    m_services = services;
}

void TrackerPageModel::showRows()
{
    rowsShown();
}

void TrackerPageModel::setOverlayStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT overlayStackChanged();
}

void TrackerPageModel::rowsShown()
{
    // Counts up even when the number of rows stays the same, so bindings on it are evaluated after
    // each refresh.
    ++m_shownRevision;
    Q_EMIT shownChanged();
}

void TrackerPageModel::toggleSearch()
{
    m_searching = !m_searching;
    Q_EMIT searchingChanged();
    if (!m_searching) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
        // The text is already empty by now, so this clears the query and filters again, and only
        // if there was a query.
        setTrackerQuery(QString());
    }
}

void TrackerPageModel::setTrackerQuery(const QString& text)
{
    if (m_searchText != text) {
        m_searchText = text;
        Q_EMIT searchTextChanged();
    }
    // Compared separately from the text: when toggleSearch closes the search, the text is already
    // cleared while the query still holds the old words.
    if (m_state.query == text)
        return;
    m_state.query = text;
    showRows();
}

void TrackerPageModel::appendSearchKeyword(const QString& word)
{
    if (!m_searching) {
        m_searching = true;
        Q_EMIT searchingChanged();
    }
    // The text "HK" and the word "Auto" become "HK Auto", two parts that must both match.
    setTrackerQuery(m_searchText.isEmpty() ? word : m_searchText + u' ' + word);
}

void TrackerPageModel::toggleAutoScrollToEnd()
{
    m_state.autoScrollToEnd = !m_state.autoScrollToEnd;
    Q_EMIT autoScrollToEndChanged();
}

void TrackerPageModel::leave(QObject* page)
{
    popIfCurrent(page);
}

void TrackerPageModel::stopAutoScrollToEnd()
{
    // Repeated calls change nothing and emit no further signal.
    if (!m_state.autoScrollToEnd)
        return;
    m_state.autoScrollToEnd = false;
    Q_EMIT autoScrollToEndChanged();
}

QString TrackerPageModel::emptyText() const
{
    // The plural is a message key of its own: "request" looks up "requests".
    return m_localizer.format(QStringLiteral("nullTip"), {m_localizer.text(m_thingKey + u's')});
}

QString TrackerPageModel::detailTitle() const
{
    return m_localizer.format(QStringLiteral("details"), {m_localizer.text(m_thingKey)});
}

QVariantList TrackerPageModel::detailRows(int row) const
{
    QVariantList rows;
    if (row < 0 || row >= m_model->rowCount())
        return rows;
    // Labels are translated at this moment; a list already handed out keeps its language.
    for (const DetailRow& detail : connectionDetailRows(m_model->at(row)))
        rows.append(QVariantMap {{QStringLiteral("key"), detail.labelKey},
            {QStringLiteral("label"), m_localizer.text(detail.labelKey)}, {QStringLiteral("value"), detail.value}});
    return rows;
}

void TrackerPageModel::openDetails(int row, QQmlComponent* sheet)
{
    // The row number comes from QML and may no longer exist after a refresh, so it is checked
    // before at() reads it.
    if (!sheet || row < 0 || row >= m_model->rowCount())
        return;
    // A copy taken now: the sheet keeps showing this connection while the list refreshes.
    const QVariantMap properties {{QStringLiteral("title"), detailTitle()},
        {QStringLiteral("rows"), detailRows(row)}, {QStringLiteral("chains"), QStringList(m_model->at(row).chains)},
        {QStringLiteral("chainsLabel"), m_localizer.text(QStringLiteral("proxyChains"))}};
    // m_stack is a QPointer, so a stack that has been deleted is passed on as null.
    runDetached(openResponsiveSheet(sheet, {}, m_stack, std::nullopt, properties), QStringLiteral("connection details"));
}

} // namespace vantorel
