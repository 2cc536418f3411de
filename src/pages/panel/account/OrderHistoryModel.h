#pragma once

#include "account/PanelOrder.h"
#include "l10n/Localizer.h"
#include "pages/panel/auth/AuthPageModel.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The order history: the "orderList" orders in the answer's order, a search
// over number, plan, period and status, ten to a page.
class OrderHistoryModel : public vantorel::AuthPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(OrderHistoryModel)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    // Each entry: tradeNo (short), status, statusColor, planName, period,
    // amount, free, date.
    Q_PROPERTY(QVariantList currentPageOrders READ currentPageOrderRows NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)

public:
    static constexpr int kPageSize = 10;

    explicit OrderHistoryModel(QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    int pageIndex() const;
    int pageCount() const;
    QString countText() const;
    QString emptyText() const;
    QList<PanelOrder> filteredOrders() const;
    QList<PanelOrder> currentPageOrders() const;
    QVariantList currentPageOrderRows() const;
    const QList<PanelOrder>& orders() const { return m_orders; }

    static QString orderStatusLabel(OrderStatus status);
    static QString orderStatusColor(OrderStatus status);
    static QString periodLabel(const QString& period);

    Q_INVOKABLE void fetchOrderList();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    // The full number on the clipboard and a snack bar saying so.
    Q_INVOKABLE void copyOrderNumber(int row);

Q_SIGNALS:
    void changed();
    // The snack bar's message (shown 2 s).
    void copied(const QString& message);

protected:
    void started() override { fetchOrderList(); }

private:
    QCoro::Task<void> runFetch();

    l10n::Localizer m_localizer;
    bool m_loading = false;
    QString m_errorText;
    QString m_query;
    QList<PanelOrder> m_orders;
    QString m_currencySymbol = QStringLiteral("¥");
    int m_pageIndex = 0;
};

} // namespace vantorel
