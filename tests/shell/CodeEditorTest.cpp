// The code editor's find over a table of texts and patterns, its "n/m"
// stepping, the save button's rule and the context menu's entries, on the
// page itself offscreen.
#include "components/CodeEditorModel.h"
#include "ScopedLanguage.h"
#include "components/CodeEditorView.h"
#include "components/ComponentsModule.h"
#include "components/InputDialogModel.h"
#include "components/MessageQueue.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/Theme.h"

#include <QCoroTask>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include "LargeYaml.h"
#include "WaitFor.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QGuiApplication>

#include <atomic>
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
        m_view = qobject_cast<CodeEditorView*>(m_editor);
        ASSERT_TRUE(m_model);
        ASSERT_TRUE(m_view);
    }
    QQuickItem* child(const QString& name) { return m_page->findChild<QQuickItem*>(name); }
    QTextDocument* document() { return m_view->document(); }
    const QTextLayout* line(int number) { return m_view->shapedLine(number); }
    bool shaped(int number) { return m_view->isShaped(number); }
    int positionOfLine(int number) { return document()->findBlockByNumber(number).position(); }
    // Whether some part of the line is drawn in the colour.
    bool coloured(int number, const QColor& colour)
    {
        const QTextLayout* shown = line(number);
        if (!shown)
            return false;
        for (const auto& range : shown->formats()) {
            if (range.length > 0 && range.format.foreground().color() == colour)
                return true;
        }
        return false;
    }
    void render()
    {
        QCoreApplication::processEvents();
        m_window.grabWindow();
    }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_page;
    CodeEditorModel* m_model = nullptr;
    QQuickItem* m_editor = nullptr;
    CodeEditorView* m_view = nullptr;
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
}

// An edit that keeps the length may bring the text back to what was opened,
// or not; only the stretch the edits touched decides.
TEST_F(CodeEditorPageTest, EditsThatKeepTheLengthTellWhetherTheTextChanged)
{
    open(u"content: \"port: 7890\\nname: x\\n\""_s);
    ASSERT_EQ(m_model->text(), u"port: 7890\nname: x\n"_s);
    const auto typeOver = [this](int at, const QString& character) {
        QTextCursor cursor(document());
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.insertText(character);
    };
    typeOver(6, u"7"_s);
    EXPECT_FALSE(m_model->canSave()) << "the same character typed over itself";
    typeOver(6, u"8"_s);
    EXPECT_TRUE(m_model->canSave());
    typeOver(17, u"y"_s);
    EXPECT_TRUE(m_model->canSave()) << "two stretches differ";
    typeOver(6, u"7"_s);
    EXPECT_TRUE(m_model->canSave()) << "one stretch still differs";
    typeOver(17, u"x"_s);
    EXPECT_FALSE(m_model->canSave()) << "both mended";

    // Backspace, then the digit again.
    QTextCursor cursor(document());
    cursor.setPosition(10);
    cursor.deletePreviousChar();
    EXPECT_TRUE(m_model->canSave());
    cursor.insertText(u"0"_s);
    EXPECT_FALSE(m_model->canSave());
    cursor.deletePreviousChar();
    cursor.insertText(u"1"_s);
    EXPECT_TRUE(m_model->canSave());
    EXPECT_EQ(m_model->text(), u"port: 7891\nname: x\n"_s);
}

// Typing with the find panel open goes where the caret is: the result
// follows the text, but the current match is not selected under the caret.
TEST_F(CodeEditorPageTest, TypingWithTheFindOpenStaysAtTheCaret)
{
    open(u"content: \"ab ab\\nab\""_s);
    m_model->openFind(QString());
    m_model->setFindText(u"ab"_s);
    ASSERT_EQ(m_model->resultText(), u"1/3"_s);
    m_window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    m_editor->forceActiveFocus();
    m_editor->setProperty("cursorPosition", 8);
    QTest::keyClick(&m_window, Qt::Key_Space);
    QTest::keyClick(&m_window, 'a');
    QTest::keyClick(&m_window, 'b');
    EXPECT_EQ(m_model->text(), u"ab ab\nab ab"_s);
    EXPECT_EQ(m_model->matchCount(), 4);
    EXPECT_EQ(m_editor->property("cursorPosition").toInt(), 11);
    // Stepping still selects the match.
    m_model->next();
    EXPECT_EQ(m_editor->property("selectionStart").toInt(), 3);
    EXPECT_EQ(m_editor->property("selectionEnd").toInt(), 5);
}

