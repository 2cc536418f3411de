// The code editor's find over a table of texts and patterns, its "n/m"
// stepping, the save button's rule and the context menu's entries, on the
// page itself offscreen.
#include "components/CodeEditorModel.h"
#include "components/ComponentsModule.h"
#include "components/Theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

struct FindCase {
    const char* text;
    const char* pattern;
    bool caseSensitive;
    bool regex;
    QList<int> starts;
};

const FindCase kFindCases[] = {
    { "abc ABC abc", "abc", false, false, { 0, 4, 8 } },
    { "abc ABC abc", "abc", true, false, { 0, 8 } },
    { "aaaa", "aa", false, false, { 0, 2 } },
    { "a1 b22 c333", "\\d+", false, true, { 1, 4, 8 } },
    { "a1 b22 c333", "\\d+", false, false, {} },
    { "Port: 7890\nport: 1", "^port", false, true, { 0, 11 } },
    { "Port: 7890\nport: 1", "^port", true, true, { 11 } },
    { "x", "(", false, true, {} },   // an invalid expression finds nothing
    { "abc", "x*", false, true, {} }, // empty matches are not results
    { "abc", "", false, false, {} },
    { "a.b", ".", false, false, { 1 } },
};

TEST(CodeEditorFind, TableOfTextsAndPatterns)
{
    for (const FindCase& c : kFindCases) {
        const auto matches = CodeEditorModel::findMatches(
            QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), c.caseSensitive, c.regex);
        QList<int> starts;
        for (const auto& m : matches)
            starts << m.start;
        EXPECT_EQ(starts, c.starts) << c.text << " / " << c.pattern;
    }
}

class CodeEditorPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void open(const QString& properties)
    {
        auto* theme = new Theme(&m_engine);
        registerComponentsModule(m_engine, theme);
        QQmlComponent component(&m_engine);
        component.setData(QString("import QtQuick\nimport Vantorel.Components\nCodeEditorPage { width: 700; height: 500; "_L1
                              + properties + " }"_L1)
                              .toUtf8(),
            QUrl(u"qrc:/test/Editor.qml"_s));
        m_page.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(m_page) << component.errorString().toStdString();
        m_page->setParentItem(m_window.contentItem());
        m_window.resize(700, 500);
        m_window.show();
        m_model = qvariant_cast<CodeEditorModel*>(m_page->property("model"));
        m_editor = qvariant_cast<QQuickItem*>(m_page->property("editor"));
        ASSERT_TRUE(m_model);
        ASSERT_TRUE(m_editor);
    }
    QQuickItem* child(const QString& name) { return m_page->findChild<QQuickItem*>(name); }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_page;
    CodeEditorModel* m_model = nullptr;
    QQuickItem* m_editor = nullptr;
};

TEST_F(CodeEditorPageTest, NextAndPreviousWrapAround)
{
    open(u"content: \"x x x x x x x\"; languages: [\"yaml\"]"_s);
    m_model->openFind(QString());
    m_model->setFindText(u"x"_s);
    EXPECT_EQ(m_model->resultText(), u"1/7"_s);
    for (int i = 0; i < 4; ++i)
        m_model->next();
    EXPECT_EQ(m_model->resultText(), u"5/7"_s);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        m_model->next();
        seen << m_model->resultText();
    }
    EXPECT_EQ(seen, (QStringList { u"6/7"_s, u"7/7"_s, u"1/7"_s, u"2/7"_s }));
    m_model->previous();
    m_model->previous();
    EXPECT_EQ(m_model->resultText(), u"7/7"_s);
    // The current match is selected in the text.
    EXPECT_EQ(m_editor->property("selectionStart").toInt(), 12);
    m_model->setFindText(u"y"_s);
    EXPECT_EQ(m_model->resultText(), u"none"_s);
    EXPECT_EQ(child(u"resultLabel"_s)->property("text").toString(), u"none"_s);
}

TEST_F(CodeEditorPageTest, SearchTakesASelectionWithinOneLineOnly)
{
    open(u"content: \"alpha beta\\ngamma\""_s);
    m_model->openFind(u"beta"_s);
    EXPECT_EQ(m_model->findText(), u"beta"_s);
    EXPECT_EQ(m_model->resultText(), u"1/1"_s);
    m_model->openFind(u"beta\u2029gamma"_s);
    EXPECT_EQ(m_model->findText(), u"beta"_s);
}

TEST_F(CodeEditorPageTest, SaveFollowsTextAndTitle)
{
    open(u"content: \"abc\"; title: \"Name\""_s);
    auto* save = child(u"saveButton"_s);
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->isVisible());
    EXPECT_FALSE(m_model->canSave());
    QMetaObject::invokeMethod(m_editor, "insert", Q_ARG(int, 3), Q_ARG(QString, u"d"_s));
    EXPECT_TRUE(m_model->canSave());
    QMetaObject::invokeMethod(m_editor, "remove", Q_ARG(int, 3), Q_ARG(int, 4));
    EXPECT_FALSE(m_model->canSave());
    auto* title = child(u"titleField"_s);
    title->setProperty("text", u"Other"_s);
    EXPECT_TRUE(m_model->canSave());
    // At most 40 characters.
    title->setProperty("text", QString(41, u'a'));
    EXPECT_EQ(title->property("text").toString().size(), 40);
}

TEST_F(CodeEditorPageTest, ReadOnlyPageHasNoSaveNoPasteNoCaret)
{
    open(u"content: \"abc\"; readOnly: true"_s);
    EXPECT_FALSE(child(u"saveButton"_s)->isVisible());
    EXPECT_FALSE(m_editor->property("activeFocusOnPress").toBool());
    EXPECT_TRUE(m_model->contextMenuEntries(0, 0, true).isEmpty());
    EXPECT_EQ(m_model->contextMenuEntries(0, 1, true), (QStringList { u"copy"_s, u"selectAll"_s }));
}

TEST(CodeEditorMenu, EntriesForTheSelection)
{
    CodeEditorModel model;
    model.setContent(u"abcdef"_s);
    EXPECT_EQ(model.contextMenuEntries(0, 0, false), (QStringList { u"paste"_s }));
    EXPECT_EQ(model.contextMenuEntries(1, 3, false), (QStringList { u"copy"_s, u"paste"_s, u"cut"_s, u"selectAll"_s }));
    // All selected already: no "Select all".
    EXPECT_EQ(model.contextMenuEntries(0, 6, false), (QStringList { u"copy"_s, u"paste"_s, u"cut"_s }));
}

} // namespace
