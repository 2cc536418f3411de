#pragma once

#include "common/Json.h"
#include "components/KeyedRows.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

struct PanelPageServices;

// The date of an announcement as yyyy-MM-dd in local time: "created_at",
// else "updated_at", as seconds (a number or a text of digits) or an
// ISO 8601 text; empty when there is none that reads.
QString announcementDateOf(const Json& announcement);

// The service's announcements in answer order; loads on creation and on
// every refresh (loads are not serialised: each answer replaces the list).
// Rows keep their identity by the announcement's id, so a refresh moves,
// adds and changes cards instead of building them all again.
class AnnouncementsModel : public QAbstractListModel,
                           public QQmlParserStatus,
                           protected ListRowOps<AnnouncementsModel> {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(AnnouncementsModel)
    friend class ListRowOps<AnnouncementsModel>;
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { TitleRole = Qt::UserRole + 1, ContentRole, DateRole, KeyRole };

    explicit AnnouncementsModel(QObject* parent = nullptr);

    void classBegin() override { }
    void componentComplete() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return m_loads > 0; }
    int count() const { return int(m_rows.size()); }
    // The rows' keys from a list of announcements: the id, else the place.
    static QList<QString> keysOf(const Json& announcements);

    Q_INVOKABLE void refresh();
    QCoro::Task<void> fetchAnnouncements();

Q_SIGNALS:
    void loadingChanged();
    void countChanged();

private:
    const PanelPageServices* m_services = nullptr;
    KeyedRows<QString, Json> m_rows;
    int m_loads = 0;
};

} // namespace vantorel