// The limit holds for typing; a longer label the page opens with stays whole
// and typing cannot make it longer again.
TEST_F(CodeEditorPageTest, TitleLimitRefusesTypingButKeepsALongerLabel)
{
    const QString longLabel(45, u'L');
    open(u"content: \"abc\"; title: \""_s + longLabel + u"\""_s);
    auto* title = child(u"titleField"_s);
    EXPECT_EQ(title->property("text").toString(), longLabel);
    EXPECT_FALSE(m_model->canSave());

    m_window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    title->forceActiveFocus();
    QTest::keyClick(&m_window, Qt::Key_End);
    QTest::keyClick(&m_window, Qt::Key_X);
    EXPECT_EQ(title->property("text").toString(), longLabel);
    QTest::keyClick(&m_window, Qt::Key_Backspace);
    QTest::keyClick(&m_window, Qt::Key_X);
    EXPECT_EQ(title->property("text").toString(), QString(44, u'L')) << "shortening lowers the limit";

    QTest::keyClick(&m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&m_window, Qt::Key_Backspace);
    for (int i = 0; i < 41; ++i)
        QTest::keyClick(&m_window, 'a');
    EXPECT_EQ(title->property("text").toString(), QString(40, u'a')) << "the 41st typed character is refused";
}

// After each edit with the find panel open, the result equals a fresh search
// of the whole text, and the current match stays the one it was (or the next).
TEST_F(CodeEditorPageTest, EditsKeepTheFindResultInStep)
{
    struct Edit {
        const char* name;
        int at;
        int remove;
        const char* insert;
        const char* result;
    };
    // Text: "ab ab\nxx\nab ab ab"; matches of "ab" at 0, 3, 9, 12, 15; the
    // third (9) is current.
    const Edit edits[] = {
        { "match typed on an earlier line", 6, 0, "ab", "4/6" },
        { "current match cut in two", 12, 0, "-", "4/5" },
        { "match removed", 0, 2, "", "3/4" },
        { "two lines pasted before the rest", 0, 0, "ab\nab", "5/6" },
        { "letters joined across a removed break", 7, 2, "", "4/5" },
        { "line break splits the current match", 17, 0, "\n", "4/4" },
    };
    open(u"content: \"ab ab\\nxx\\nab ab ab\""_s);
    m_model->openFind(QString());
    m_model->setFindText(u"ab"_s);
    m_model->next();
    m_model->next();
    ASSERT_EQ(m_model->resultText(), u"3/5"_s);
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const int current = m_model->matchStart();
        const QString before = m_model->text();
        if (e.remove > 0)
            QMetaObject::invokeMethod(m_editor, "remove", Q_ARG(int, e.at), Q_ARG(int, e.at + e.remove));
        if (*e.insert)
            QMetaObject::invokeMethod(m_editor, "insert", Q_ARG(int, e.at), Q_ARG(QString, QString::fromUtf8(e.insert)));
        const QString text = m_model->text();
        ASSERT_NE(text, before);
        const auto expected = CodeEditorModel::findMatches(text, u"ab"_s, false, false);
        EXPECT_EQ(m_model->matchCount(), expected.size()) << text.toStdString();
        EXPECT_EQ(m_model->resultText(), QString::fromUtf8(e.result)) << text.toStdString();
        ASSERT_TRUE(m_model->hasResult());
        EXPECT_EQ(text.mid(m_model->matchStart(), 2), u"ab"_s);
        // The current match is the old one moved, or the first after it.
        const int shift = int(text.size() - before.size());
        EXPECT_GE(m_model->matchStart(), current < e.at ? current : qMin(current + shift, e.at));
    }
}

