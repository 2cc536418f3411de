#pragma once

// The app's page routes: the views of the routes that the shell opens for
// pages of other folders, and the close callback of a pushed page.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

enum class ShellRoute { storeWebPage, onlineStorePage, storePurchasePage, updateDialog, authNavigator, orderHistoryPage, invitesPage };

// Which view each route shows; the folders that own the views register them.
void setShellRouteSource(ShellRoute route, const QUrl& source);
QUrl shellRouteSource(ShellRoute route);

// The "close" callback a pushed page is given: it closes the page only while
// the page is its navigator's top; later it does nothing.
class RouteHandle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by Shell.newRoute")
    Q_DISABLE_COPY_MOVE(RouteHandle)
    Q_PROPERTY(QQuickItem* page READ page WRITE setPage NOTIFY pageChanged)

public:
    explicit RouteHandle(QObject* navigator, QObject* parent = nullptr);

    QQuickItem* page() const { return m_page; }
    void setPage(QQuickItem* page);
    QVariant result() const { return m_result; }

    // True when the page was on top and is being closed with the result.
    Q_INVOKABLE bool close(const QVariant& result = QVariant());

Q_SIGNALS:
    void pageChanged();
    // The view pops its navigator.
    void popRequested();
    // The page has left the navigator.
    void finished(const QVariant& result);

private:
    QPointer<QObject> m_navigator;
    QPointer<QQuickItem> m_page;
    QVariant m_result;
    bool m_finished = false;
};

} // namespace vantorel
