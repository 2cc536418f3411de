/*
 * Gives QML a read-only list of commission records whose cells are finished text, so delegates
 * need no formatting of their own. Records enter only through setLogs(), which swaps the whole
 * list at once.
 */
#pragma once

#include "account/CommissionLog.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// One page of commission records, in answer order.
class CommissionLogListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the invites page's model")
    Q_DISABLE_COPY_MOVE(CommissionLogListModel)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Values start above Qt::UserRole, clear of the roles Qt defines itself.
    enum Roles { TradeNoRole = Qt::UserRole + 1, DateRole, CommissionRole, OrderRole };

    explicit CommissionLogListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_logs.size()); }
    bool isEmpty() const { return m_logs.isEmpty(); }
    void setLogs(QList<CommissionLog> logs);

    // Year/month/day of the local date: "2024/05/01".
    static QString formatLogDate(const QDateTime& time);

Q_SIGNALS:
    // Sent after the reset, when count() already gives the new number.
    void countChanged();

private:
    QList<CommissionLog> m_logs;
};

} // namespace vantorel