TEST_F(CodeEditorPageTest, ReadOnlyPageHasNoSaveNoPasteNoCaret)
{
    open(u"content: \"abc\"; readOnly: true"_s);
    EXPECT_FALSE(child(u"saveButton"_s)->isVisible());
    EXPECT_FALSE(m_editor->property("activeFocusOnPress").toBool());
    EXPECT_TRUE(m_model->contextMenuEntries(0, 0, true).isEmpty());
    EXPECT_EQ(m_model->contextMenuEntries(0, 1, true), (QStringList { u"copy"_s, u"selectAll"_s }));
}

TEST_F(CodeEditorPageTest, LargeTextShapesOnlyTheLinesNearTheView)
{
    open(u"languages: [\"yaml\"]"_s);
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += u"key"_s + QString::number(i) + u": value # note\n"_s;
    // Replaces the first (empty) text: the first line must not keep its old shaping.
    m_page->setProperty("content", text);
    render();
    const QColor key(0xe4, 0x56, 0x49);
    EXPECT_TRUE(shaped(0));
    EXPECT_TRUE(shaped(10));
    EXPECT_TRUE(coloured(10, key));
    EXPECT_FALSE(shaped(3000));

    const double lineHeight = m_view->lineHeight();
    auto* flick = child(u"editorFlick"_s);
    ASSERT_TRUE(flick);
    EXPECT_DOUBLE_EQ(flick->property("contentHeight").toDouble(), document()->blockCount() * lineHeight);
    flick->setProperty("contentY", 3000 * lineHeight);
    render();
    EXPECT_TRUE(shaped(3000));
    EXPECT_TRUE(coloured(3000, key));
    EXPECT_FALSE(shaped(10));

    // Hit testing and typing far down.
    int at = -1;
    QMetaObject::invokeMethod(m_editor, "positionAt", Q_RETURN_ARG(int, at), Q_ARG(double, 0.0),
        Q_ARG(double, 3000 * lineHeight + lineHeight / 2));
    const QTextBlock target = document()->findBlockByNumber(3000);
    EXPECT_EQ(at, target.position());
    EXPECT_FALSE(m_model->canSave());
    QMetaObject::invokeMethod(m_editor, "insert", Q_ARG(int, target.position()), Q_ARG(QString, u"x"_s));
    render();
    EXPECT_EQ(document()->findBlockByNumber(3000).text(), u"xkey3000: value # note"_s);
    EXPECT_TRUE(shaped(3000));
    EXPECT_TRUE(m_model->canSave());
    // A new line above moves the lines below by one place.
    QMetaObject::invokeMethod(m_editor, "insert", Q_ARG(int, target.position()), Q_ARG(QString, u"\n"_s));
    render();
    EXPECT_TRUE(shaped(3001));
    EXPECT_DOUBLE_EQ(m_view->positionToRectangle(positionOfLine(3001)).y(), 3001 * lineHeight);
}

TEST_F(CodeEditorPageTest, BlockCommentColoursFollowEditsAcrossLines)
{
    open(u"languages: [\"javascript\"]; content: \"a /* open\\nmiddle line\\nend */ b\\nconst x = 1\""_s);
    render();
    const QColor comment(0xa0, 0xa1, 0xa7);
    const QColor keyword(0xa6, 0x26, 0xa4);
    EXPECT_TRUE(coloured(1, comment));
    EXPECT_TRUE(coloured(2, comment));
    EXPECT_FALSE(coloured(3, comment));
    EXPECT_TRUE(coloured(3, keyword));
    // Removing the opening turns the following lines back to code.
    QMetaObject::invokeMethod(m_editor, "remove", Q_ARG(int, 2), Q_ARG(int, 4));
    render();
    EXPECT_FALSE(coloured(1, comment));
    EXPECT_FALSE(coloured(2, comment));
    // Opening a comment at the end of the last line but one reaches the last line.
    const QTextBlock third = document()->findBlockByNumber(2);
    QMetaObject::invokeMethod(m_editor, "insert", Q_ARG(int, third.position() + third.length() - 1), Q_ARG(QString, u"/*"_s));
    render();
    EXPECT_TRUE(coloured(3, comment));
}

