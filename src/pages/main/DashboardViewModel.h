#pragma once

// The dashboard page: which cards it shows in which order, the grid's column
// count and spacing, the edit mode and the saving of the chosen order.

#include "pages/main/ReorderableGridState.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class AppController;

// Not final: QML derives from element types.
class DashboardViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(DashboardViewModel)
    Q_PROPERTY(QStringList shown READ shown NOTIFY widgetsChanged)
    Q_PROPERTY(QStringList addable READ addable NOTIFY widgetsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(double contentWidth READ contentWidth WRITE setContentWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(double spacing READ spacing NOTIFY layoutChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY layoutChanged)
    Q_PROPERTY(vantorel::ReorderableGridState* grid READ grid WRITE setGrid NOTIFY gridChanged)

public:
    explicit DashboardViewModel(QObject* parent = nullptr);
    ~DashboardViewModel() override;

    void attach(AppController& controller);

    QStringList shown() const { return m_shown; }
    QStringList addable() const { return m_addable; }
    bool editing() const { return m_editing; }
    // Follows contentWidthProvider once attached.
    double contentWidth() const { return m_contentWidth; }
    void setContentWidth(double width);
    int columns() const;
    double spacing() const;
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    ReorderableGridState* grid() const { return m_grid; }
    void setGrid(ReorderableGridState* grid);

    Q_INVOKABLE int spanOf(const QString& name) const;
    Q_INVOKABLE QList<int> spansOf(const QStringList& names) const;
    Q_INVOKABLE int rowsOf(const QString& name) const;
    // dashboardCardHeight of the card's rows at the current text scale.
    Q_INVOKABLE double cardHeight(const QString& name) const;
    // The view that draws the card; empty for a name that is no card.
    Q_INVOKABLE QUrl cardSource(const QString& name) const;

    // Opens the options sheet of a switch card ("tunButton", "vpnButton",
    // "systemProxyButton") or, for "add", the add-card sheet.
    Q_INVOKABLE void openSheet(const QString& kind);
    // The network detection card's note on the lookup services.
    Q_INVOKABLE void showDetectionTip();
    // Appends the card to the edit grid, which reports it and so saves it.
    Q_INVOKABLE void addCard(const QString& name);

    Q_INVOKABLE void toggleEditMode();
    // Stores the grid's current order (after its pending drop).
    Q_INVOKABLE void saveWidgets();
    QCoro::Task<void> toggleDashboardEditMode();
    QCoro::Task<void> saveDashboardWidgets();

    void classBegin() override;
    void componentComplete() override { }

Q_SIGNALS:
    void widgetsChanged();
    void editingChanged();
    void layoutChanged();
    void gridChanged();

private:
    void refresh();

    AppController* m_controller = nullptr;
    Subscription m_subscription;
    Subscription m_width;
    QStringList m_shown;
    QStringList m_addable;
    bool m_editing = false;
    double m_contentWidth = 0;
    double m_textScale = 1;
    QPointer<ReorderableGridState> m_grid;
};

} // namespace vantorel
