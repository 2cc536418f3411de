/*
 * Creates a small QML object whose string properties call a Localizer, then loads languages into
 * the fixture's registry and reads the same properties again. The bindings pass L10n.revision as
 * an argument, which makes them depend on it, so a change of revision evaluates them again.
 */
#include "ScopedRegistry.h"

#include "l10n/Localizer.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vantorel::l10n;

using QmlBinding = vantorel::l10n::test::FreshRegistry;

// A binding that reads the texts through the QML object follows every
// change of language, without rebuilding anything.
TEST_F(QmlBinding, TextsFollowTheLanguage)
{
    Localizer localizer;
    QQmlEngine engine;
    // The engine does not take ownership of the instance. The localizer is declared before the
    // engine, so it is destroyed after it.
    qmlRegisterSingletonInstance("Vantorel.L10nTest", 1, 0, "L10n", &localizer);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Vantorel.L10nTest
        QtObject {
            property string title: L10n.text("confirm", L10n.revision)
            property string age: L10n.format("daysAgo", [count], L10n.revision)
            property string mode: L10n.messageForKey("global", L10n.revision)
            property int count: 5
        }
    )"_ba,
        QUrl());
    const std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_EQ(view->property("title").toString(), u"Confirm"_s);
    EXPECT_EQ(view->property("age").toString(), u"5 days ago"_s);

    load(u"ru"_s);
    EXPECT_EQ(view->property("title").toString(), u"Подтвердить"_s);
    EXPECT_EQ(view->property("age").toString(), u"5 дней назад"_s);
    EXPECT_EQ(view->property("mode").toString(), u"Глобальный"_s);
    // The language stays as it is here, so the update comes from the dependency on count alone.
    view->setProperty("count", 2);
    EXPECT_EQ(view->property("age").toString(), u"2 дня назад"_s);

    load(u"zh_CN"_s);
    EXPECT_EQ(view->property("title").toString(), u"确定"_s);
    EXPECT_EQ(view->property("age").toString(), u"2 天前"_s);
}