// Folding on a configuration of the large fixture's size: what a fold hides,
// edits inside and around it, find and the caret reaching into it, undo
// across it, copy over it and saving the whole text.
class CodeEditorFoldingTest : public CodeEditorPageTest {
protected:
    void SetUp() override
    {
        open(u"languages: [\"yaml\"]"_s);
        m_text = test::makeLargeYaml(2 * 1024 * 1024);
        m_page->setProperty("content", m_text);
        VT_WAIT_FOR(!m_view->loading());
        render();
    }
    // Line 1 is "proxies:"; each proxy takes six lines from line 2 on.
    static int proxyLine(int index) { return 2 + 6 * index; }
    void click(QPointF at) { QTest::mouseClick(&m_window, Qt::LeftButton, {}, m_editor->mapToScene(at).toPoint()); }
    // The middle of the fold marker on the row.
    QPointF markerAt(int row) const
    {
        return QPointF(m_view->gutterWidth() - 10, row * m_view->lineHeight() + m_view->lineHeight() / 2 - m_view->contentY());
    }

    QString m_text;
};

// A large text shows its first lines at once and is read whole meanwhile;
// it is the whole text for saving and find from the start, and an edit
// before the read ends waits for it.
TEST_F(CodeEditorPageTest, LargeTextShowsItsStartWhileItIsReadWhole)
{
    open(u"languages: [\"yaml\"]"_s);
    const QString text = test::makeLargeYaml(CodeEditorView::kBackgroundLoad * 3);
    for (const bool typeAtOnce : { false, true }) {
        SCOPED_TRACE(typeAtOnce ? "edited while read" : "left to be read");
        m_page->setProperty("content", QString());
        m_page->setProperty("content", text);
        ASSERT_TRUE(m_view->loading());
        render();
        EXPECT_TRUE(shaped(0));
        EXPECT_LT(m_view->lineCount(), 1000);
        EXPECT_EQ(m_model->text(), text);
        EXPECT_FALSE(m_model->canSave());
        if (typeAtOnce) {
            m_view->insert(text.size(), u"# end\n"_s);
            EXPECT_FALSE(m_view->loading());
            EXPECT_EQ(m_model->text(), text + u"# end\n"_s);
            EXPECT_TRUE(m_model->canSave());
        } else {
            VT_WAIT_FOR(!m_view->loading());
            EXPECT_EQ(m_model->text(), text);
            EXPECT_FALSE(m_model->canSave());
            m_view->insert(0, u"#"_s);
            EXPECT_TRUE(m_model->canSave());
            m_view->undo();
            EXPECT_FALSE(m_model->canSave()) << "the text as given, once more";
            EXPECT_EQ(m_model->text(), text);
        }
        EXPECT_EQ(m_view->lineCount(), int(text.count(u'\n')) + (typeAtOnce ? 2 : 1));
        render();
    }
    // Find reaches past the first lines.
    m_model->openFind(QString());
    m_model->setFindText(u"# end"_s);
    EXPECT_EQ(m_model->resultText(), u"1/1"_s);
    EXPECT_EQ(m_view->selectedText(), u"# end"_s);
}

// Closing a large text frees its document on a worker: its blocks take
// longer than a frame to free.
TEST_F(CodeEditorPageTest, ClosingLetsGoOfALargeTextOnAWorker)
{
    open(u"languages: [\"yaml\"]"_s);
    m_page->setProperty("content", test::makeLargeYaml(CodeEditorView::kBackgroundLoad * 3));
    VT_WAIT_FOR(!m_view->loading());
    // A child of the document goes with it, where it goes.
    struct Probe : QObject {
        Probe(QObject* parent, std::shared_ptr<std::atomic<QThread*>> freedOn)
            : QObject(parent)
            , freedOn(std::move(freedOn))
        {
        }
        ~Probe() override { *freedOn = QThread::currentThread(); }
        std::shared_ptr<std::atomic<QThread*>> freedOn;
    };
    auto freedOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    new Probe(document(), freedOn);
    m_page.reset();
    m_view = nullptr;
    m_model = nullptr;
    m_editor = nullptr;
    VT_WAIT_FOR(freedOn->load() != nullptr);
    EXPECT_NE(freedOn->load(), QThread::currentThread());
}

