// A page made across frames: the test drives the engine's incubation
// controller as a window's frames would, one short slice at a time.
#include "AwaitTask.h"
#include "QmlWarnings.h"
#include "QtWarnings.h"
#include "WaitFor.h"

#include "components/ComponentsModule.h"
#include "components/DialogModel.h"
#include "components/FramedCreation.h"

#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The engine does not take ownership of the incubation controller, so the fixture keeps both.
// Objects are made only while a test calls incubateFor(), which lets it choose when a frame
// happens.
class FramedCreation : public ::testing::Test {
protected:
    FramedCreation()
    {
        registerComponentsModule(engine);
        engine.setIncubationController(&frames);
    }

    // Slices of a millisecond until the creation ends; the count of slices.
    int runFramesUntil(const std::optional<QQuickItem*>& made)
    {
        int slices = 0;
        // The limit keeps a creation that never ends from hanging the run; made is then still
        // empty and the caller's assertion fails.
        while (!made && slices < 100000) {
            frames.incubateFor(1);
            // Lets pending events run between slices, so a result delivered through the event loop
            // can reach made.
            QCoreApplication::processEvents();
            ++slices;
        }
        return slices;
    }

    QmlWarningGuard qmlWarnings;
    QQmlEngine engine;
    QQmlIncubationController frames;
};

} // namespace

TEST_F(FramedCreation, ThePageIsMadeInSlicesWithItsPropertiesAndBelongsToTheCaller)
{
    const QString text = u"mixed-port: 7890\n"_s.repeated(100);
    // Two levels: an empty optional means the creation is still running, a null pointer inside it
    // means it ended without an item.
    std::optional<QQuickItem*> made;
    QCoro::Task<> creating = storeResultOf(createItemInFrames(&engine, componentsView("CodeEditorPage.qml"),
                                               { { u"title"_s, u"Office"_s }, { u"content"_s, text }, { u"readOnly"_s, true } }),
        made);
    // Compiled on the loader thread, then waiting for frames: nothing made meanwhile.
    VT_WAIT_FOR(frames.incubatingObjectCount() > 0);
    // A turn of the event loop alone must not finish the page, as no frame has been given yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(made);

    EXPECT_GT(runFramesUntil(made), 1) << "made over several frames";
    ASSERT_TRUE(made && *made);
    // The caller has to delete the item, hence the unique_ptr.
    const std::unique_ptr<QQuickItem> page(*made);
    EXPECT_EQ(page->property("title").toString(), u"Office"_s);
    EXPECT_EQ(page->property("content").toString(), text);
    EXPECT_TRUE(page->property("readOnly").toBool());
    // With C++ ownership the JavaScript garbage collector leaves the item alone; otherwise it
    // could be deleted a second time.
    EXPECT_EQ(QQmlEngine::objectOwnership(page.get()), QQmlEngine::CppOwnership);
    EXPECT_EQ(frames.incubatingObjectCount(), 0);
}

TEST_F(FramedCreation, AFileThatDoesNotLoadGivesNoneAndSaysWhy)
{
    std::optional<QQuickItem*> made;
    {
        QtWarnings warnings;
        QCoro::Task<> creating = storeResultOf(
            createItemInFrames(&engine, QUrl(u"qrc:/qt/qml/Vantorel/Components/Missing.qml"_s), {}), made);
        // No frames are driven here: the failure is reported without any incubation slice.
        VT_WAIT_FOR(made.has_value());
        ASSERT_FALSE(warnings.lines.isEmpty());
        EXPECT_TRUE(warnings.lines.first().startsWith(u"Missing.qml failed: "_s)) << warnings.lines.first().toStdString();
    }
    // The task did finish, with a null item rather than an exception.
    EXPECT_EQ(*made, nullptr);
}
