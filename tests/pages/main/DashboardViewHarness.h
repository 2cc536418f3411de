#pragma once

// The dashboard page in an offscreen window over a given controller, with an
// app-wide overlay stack for its sheets.

#include "components/ComponentsModule.h"
#include "components/OverlayRoute.h"
#include "components/OverlayServices.h"
#include "components/OverlayStack.h"
#include "pages/main/DashboardViewModel.h"
#include "pages/main/MainPageServices.h"
#include "pages/main/ReorderableGridState.h"
#include "ItemTree.h"
#include "PageHarness.h"
#include "pages/settings/NetworkSettingsModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace vantorel::test {

// The first item of a QML type (by its file name) at or below the item.
inline QQuickItem* findItemOfType(QQuickItem* item, const char* type)
{
    const QList<QQuickItem*> items = itemsBelow(item);
    for (QQuickItem* candidate : items) {
        if (QByteArray(candidate->metaObject()->className()).startsWith(type))
            return candidate;
    }
    return nullptr;
}

class DashboardView : public PageScene {
public:
    DashboardView(
        const MainPageServices& services, double width = 720, double height = 720, OverlayServices overlays = {})
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        installMainPageServices(engine, services);
        installOverlayServices(engine, overlays);
        installSettingsPageController(engine, services.controller);
        stack.setEngine(&engine);
        stack.setAppWide(true);
        if (!load("import QtQuick\nimport Vantorel.Pages.Main\nDashboardPage {}\n", QStringLiteral("qrc:/test/Dashboard.qml"),
                QSizeF(width, height)))
            return;
        page = root.get();
        model = page->findChild<DashboardViewModel*>();
        grid = page->findChild<ReorderableGridState*>();
    }
    ~DashboardView()
    {
        // Sheets go before the page whose view model they show.
        QList<QPointer<OverlayRoute>> routes;
        for (int row = 0; row < stack.rowCount(); ++row)
            routes.append(stack.data(stack.index(row), OverlayStack::RouteRole).value<OverlayRoute*>());
        for (int i = stack.count() - 1; i >= 0; --i)
            stack.at(i)->close();
        // A closed sheet's frame stays through its exit transition; an awaited
        // route goes once its awaiter has resumed (through a queued call).
        (void)QTest::qWaitFor(
            [&] {
                return stack.count() == 0 && stack.rowCount() == 0
                    && std::all_of(routes.cbegin(), routes.cend(), [](const auto& route) { return route.isNull(); });
            },
            2000);
        stack.setAppWide(false);
        root.reset();
    }

    QQuickItem* item(const QString& name) const { return find(name); }
    // The content of the top sheet, if any.
    QQuickItem* sheet() const { return stack.top() ? stack.top()->content() : nullptr; }
    static void click(QObject* button)
    {
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
    }

    OverlayStack stack;
    QQuickItem* page = nullptr;
    DashboardViewModel* model = nullptr;
    ReorderableGridState* grid = nullptr;
};

} // namespace vantorel::test