TEST_F(CodeEditorFoldingTest, FoldHidesTheChunkAndLineNumbersSkipIt)
{
    const int lines = m_view->lineCount();
    EXPECT_FALSE(m_view->canFold(0));
    EXPECT_TRUE(m_view->canFold(1));
    EXPECT_TRUE(m_view->canFold(proxyLine(0)));
    EXPECT_FALSE(m_view->canFold(proxyLine(0) + 1));

    // A click on the marker folds the first proxy: its five field lines go.
    click(markerAt(proxyLine(0)));
    EXPECT_TRUE(m_view->isFolded(proxyLine(0)));
    for (int line = proxyLine(0) + 1; line < proxyLine(1); ++line)
        EXPECT_TRUE(m_view->isHidden(line)) << line;
    EXPECT_FALSE(m_view->isHidden(proxyLine(1)));
    EXPECT_EQ(m_view->shownLineCount(), lines - 5);
    EXPECT_EQ(m_view->lineAtRow(proxyLine(0) + 1), proxyLine(1));
    EXPECT_EQ(m_view->rowOfLine(proxyLine(1)), proxyLine(0) + 1);
    auto* flick = child(u"editorFlick"_s);
    EXPECT_DOUBLE_EQ(flick->property("contentHeight").toDouble(), (lines - 5) * m_view->lineHeight());
    int at = -1;
    QMetaObject::invokeMethod(m_editor, "positionAt", Q_RETURN_ARG(int, at), Q_ARG(double, 0.0),
        Q_ARG(double, (proxyLine(0) + 1.5) * m_view->lineHeight()));
    EXPECT_EQ(at, positionOfLine(proxyLine(1)));

    // Folding the whole list keeps the inner fold; unfolding it shows the inner one still folded.
    EXPECT_TRUE(m_view->fold(1));
    EXPECT_EQ(m_view->shownLineCount(), 3) << "the first two lines and the empty last one";
    render();
    EXPECT_EQ(m_view->lineAtRow(2), lines - 1);
    m_view->unfold(1);
    EXPECT_TRUE(m_view->isHidden(proxyLine(0) + 1));
    // Folded entries show their first line with a marker; the numbers skip the hidden lines.
    ASSERT_TRUE(m_view->fold(proxyLine(2)));
    m_view->setCursorPosition(positionOfLine(proxyLine(1)) + 4);
    const QImage shot = m_window.grabWindow();
    const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + u"/code-editor-folds.png"_s));
    m_view->unfold(proxyLine(2));
    // A second click on the marker unfolds.
    click(markerAt(proxyLine(0)));
    EXPECT_FALSE(m_view->isFolded(proxyLine(0)));
    EXPECT_EQ(m_view->shownLineCount(), lines);
    EXPECT_EQ(m_model->text(), m_text);
    EXPECT_FALSE(m_model->canSave());
}

