/*
 * Connects the dashboard page to the stored settings and to the edit grid. Stored widgets flow
 * through the catalogue into the shown and addable name lists; in the other direction, the grid's
 * order is written to the settings, and the settings listener then refreshes the lists. Saving
 * waits for a pending drop, and leaving edit mode waits for saving. Since the object can be
 * destroyed during such a wait, the coroutines check guarded pointers before going on.
 */
#include "pages/main/DashboardViewModel.h"

#include "components/TextScaling.h"
#include "l10n/AppLocalizations.h"
#include "pages/main/DashboardCatalogue.h"
#include "pages/main/MainPageServices.h"
#include "pages/main/ReorderableGridState.h"
#include "store/AppController.h"

#include "components/Dialogs.h"
#include "components/Sheets.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

namespace vantorel {

DashboardViewModel::DashboardViewModel(QObject* parent)
    : QObject(parent)
{
}

DashboardViewModel::~DashboardViewModel() = default;

// Filled as soon as it is made, so the page's bindings read the cards once
// instead of again when it completes.
void DashboardViewModel::classBegin()
{
    if (const MainPageServices* services = mainPageServices(this); services && services->controller)
        attach(*services->controller);
}

// The controller is stored first because refresh() reads through it. The final refresh loads the
// current list, as the settings listener acts only on a difference between two states.
void DashboardViewModel::attach(AppController& controller)
{
    m_controller = &controller;
    m_subscription = controller.container().appSettingProvider.listen(
        [this](const AppSettingProps& previous, const AppSettingProps& next) {
            // Other settings share this provider; their changes must not rebuild the cards.
            if (previous.dashboardWidgets != next.dashboardWidgets)
                refresh();
        });
    m_width = controller.container().contentWidthProvider.listen(
        [this](const double&, const double& width) { setContentWidth(width); }, true);
    refresh();
}

void DashboardViewModel::refresh()
{
    if (!m_controller)
        return;
    const QList<DashboardWidget> shown
        = shownDashboardWidgets(m_controller->container().appSettingProvider.value().dashboardWidgets);
    m_shown = dashboardWidgetNames(shown);
    // Computed from the filtered list, so both lists belong to the same state when the single
    // signal goes out.
    m_addable = dashboardWidgetNames(addableDashboardWidgets(shown));
    Q_EMIT widgetsChanged();
}

void DashboardViewModel::setContentWidth(double width)
{
    if (width == m_contentWidth)
        return;
    m_contentWidth = width;
    Q_EMIT layoutChanged();
}

void DashboardViewModel::setTextScale(double scale)
{
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    Q_EMIT layoutChanged();
}

int DashboardViewModel::columns() const
{
    return dashboardColumns(m_contentWidth);
}

// cardHeight() derives its gap by the same call, so a card of several rows stays level with a
// stack of smaller ones at any text scale.
double DashboardViewModel::spacing() const
{
    return textscale::shrinkByTextScale(14, m_textScale);
}

// The grid is not owned. The guarded pointer turns null by itself when the grid is destroyed,
// without gridChanged being emitted.
void DashboardViewModel::setGrid(ReorderableGridState* grid)
{
    if (grid == m_grid)
        return;
    m_grid = grid;
    Q_EMIT gridChanged();
}

// A name that is no card counts as one column, so spansOf() keeps one entry per name and its
// indexes match the list.
int DashboardViewModel::spanOf(const QString& name) const
{
    const auto widget = enumFromName<DashboardWidget>(name);
    return widget ? dashboardCardKind(*widget).span : 1;
}

QList<int> DashboardViewModel::spansOf(const QStringList& names) const
{
    QList<int> spans;
    for (const QString& name : names)
        spans.append(spanOf(name));
    return spans;
}

int DashboardViewModel::rowsOf(const QString& name) const
{
    const auto widget = enumFromName<DashboardWidget>(name);
    return widget ? dashboardCardKind(*widget).rows : 1;
}

double DashboardViewModel::cardHeight(const QString& name) const
{
    return dashboardCardHeight(
        rowsOf(name), textscale::scaleSize(80, m_textScale), textscale::shrinkByTextScale(14, m_textScale));
}

QUrl DashboardViewModel::cardSource(const QString& name) const
{
    const auto widget = enumFromName<DashboardWidget>(name);
    if (!widget)
        return {};
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/") + QString::fromLatin1(dashboardCardKind(*widget).view));
}

void DashboardViewModel::openSheet(const QString& kind)
{
    // An object that was not set up by a QML engine has none, and no sheet can be loaded then.
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    const bool add = kind == u"add";
    const QUrl url(add ? QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/DashboardAddSheet.qml")
                       : QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Main/DashboardSwitchSheet.qml"));
    auto* builder = new QQmlComponent(engine, url, this);
    // Both sheets get this object as "page"; only the switch sheet also gets the kind, to know
    // which card it is for.
    QVariantMap properties { { QStringLiteral("page"), QVariant::fromValue(this) } };
    if (!add)
        properties.insert(QStringLiteral("kind"), kind);
    // The lambda captures nothing and takes its data as parameters: parameters are kept in the
    // coroutine frame, while captures would be gone with the temporary lambda at the first
    // suspension.
    [](QQmlComponent* builder, QVariantMap properties) -> QCoro::Task<> {
        // The component is a child of this object and can be deleted with it while the sheet is
        // open, so it is released afterwards only if it still exists.
        QPointer<QQmlComponent> guard(builder);
        QCoro::Task<QVariant> shown = showSheet(builder, {}, nullptr, std::nullopt, std::move(properties));
        co_await std::move(shown);
        if (guard)
            guard->deleteLater();
    }(builder, std::move(properties));
}

void DashboardViewModel::showDetectionTip()
{
    [](QString message, QString title) -> QCoro::Task<> {
        QCoro::Task<std::optional<bool>> shown = showMessageDialog(message, title, false);
        co_await std::move(shown);
    }(l10n::AppLocalizations::current().detectionTip(), l10n::AppLocalizations::current().tip());
}

// Nothing happens without a grid or for an unknown name. The shown list is not touched here; it
// changes once the new order is saved.
void DashboardViewModel::addCard(const QString& name)
{
    if (m_grid && enumFromName<DashboardWidget>(name))
        m_grid->appendItem(name, spanOf(name));
}

void DashboardViewModel::toggleEditMode()
{
    toggleDashboardEditMode();
}

void DashboardViewModel::saveWidgets()
{
    saveDashboardWidgets();
}

// Turning editing on is immediate. Turning it off saves first, and editing stays true until the
// save is done, so the grid is still there to be read.
QCoro::Task<void> DashboardViewModel::toggleDashboardEditMode()
{
    QPointer<DashboardViewModel> self(this);
    if (m_editing) {
        co_await saveDashboardWidgets();
        if (!self)
            co_return;
    }
    self->m_editing = !self->m_editing;
    Q_EMIT self->editingChanged();
}

QCoro::Task<void> DashboardViewModel::saveDashboardWidgets()
{
    QPointer<DashboardViewModel> self(this);
    // A local guarded copy, so the order is read from the very grid whose drop was awaited, even
    // if setGrid() changes the member meanwhile.
    QPointer<ReorderableGridState> grid = m_grid;
    if (!grid || !m_controller)
        co_return;
    co_await grid->waitForDrop();
    if (!self || !grid)
        co_return;
    // Read only after the wait, because a pending drop can still change the order.
    const QList<DashboardWidget> widgets = dashboardWidgetsFromNames(grid->latestItems());
    self->m_controller->container().appSettingProvider.updateState(
        [&widgets](const AppSettingProps& props) { return props.withDashboardWidgets(widgets); });
}

} // namespace vantorel
