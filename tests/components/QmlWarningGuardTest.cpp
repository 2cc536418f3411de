// The page harness fails a test on a QML warning: the guard catches the
// engine's binding errors and QQmlComponent's complaints, not other output.
#include "QmlWarnings.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

using namespace vantorel;

namespace {

TEST(QmlWarningGuard, CatchesQmlWarningsAndNothingElse)
{
    test::QmlWarningGuard guard;
    QQmlEngine engine;
    QQmlComponent good(&engine);
    good.setData("import QtQuick\nItem { property int n: undefinedName + 1 }\n", QUrl(QStringLiteral("qrc:/bad.qml")));
    std::unique_ptr<QObject> made(good.create());
    ASSERT_TRUE(made);
    QQmlComponent notReady(&engine);
    notReady.setData("import QtQuick\nItem { broken: }\n", QUrl(QStringLiteral("qrc:/broken.qml")));
    std::unique_ptr<QObject> none(notReady.create());
    EXPECT_FALSE(none);
    qWarning("This plugin does not support raise()");

    const QStringList lines = guard.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("qrc:/bad.qml:2:"))) << lines.at(0).toStdString();
    EXPECT_EQ(lines.at(1), QStringLiteral("QQmlComponent: Component is not ready"));
    guard.clear();
}

} // namespace