TEST_F(CodeEditorFoldingTest, EditsInsideAndAroundAFoldAndSaving)
{
    const int head = proxyLine(3);
    ASSERT_TRUE(m_view->fold(head));
    // Inside the hidden lines: the fold stays, the text takes the edit.
    const int hidden = positionOfLine(head + 2);
    m_view->insert(hidden, u"x"_s);
    EXPECT_TRUE(m_view->isFolded(head));
    EXPECT_EQ(document()->findBlockByNumber(head + 2).text(), u"x    server: 10.0.3.3"_s);
    // A line added inside makes the fold one line longer.
    m_view->insert(hidden, u"  # note\n"_s);
    EXPECT_TRUE(m_view->isHidden(head + 6));
    EXPECT_FALSE(m_view->isHidden(head + 7));
    // Lines added above move it down; within its first line it stays.
    m_view->insert(0, u"# top\n# more\n"_s);
    EXPECT_FALSE(m_view->isFolded(head));
    EXPECT_TRUE(m_view->isFolded(head + 2));
    m_view->insert(positionOfLine(head + 2) + 4, u"!"_s);
    EXPECT_TRUE(m_view->isFolded(head + 2));
    // A line break in the first line ends the fold.
    m_view->insert(positionOfLine(head + 2) + 4, u"\n"_s);
    EXPECT_FALSE(m_view->isFolded(head + 2));
    EXPECT_FALSE(m_view->isHidden(head + 4));
    render();

    // Saving hands over the whole text, the hidden part included.
    ASSERT_TRUE(m_view->fold(3));
    const QString whole = m_model->text();
    EXPECT_TRUE(whole.contains(u"x    server: 10.0.3.3"_s));
    EXPECT_EQ(whole.size(), m_text.size() + 25);
    EXPECT_TRUE(m_model->canSave());
}

TEST_F(CodeEditorFoldingTest, FindAndTheCaretNeverStayInAFold)
{
    ASSERT_TRUE(m_view->fold(1));
    m_model->openFind(QString());
    m_model->setFindText(u"\"node-7\""_s);
    ASSERT_EQ(m_model->resultText(), u"1/1"_s);
    // The match is selected, so the fold opened.
    EXPECT_FALSE(m_view->isFolded(1));
    const int matchLine = document()->findBlock(m_model->matchStart()).blockNumber();
    EXPECT_EQ(matchLine, proxyLine(7));
    EXPECT_EQ(m_view->selectedText(), u"\"node-7\""_s);
    // A fold over the match stepped to is refused; one beside it is not.
    EXPECT_FALSE(m_view->fold(1));
    EXPECT_TRUE(m_view->fold(proxyLine(8)));
    m_model->closeFind();
    render();

    // Folding over the caret moves it to the end of the fold's first line.
    m_view->setCursorPosition(positionOfLine(proxyLine(2) + 3) + 2);
    ASSERT_TRUE(m_view->fold(proxyLine(2)));
    EXPECT_EQ(m_view->cursorPosition(), positionOfLine(proxyLine(2) + 1) - 1);
    // The caret put into hidden lines opens their fold.
    m_view->setCursorPosition(positionOfLine(proxyLine(2) + 4));
    EXPECT_FALSE(m_view->isFolded(proxyLine(2)));
    EXPECT_TRUE(m_view->isFolded(proxyLine(8)));
}

TEST_F(CodeEditorFoldingTest, KeysStepOverAFoldAndUndoReachesIntoIt)
{
    m_window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    m_editor->forceActiveFocus();
    const int head = proxyLine(1);
    // Typing inside a chunk, then folding it.
    m_view->setCursorPosition(positionOfLine(head + 3) + 4);
    QTest::keyClick(&m_window, 'z');
    ASSERT_TRUE(m_view->fold(head));
    EXPECT_EQ(m_view->cursorPosition(), positionOfLine(head + 1) - 1);

    // Down from the first line lands on the line after the fold; left there goes back to its end.
    QTest::keyClick(&m_window, Qt::Key_Down);
    EXPECT_EQ(document()->findBlock(m_view->cursorPosition()).blockNumber(), proxyLine(2));
    QTest::keyClick(&m_window, Qt::Key_Home);
    QTest::keyClick(&m_window, Qt::Key_Left);
    EXPECT_EQ(m_view->cursorPosition(), positionOfLine(head + 1) - 1);
    EXPECT_TRUE(m_view->isFolded(head));
    QTest::keyClick(&m_window, Qt::Key_Right);
    EXPECT_EQ(m_view->cursorPosition(), positionOfLine(proxyLine(2)));

    // Undo goes back into the fold: the caret lands there and opens it.
    QTest::keyClick(&m_window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_model->text(), m_text);
    EXPECT_FALSE(m_view->isFolded(head));
    EXPECT_EQ(document()->findBlock(m_view->cursorPosition()).blockNumber(), head + 3);
    QTest::keyClick(&m_window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(document()->findBlockByNumber(head + 3).text(), u"    zport: 1001"_s);
}

TEST_F(CodeEditorFoldingTest, CopyOverAFoldTakesTheHiddenLines)
{
    const int head = proxyLine(0);
    ASSERT_TRUE(m_view->fold(head));
    // From the fold's first line to the line after it, as a user drags over them.
    m_view->select(positionOfLine(head), positionOfLine(proxyLine(1)) + 4);
    EXPECT_TRUE(m_view->isFolded(head));
    m_view->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, m_text.mid(positionOfLine(head), positionOfLine(proxyLine(1)) + 4 - positionOfLine(head)));
    EXPECT_TRUE(copied.contains(u"cipher: aes-128-gcm"_s));
}

