#pragma once

#include "common/Json.h"

#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

class AccountSession;
class OverlayRoute;
class OverlayStack;

struct PanelAlert {
    QString title;
    QString content;
    // Empty unless an https address.
    QString image;
    friend bool operator==(const PanelAlert&, const PanelAlert&) = default;
};

// The alert of an "alert" answer: none unless its status is 1 and it has a
// title or a content ("context", else "msg").
std::optional<PanelAlert> alertOf(const Json& answer);
// Not dismissed today and not fetched within the last 15 minutes.
bool alertMayBeFetched(const AccountSession& session, const QDateTime& now);
void recordAlertFetch(AccountSession& session, const QDateTime& now);
void dismissAlertForDay(AccountSession& session, const QDate& today);

// The popup: image, title, content, "Got it" and "Don't show again today".
class PanelAlertModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showAlertPopup")
    Q_DISABLE_COPY_MOVE(PanelAlertModel)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString content READ content CONSTANT)
    // The image through the app's image provider; empty without one.
    Q_PROPERTY(QString imageSource READ imageSource CONSTANT)

public:
    PanelAlertModel(PanelAlert alert, AccountSession* session, QDate today, QObject* parent = nullptr);

    QString title() const { return m_alert.title; }
    QString content() const { return m_alert.content; }
    QString imageSource() const;
    void setRoute(OverlayRoute* route, OverlayStack* stack);

    Q_INVOKABLE void close();
    Q_INVOKABLE void dismissForToday();

private:
    PanelAlert m_alert;
    AccountSession* m_session;
    QDate m_today;
    QPointer<OverlayRoute> m_route;
    QPointer<OverlayStack> m_stack;
};

QCoro::Task<void> showAlertPopup(PanelAlert alert, AccountSession* session, QDate today, OverlayStack* stack = nullptr);

} // namespace vantorel
