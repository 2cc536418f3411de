#pragma once

// The items of the list layout that lie in or near the viewport. The list's
// item heights and offsets are known up front, so the view places each item
// at its exact offset in a flickable whose height is the whole extent, and
// only the items of this window have a view. Moving the window inserts and
// removes at its edges, so the items that stay keep their views.

#include "pages/main/proxies/ProxiesListModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class ProxiesListWindow : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ProxiesListWindow)
    Q_PROPERTY(vantorel::ProxiesListModel* source READ source WRITE setSource NOTIFY sourceChanged)
    // The shown span in the list's own coordinates (the first item at 0).
    Q_PROPERTY(double top READ top WRITE setTop NOTIFY windowChanged)
    Q_PROPERTY(double bottom READ bottom WRITE setBottom NOTIFY windowChanged)

public:
    enum Role { OffsetRole = ProxiesListModel::KeyRole + 1 };

    explicit ProxiesListWindow(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    ProxiesListModel* source() const { return m_source; }
    void setSource(ProxiesListModel* source);
    double top() const { return m_top; }
    void setTop(double top);
    double bottom() const { return m_bottom; }
    void setBottom(double bottom);
    // The index in the source of the window's first row.
    int first() const { return m_first; }

Q_SIGNALS:
    void sourceChanged();
    void windowChanged();

private:
    // The source rows that meet [top, bottom): [first, last).
    std::pair<int, int> span() const;
    void follow();
    void reset();

    QPointer<ProxiesListModel> m_source;
    double m_top = 0;
    double m_bottom = 0;
    int m_first = 0;
    int m_last = 0;
};

} // namespace vantorel