// A script: the bracket pairs fold, and typing beside the fold leaves it.
TEST_F(CodeEditorPageTest, ScriptFoldsItsBracketPairs)
{
    open(u"languages: [\"javascript\"]; content: \"const main = (config) => {\\n  const a = 1;\\n  return a;\\n}\\n\""_s);
    render();
    EXPECT_TRUE(m_view->canFold(0));
    ASSERT_TRUE(m_view->fold(0));
    EXPECT_TRUE(m_view->isHidden(1));
    EXPECT_TRUE(m_view->isHidden(2));
    EXPECT_FALSE(m_view->isHidden(3)) << "the closing line stays";
    m_view->insert(0, u"// main\n"_s);
    EXPECT_TRUE(m_view->isFolded(1));
    render();
    EXPECT_EQ(m_model->text(), u"// main\nconst main = (config) => {\n  const a = 1;\n  return a;\n}\n"_s);

    // Commented out, the body marks nothing and folds nothing; the marker and
    // the fold follow each edit.
    m_view->unfoldAll();
    m_view->insert(0, u"/*\n"_s);
    render();
    EXPECT_FALSE(m_view->canFold(2));
    EXPECT_FALSE(m_view->fold(2));
    m_view->remove(0, 3);
    render();
    EXPECT_TRUE(m_view->canFold(1));
    // An opening bracket not closed yet marks nothing.
    m_view->remove(int(m_model->text().lastIndexOf(u'}')), int(m_model->text().lastIndexOf(u'}')) + 1);
    render();
    EXPECT_FALSE(m_view->canFold(1));
    EXPECT_FALSE(m_view->fold(1));
}

// The page inside a toast host and an app-wide overlay layer, as in the app.
class CodeEditorImportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        registerComponentsModule(m_engine, new Theme(&m_engine));
        QQmlComponent component(&m_engine);
        component.setData(R"(
import QtQuick
import Vantorel.Components
Item {
    width: 700
    height: 500
    MessageManager {
        objectName: "host"
        appWide: true
        anchors.fill: parent
        CodeEditorPage { id: page; objectName: "page"; anchors.fill: parent; allowImport: true; content: "old text" }
        OverlayLayer { appWide: true; anchors.fill: parent; backdrop: page }
    }
})",
            QUrl(u"qrc:/test/Import.qml"_s));
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        m_root->setParentItem(m_window.contentItem());
        m_window.resize(700, 500);
        m_window.show();
        m_page = m_root->findChild<QQuickItem*>(u"page"_s);
        m_model = qvariant_cast<CodeEditorModel*>(m_page->property("model"));
        m_editor = qvariant_cast<QQuickItem*>(m_page->property("editor"));
        m_queue = qvariant_cast<MessageQueue*>(m_root->findChild<QQuickItem*>(u"host"_s)->property("queue"));
        ASSERT_TRUE(m_model && m_editor && m_queue);
    }

    QString text() const { return m_editor->property("text").toString(); }
    // Answers the URL dialog with the text.
    void answer(const QString& url)
    {
        OverlayStack* stack = OverlayStack::app();
        ASSERT_TRUE(stack);
        VT_WAIT_FOR(stack->top() && stack->top()->content());
        auto* dialog = qvariant_cast<InputDialogModel*>(stack->top()->content()->property("model"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->title(), u"Import"_s);
        dialog->edit(url);
        dialog->submit();
    }

    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    QQuickItem* m_page = nullptr;
    CodeEditorModel* m_model = nullptr;
    QQuickItem* m_editor = nullptr;
    MessageQueue* m_queue = nullptr;
};

