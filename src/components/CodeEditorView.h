#pragma once

#include "components/CodeFolding.h"

#include <QColor>
#include <QFuture>
#include <QPointer>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace vantorel {

class CodeHighlighter;

// The code editor's text with its gutter: line numbers, then a 20-point
// column of fold markers. It shows only the lines in view, each shaped and
// coloured when it comes into view, so a text of several megabytes opens and
// types fast. Folded lines are simply not shown; the text itself stays whole
// for editing, find, undo, copy and saving. A fold never hides the caret's
// line, nor the range kept shown (the find match stepped to).
//
// The item covers the view of a Flickable: it is placed at the flickable's
// content position and told it through contentX and contentY; positions and
// rectangles are in the flickable's content coordinates, where the text
// starts right of the gutter. Its editing interface follows the text area's.
// Not final: QML makes its creatable types by deriving from them.
class CodeEditorView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CodeEditorView)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int length READ length NOTIFY textChanged)
    Q_PROPERTY(QStringList languages READ languages WRITE setLanguages NOTIFY languagesChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY metricsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor gutterColor READ gutterColor WRITE setGutterColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY colorsChanged)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(bool activeFocusOnPress READ activeFocusOnPress NOTIFY readOnlyChanged)
    Q_PROPERTY(double rightPadding READ rightPadding WRITE setRightPadding NOTIFY metricsChanged)
    Q_PROPERTY(double contentX READ contentX WRITE setContentX NOTIFY viewChanged)
    Q_PROPERTY(double contentY READ contentY WRITE setContentY NOTIFY viewChanged)
    // The size of everything shown, the gutter included.
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY contentSizeChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentSizeChanged)
    Q_PROPERTY(double gutterWidth READ gutterWidth NOTIFY contentSizeChanged)
    Q_PROPERTY(double lineHeight READ lineHeight NOTIFY metricsChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY contentSizeChanged)
    Q_PROPERTY(int shownLineCount READ shownLineCount NOTIFY contentSizeChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    Q_PROPERTY(QRectF cursorRectangle READ cursorRectangle NOTIFY cursorRectangleChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)
    // A range of the text no fold may hide; -1 for none.
    Q_PROPERTY(int keepShownStart READ keepShownStart WRITE setKeepShownStart NOTIFY keepShownChanged)
    Q_PROPERTY(int keepShownEnd READ keepShownEnd WRITE setKeepShownEnd NOTIFY keepShownChanged)
    // A large text shows its first lines at once and is read whole in the
    // background; meanwhile the document holds those lines only.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit CodeEditorView(QQuickItem* parent = nullptr);
    ~CodeEditorView() override;

    // The texts above this size are read in the background.
    static constexpr qsizetype kBackgroundLoad = 512 * 1024;

    // Replaced when a background load ends (documentReplaced).
    QTextDocument* document() const { return m_document.get(); }
    bool loading() const { return m_loading; }
    // Ends a background load now, waiting for it.
    void finishLoading();

    QString text() const;
    // The text of [from, to), without building the whole of it.
    QString textBetween(int from, int to) const;
    void setText(const QString& text);
    // Whether the whole text is the given one; while it is the text last set,
    // unedited, without reading the document (several megabytes take longer
    // than a frame to read out).
    bool hasText(const QString& text) const;
    int length() const { return m_loading ? int(m_pendingText.size()) : m_document->characterCount() - 1; }
    QStringList languages() const { return m_languages; }
    void setLanguages(const QStringList& languages);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor gutterColor() const { return m_gutterColor; }
    void setGutterColor(const QColor& color);
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor& color);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool activeFocusOnPress() const { return !m_readOnly; }
    double rightPadding() const { return m_rightPadding; }
    void setRightPadding(double padding);
    double contentX() const { return m_contentX; }
    void setContentX(double x);
    double contentY() const { return m_contentY; }
    void setContentY(double y);
    double contentWidth() const;
    double contentHeight() const { return shownLineCount() * m_lineHeight; }
    double gutterWidth() const;
    double lineHeight() const { return m_lineHeight; }
    int lineCount() const { return m_document->blockCount(); }
    int shownLineCount() const;

    int cursorPosition() const { return m_cursor.position(); }
    void setCursorPosition(int position);
    int selectionStart() const { return m_cursor.selectionStart(); }
    int selectionEnd() const { return m_cursor.selectionEnd(); }
    // Lines joined with line breaks, hidden lines included.
    QString selectedText() const;
    QRectF cursorRectangle() const;
    bool canUndo() const { return m_document->isUndoAvailable(); }
    bool canRedo() const { return m_document->isRedoAvailable(); }
    int keepShownStart() const { return m_keepShownStart; }
    void setKeepShownStart(int position);
    int keepShownEnd() const { return m_keepShownEnd; }
    void setKeepShownEnd(int position);

    Q_INVOKABLE void insert(int position, const QString& text);
    Q_INVOKABLE void remove(int start, int end);
    // Selects from start to end, the caret at end; reveals both ends.
    Q_INVOKABLE void select(int start, int end);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void deselect();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void cut();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // The text position nearest to a point in content coordinates.
    Q_INVOKABLE int positionAt(double x, double y) const;
    Q_INVOKABLE QRectF positionToRectangle(int position) const;

    // Folding, by line number from 0.
    Q_INVOKABLE bool canFold(int line) const;
    Q_INVOKABLE bool isFolded(int line) const;
    Q_INVOKABLE bool isHidden(int line) const;
    // False when the line starts no chunk, or its chunk holds the range kept shown.
    Q_INVOKABLE bool fold(int line);
    Q_INVOKABLE void unfold(int line);
    Q_INVOKABLE void toggleFold(int line);
    Q_INVOKABLE void unfoldAll();
    // The line shown on a row of the view, and the row a line is shown on
    // (its fold's first line for a hidden one).
    Q_INVOKABLE int lineAtRow(int row) const;
    Q_INVOKABLE int rowOfLine(int line) const;
    // Whether a line is shaped for drawing; lines far from the view are not.
    bool isShaped(int line) const;
    // The shaped and coloured line, or none.
    const QTextLayout* shapedLine(int line) const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void textChanged();
    void languagesChanged();
    void metricsChanged();
    void colorsChanged();
    void readOnlyChanged();
    void viewChanged();
    void contentSizeChanged();
    void cursorPositionChanged();
    void selectionChanged();
    void cursorRectangleChanged();
    void canUndoChanged();
    void canRedoChanged();
    void keepShownChanged();
    void foldsChanged();
    void loadingChanged();
    // Another document took the place of the old one.
    void documentReplaced();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The line numbers, and the text positions that each edit moves: the
    // start and end of the first line and the end of the last one. (Not text
    // cursors: the document announces every cursor an edit moves.)
    struct Fold {
        int head = 0;
        int last = 0;
        int headStart = 0;
        int headEnd = 0;
        int lastEnd = 0;
    };
    // Hidden lines as merged runs, with the count hidden before each run.
    struct HiddenRun {
        int first = 0;
        int last = 0;
        int hiddenBefore = 0;
    };

    // A document read in the background, without a thread until the view
    // takes it, and the most characters on one of its lines.
    struct LoadedText {
        QTextDocument* document = nullptr;
        int widest = 0;
    };

    void onContentsChange(int from, int removed, int added);
    void attachDocument();
    void installDocument(LoadedText loaded);
    // Lets the running load end on its own and its document go there.
    void disownLoad();
    void moveFolds(int from, int removed, int added, int delta);
    void updateMetrics();
    void scanWidestLine();
    void setWidestLine(int characters);
    void widen(double width);
    const std::vector<HiddenRun>& hiddenRuns() const;
    void foldsEdited();
    // Unfolds what hides the caret, its anchor and the range kept shown.
    void revealCaret();
    void revealLine(int line);
    void cursorMoved(const QTextCursor& before);
    void moveCursor(QTextCursor cursor, bool keepAnchor);
    void insertAtCursor(const QString& text);
    // The block of the next or previous shown line, or an invalid block.
    QTextBlock nextShown(const QTextBlock& block) const;
    QTextBlock previousShown(const QTextBlock& block) const;
    double textLeft() const { return gutterWidth() - m_contentX; }
    double xOf(const QTextBlock& block, int column) const;
    int columnAt(const QTextBlock& block, double x) const;
    QTextLayout* shapedLayout(const QTextBlock& block) const;
    QTextLayout* shape(const QTextBlock& block) const;
    void unshape(const QTextBlock& block) const;
    void unshapeAll();
    // Drops the shaping of lines far from the view.
    void trimShaped() const;
    int stateBefore(const QTextBlock& block) const;
    // The folding rule's state at the start of a line, and the lines it reads.
    int foldStateAt(int line) const;
    CodeFolding::LineAt foldLines() const;
    void forgetFoldChunks(int fromLine);
    int rowAtY(double y) const;
    void paintGutter(QPainter* painter, int firstRow, int lastRow);

    std::unique_ptr<QTextDocument> m_document;
    QTextCursor m_cursor;
    std::shared_ptr<const CodeHighlighter> m_highlighter;
    CodeFolding m_folding;
    QStringList m_languages;
    QFont m_font;
    QColor m_color = QColor(0x38, 0x3a, 0x42);
    QColor m_gutterColor = QColor(0xa0, 0xa1, 0xa7);
    QColor m_selectionColor = QColor(0x40, 0x78, 0xf2, 0x40);
    bool m_readOnly = false;
    double m_rightPadding = 0;
    double m_contentX = 0;
    double m_contentY = 0;
    double m_lineHeight = 16;
    double m_charWidth = 8;
    double m_digitWidth = 8;
    double m_widest = 0;
    int m_keepShownStart = -1;
    int m_keepShownEnd = -1;
    // The caret's x that up and down keep, or -1.
    double m_preferredX = -1;
    bool m_selecting = false;
    std::vector<Fold> m_folds;
    mutable std::vector<HiddenRun> m_hidden;
    mutable bool m_hiddenDirty = false;
    // Lines whose highlighting state at their end is known, from the first one.
    mutable int m_statesKnown = 0;
    // The folding rule's state at the start of each line known so far, and
    // the gutter's answers since the last edit (a bracket is read to its end).
    mutable std::vector<int> m_foldStates;
    mutable QHash<int, bool> m_foldable;
    struct Shaped {
        std::shared_ptr<QTextLayout> layout;
        QTextBlock block;
    };
    // By the block's fragment: a block keeps it while it lives.
    mutable QHash<int, Shaped> m_layouts;
    int m_reportedCount = -1;
    bool m_loading = false;
    QString m_pendingText;
    // The text last set and the document's revision it left: unedited while
    // the revision stays.
    QString m_setText;
    int m_setRevision = -1;
    QFuture<LoadedText> m_load;
    QPointer<QObject> m_loadWatcher;
    int m_loadGeneration = 0;
};

} // namespace vantorel