TEST_F(CodeEditorImportTest, FileReplacesTheWholeTextOrReportsWhyNot)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    m_editor->setProperty("cursorPosition", 5);
    m_model->importFile(write("good.yaml", "port: 7890\nname: \xc3\xa9t\xc3\xa9\n"));
    EXPECT_EQ(text(), u"port: 7890\nname: \u00e9t\u00e9\n"_s);
    EXPECT_EQ(m_editor->property("cursorPosition").toInt(), 0);
    EXPECT_TRUE(m_model->canSave());

    // Malformed UTF-8 and a missing file leave the text and say so, in the user's language.
    {
        test::ScopedLanguage language(u"zh_CN"_s);
        m_model->importFile(write("bad.yaml", "port: \xff\xfe"));
    }
    EXPECT_EQ(text(), u"port: 7890\nname: \u00e9t\u00e9\n"_s);
    VT_WAIT_FOR(m_queue->hasMessage());
    EXPECT_EQ(m_queue->currentText(), u"文本不是有效的 UTF-8"_s);
    m_model->importFile(QUrl::fromLocalFile(dir.filePath(u"missing.yaml"_s)));
    EXPECT_EQ(m_queue->waitingCount(), 1);
    // An empty file gives the empty text.
    m_model->importFile(write("empty.yaml", QByteArray()));
    EXPECT_EQ(text(), QString());
}

TEST_F(CodeEditorImportTest, UrlDownloadsThroughTheServiceAndFailuresAreShown)
{
    QStringList asked;
    bool fail = false;
    installCodeEditorServices(m_engine, CodeEditorServices { [&](QString url) -> QCoro::Task<QByteArray> {
        asked << url;
        if (fail)
            throw std::runtime_error("Network error 404");
        co_return QByteArray("rules:\n  - MATCH,DIRECT\n");
    } });
    m_model->importFromUrl();
    answer(u"https://example.org/config.yaml"_s);
    VT_WAIT_FOR(text() == u"rules:\n  - MATCH,DIRECT\n"_s);
    EXPECT_EQ(asked, QStringList { u"https://example.org/config.yaml"_s });
    EXPECT_EQ(m_editor->property("cursorPosition").toInt(), 0);

    fail = true;
    m_model->importFromUrl();
    answer(u"https://example.org/gone"_s);
    VT_WAIT_FOR(m_queue->hasMessage());
    EXPECT_EQ(m_queue->currentText(), u"Network error 404"_s);
    EXPECT_EQ(text(), u"rules:\n  - MATCH,DIRECT\n"_s);
}

TEST_F(CodeEditorImportTest, UrlDialogRejectsTextsThatAreNotUrls)
{
    bool downloaded = false;
    installCodeEditorServices(m_engine, CodeEditorServices { [&](QString) -> QCoro::Task<QByteArray> {
        downloaded = true;
        co_return QByteArray();
    } });
    m_model->importFromUrl();
    OverlayStack* stack = OverlayStack::app();
    VT_WAIT_FOR(stack->top() && stack->top()->content());
    auto* dialog = qvariant_cast<InputDialogModel*>(stack->top()->content()->property("model"));
    ASSERT_TRUE(dialog);
    dialog->edit(u"example.org/x"_s);
    EXPECT_FALSE(dialog->errorText().isEmpty());
    dialog->submit();
    EXPECT_EQ(stack->count(), 1); // still open
    dialog->edit(QString());
    EXPECT_FALSE(dialog->errorText().isEmpty());
    stack->top()->dismiss();
    VT_WAIT_FOR(stack->count() == 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(downloaded);
    EXPECT_EQ(text(), u"old text"_s);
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
