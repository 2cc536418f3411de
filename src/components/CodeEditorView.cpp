/*
 * Shows and edits a text whose lines do not wrap and are equally high, and shapes only the lines
 * it needs, so that texts of megabytes stay quick. It counts in three units: positions in the
 * document, lines, and rows, which are the lines left visible by folding; painting, clicks and key
 * moves convert between lines and rows through hiddenRuns(). Edits go to the document through text
 * cursors, and its contentsChange signal then leads to onContentsChange(), which moves the folds
 * and drops the cached shapes and states that the edit may affect. A large text is read on a
 * worker while its first lines show, and operations that need all of it call finishLoading()
 * first. Shaped lines, fold answers and line states are caches that const methods fill on demand.
 */
#include "components/CodeEditorView.h"

#include "components/CodeHighlighter.h"

#include "common/BackgroundTask.h"

#include <QAbstractTextDocumentLayout>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QClipboard>
#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vantorel {

namespace {

// Lines do not wrap, so this only has to stay below the largest width the
// text engine accepts (its largest width means "not set").
constexpr qreal kUnboundedWidth = 1e6;
// The column of fold markers at the gutter's right.
constexpr double kFoldColumn = 20;
// Shaped lines kept around the view, so that a short scroll finds them ready.
constexpr int kShapedMargin = 120;
// The lines a large text shows while it is read whole.
constexpr int kFirstLines = 400;

// The document's layout does nothing: the view shapes the lines it shows
// itself. Without a layout the document would make its own, which lays out
// every line of the text.
class UnusedLayout final : public QAbstractTextDocumentLayout {
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter*, const PaintContext&) override { }
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

protected:
    // Called for each edit. Doing nothing here is what spares the document the layout of its
    // lines.
    void documentChanged(int, int, int) override { }
};

// The most characters on one line.
int widestLineLength(const QTextDocument& document)
{
    int widest = 0;
    // A block's length includes its paragraph separator, hence the 1 taken off. This function uses
    // nothing but the document, so the loading worker can call it as well.
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        widest = std::max(widest, block.length() - 1);
    return widest;
}

// Freed on a worker: the blocks of a text of megabytes take longer than a
// frame to free. Without a thread, the document and its children (layout,
// frames) may go on any.
void releaseDocument(QTextDocument* document)
{
    if (!document)
        return;
    // Cuts the connections first, so that no signal from the dying document reaches the view.
    document->disconnect();
    // Only the thread that an object lives in may push it elsewhere. A document that comes from
    // the loading worker already has no thread and needs no move.
    if (document->thread() == QThread::currentThread())
        document->moveToThread(nullptr);
    releaseInBackground(std::unique_ptr<QTextDocument>(document));
}

} // namespace

CodeEditorView::CodeEditorView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_document(std::make_unique<QTextDocument>())
{
    // The document is the layout's parent and frees it.
    m_document->setDocumentLayout(new UnusedLayout(m_document.get()));
    attachDocument();
    setFlag(ItemAcceptsInputMethod, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(QCursor(Qt::IBeamCursor));
    setActiveFocusOnTab(true);
    // paint() fills the whole item with its background, which is what opaque painting requires.
    setOpaquePainting(true);
    setFillColor(CodeHighlighter::background());
    updateMetrics();
}

CodeEditorView::~CodeEditorView()
{
    // Closing never waits for a load, nor frees the text here.
    if (m_loading)
        disownLoad();
    // The cursor and the cached layouts refer to blocks of the document, so they go before it is
    // handed to a worker that may free it at any moment.
    m_cursor = QTextCursor();
    m_layouts.clear();
    releaseDocument(m_document.release());
}

// Lets a running load finish without the view. A function started by QtConcurrent::run() cannot be
// cancelled, so its document is freed when it arrives instead of being waited for.
void CodeEditorView::disownLoad()
{
    if (m_loadWatcher) {
        m_loadWatcher->disconnect(this);
        m_loadWatcher->deleteLater();
    }
    // Runs when the load ends, or at once if it has ended already.
    m_load.then([](const LoadedText& loaded) { releaseDocument(loaded.document); });
    // then() leaves the future it is called on invalid, so the member is reset.
    m_load = QFuture<LoadedText>();
}

// Called for the first document and after each swap, because the cursor, the block count and the
// connections all belong to one document object.
void CodeEditorView::attachDocument()
{
    m_document->setUndoRedoEnabled(true);
    m_cursor = QTextCursor(m_document.get());
    // onContentsChange() subtracts this count from the new one to learn how many lines an edit
    // added or removed.
    m_reportedCount = m_document->blockCount();
    connect(m_document.get(), &QTextDocument::contentsChange, this, &CodeEditorView::onContentsChange);
    connect(m_document.get(), &QTextDocument::undoAvailable, this, &CodeEditorView::canUndoChanged);
    connect(m_document.get(), &QTextDocument::redoAvailable, this, &CodeEditorView::canRedoChanged);
}

QString CodeEditorView::text() const
{
    // During a load the document holds only the first lines, so the pending text is the answer.
    return m_loading ? m_pendingText : m_document->toPlainText();
}

// Tries the cheap answers first. While the revision is still the one recorded by setText() or
// installDocument(), the kept copy answers without reading the document; after an edit the lengths
// are compared before the full text is built.
bool CodeEditorView::hasText(const QString& text) const
{
    if (m_loading)
        return m_pendingText == text;
    if (m_document->revision() == m_setRevision)
        return m_setText == text;
    return length() == text.size() && m_document->toPlainText() == text;
}

QString CodeEditorView::textBetween(int from, int to) const
{
    if (m_loading)
        return m_pendingText.mid(from, to - from);
    // The range runs from `from` up to but not including `to`. Both ends are clamped because a
    // QTextCursor does not move to a position outside the document.
    QTextCursor cursor(m_document.get());
    cursor.setPosition(qBound(0, from, length()));
    cursor.setPosition(qBound(0, to, length()), QTextCursor::KeepAnchor);
    // The selection marks line breaks as paragraph separators.
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// A text up to kBackgroundLoad characters goes into the document at once. For a longer one the
// first lines are shown and a worker builds the full document, which installDocument() swaps in
// later.
void CodeEditorView::setText(const QString& text)
{
    // Setting the text that is already there returns here, so the undo history, the folds and the
    // caret survive.
    if (!m_loading && m_document->characterCount() - 1 == text.size() && m_document->toPlainText() == text)
        return;
    if (m_loading && m_pendingText == text)
        return;
    // A load for an earlier text is let go before its future and watcher are replaced below.
    if (m_loading)
        disownLoad();
    const QTextCursor before = m_cursor;
    m_folds.clear();
    m_hiddenDirty = true;
    ++m_loadGeneration;
    m_setText.clear();
    // No revision equals -1, so hasText() compares with the document until a real revision is
    // recorded.
    m_setRevision = -1;
    const bool wasLoading = m_loading;
    m_loading = text.size() > kBackgroundLoad;
    if (!m_loading) {
        m_pendingText.clear();
        m_document->setPlainText(text);
        m_setText = text;
        m_setRevision = m_document->revision();
    } else {
        // The first lines now; the whole text once the background read ends.
        qsizetype end = 0;
        // Looks for the 400th line break: the first round starts at 0, later ones one past the
        // break found before. With fewer breaks the search ends at -1 and the text is shown whole.
        for (int lines = 0; lines < kFirstLines && end >= 0; ++lines)
            end = text.indexOf(u'\n', end + (lines > 0 ? 1 : 0));
        // Stored before setPlainText(), because listeners to the change signals may call text(),
        // which answers from the pending text during a load.
        m_pendingText = text;
        m_document->setPlainText(text.left(end < 0 ? text.size() : end));
        const int generation = m_loadGeneration;
        const QFont font = m_font;
        // The worker gets copies of the text and the font and uses no member, as the view may be
        // gone before it ends.
        m_load = QtConcurrent::run([text, font] {
            auto* document = new QTextDocument;
            document->setDocumentLayout(new UnusedLayout(document));
            document->setDefaultFont(font);
            document->setPlainText(text);
            // Given up by the worker's thread here, since only the owning thread can do so.
            // installDocument() then claims the document for the view's thread.
            document->moveToThread(nullptr);
            return LoadedText { document, widestLineLength(*document) };
        });
        auto* watcher = new QFutureWatcher<LoadedText>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
            watcher->deleteLater();
            const LoadedText loaded = watcher->future().result();
            if (generation != m_loadGeneration || !m_loading) {
                releaseDocument(loaded.document);
                return;
            }
            installDocument(loaded);
        });
        // Set after connecting, so that a load that ends at once cannot finish unnoticed.
        watcher->setFuture(m_load);
        m_loadWatcher = watcher;
    }
    // A new text starts with the caret at its start.
    m_cursor.setPosition(0);
    // -1 means that no x is remembered for Up and Down, so the next such move starts from the
    // caret's own x.
    m_preferredX = -1;
    cursorMoved(before);
    Q_EMIT foldsChanged();
    if (wasLoading != m_loading)
        Q_EMIT loadingChanged();
}

// Replaces the document holding the first lines with the fully read one. The order matters: first
// release what refers to the old document, then swap, then reset the caches, and only then send
// the signals.
void CodeEditorView::installDocument(LoadedText loaded)
{
    if (m_loadWatcher) {
        m_loadWatcher->disconnect(this);
        m_loadWatcher->deleteLater();
    }
    // Read now, because the cursor is taken off the old document just below and the positions are
    // needed in the new one.
    const int position = m_cursor.position();
    const int anchor = m_cursor.anchor();
    m_cursor = QTextCursor();
    m_layouts.clear();
    // An object without a thread may be claimed by the current one, which is why the worker left
    // it without.
    loaded.document->moveToThread(QThread::currentThread());
    releaseDocument(m_document.release());
    m_document.reset(loaded.document);
    attachDocument();
    // Ends the loading state before any signal below goes out, so that listeners read the new
    // document and not the pending text.
    m_loading = false;
    // The pending text becomes the copy that hasText() compares with as long as the recorded
    // revision stays current.
    m_setText = std::exchange(m_pendingText, QString());
    m_setRevision = m_document->revision();
    m_load = QFuture<LoadedText>();
    m_statesKnown = 0;
    forgetFoldChunks(0);
    // The worker has already counted the longest line, which spares the view's thread a pass over
    // the whole text.
    setWidestLine(loaded.widest);
    // The first lines are the start of the whole text: positions stay.
    m_cursor.setPosition(std::clamp(anchor, 0, length()));
    // With the anchor set first and the position second, a selection keeps its direction.
    m_cursor.setPosition(std::clamp(position, 0, length()), QTextCursor::KeepAnchor);
    // Sent ahead of the other signals, so that listeners can reconnect to the new document before
    // they hear of its text.
    Q_EMIT documentReplaced();
    Q_EMIT loadingChanged();
    Q_EMIT contentSizeChanged();
    Q_EMIT textChanged();
    Q_EMIT cursorRectangleChanged();
    Q_EMIT canUndoChanged();
    Q_EMIT canRedoChanged();
    update();
}

// Blocks until the worker is done and installs its document at once. Edits and caret moves call
// this first because their positions refer to the whole text.
void CodeEditorView::finishLoading()
{
    if (!m_loading)
        return;
    const int generation = m_loadGeneration;
    m_load.waitForFinished();
    const LoadedText loaded = m_load.result();
    // The watcher's turn comes later and finds the load over.
    if (generation == m_loadGeneration)
        installDocument(loaded);
}

void CodeEditorView::setLanguages(const QStringList& languages)
{
    if (languages == m_languages)
        return;
    m_languages = languages;
    const QList<Language> parsed = parseLanguageNames(languages);
    // Without a recognised language there is no highlighter, and lines are shaped without colours.
    m_highlighter = parsed.isEmpty() ? nullptr : std::make_shared<const CodeHighlighter>(parsed);
    m_folding = CodeFolding(parsed);
    m_statesKnown = 0;
    forgetFoldChunks(0);
    unshapeAll();
    update();
    Q_EMIT languagesChanged();
}

void CodeEditorView::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_document->setDefaultFont(font);
    // The metrics come first, because scanWidestLine() multiplies by the new character width.
    updateMetrics();
    unshapeAll();
    scanWidestLine();
    update();
    Q_EMIT metricsChanged();
    Q_EMIT contentSizeChanged();
    Q_EMIT cursorRectangleChanged();
}

void CodeEditorView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    // The colour is applied while painting and is not part of the shaped lines, so a repaint is
    // enough.
    update();
    Q_EMIT colorsChanged();
}

void CodeEditorView::setGutterColor(const QColor& color)
{
    if (color == m_gutterColor)
        return;
    m_gutterColor = color;
    update();
    Q_EMIT colorsChanged();
}

void CodeEditorView::setSelectionColor(const QColor& color)
{
    if (color == m_selectionColor)
        return;
    m_selectionColor = color;
    update();
    Q_EMIT colorsChanged();
}

void CodeEditorView::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // A read-only view takes neither input method text nor focus by Tab, but the mouse can still
    // select in it.
    setFlag(ItemAcceptsInputMethod, !readOnly);
    setActiveFocusOnTab(!readOnly);
    update();
    Q_EMIT readOnlyChanged();
}

void CodeEditorView::setRightPadding(double padding)
{
    if (padding == m_rightPadding)
        return;
    m_rightPadding = padding;
    Q_EMIT metricsChanged();
    Q_EMIT contentSizeChanged();
}

void CodeEditorView::setContentX(double x)
{
    if (x == m_contentX)
        return;
    m_contentX = x;
    update();
    Q_EMIT viewChanged();
}

void CodeEditorView::setContentY(double y)
{
    if (y == m_contentY)
        return;
    m_contentY = y;
    update();
    Q_EMIT viewChanged();
}

// Marks a position that must not vanish inside a fold; a negative one means none. Setting it opens
// the folds around it, and fold() refuses to hide it afterwards.
void CodeEditorView::setKeepShownStart(int position)
{
    if (position == m_keepShownStart)
        return;
    m_keepShownStart = position;
    revealCaret();
    Q_EMIT keepShownChanged();
}

void CodeEditorView::setKeepShownEnd(int position)
{
    if (position == m_keepShownEnd)
        return;
    m_keepShownEnd = position;
    revealCaret();
    Q_EMIT keepShownChanged();
}

void CodeEditorView::updateMetrics()
{
    const QFontMetricsF metrics(m_font);
    // At least 1, since heights are divided by it to get rows. Rounding up puts the top of each
    // row on a whole unit.
    m_lineHeight = std::max<qreal>(1, std::ceil(metrics.height()));
    m_charWidth = std::max<qreal>(1, metrics.horizontalAdvance(u'0'));
    m_digitWidth = metrics.horizontalAdvance(u'9');
}

// The width follows the number of digits in the line count: 250 lines need 3, so with digits 8
// wide the gutter takes 24 + 8 + 20 = 52. Folding does not change it, as all lines are counted.
double CodeEditorView::gutterWidth() const
{
    int digits = 1;
    for (int count = std::max(1, lineCount()); count >= 10; count /= 10)
        ++digits;
    return digits * m_digitWidth + 8 + kFoldColumn;
}

double CodeEditorView::contentWidth() const
{
    return gutterWidth() + m_widest + m_rightPadding + 2;
}

// Only grows the width. When the widest line gets shorter, the width stays until setWidestLine()
// starts over.
void CodeEditorView::widen(double width)
{
    if (width <= m_widest)
        return;
    m_widest = width;
    Q_EMIT contentSizeChanged();
}

void CodeEditorView::scanWidestLine()
{
    setWidestLine(widestLineLength(*m_document));
}

// Starts from zero because widen() ignores anything narrower than the present width.
void CodeEditorView::setWidestLine(int characters)
{
    // Character counts stand in for widths until a line is shaped: the font is monospaced.
    m_widest = 0;
    widen(characters * m_charWidth);
}

// Brings everything derived from the text up to date after a change, whether it came from the
// user, from undo or from setText(). Folds are moved before revealCaret() looks at them, and the
// signals go out last.
void CodeEditorView::onContentsChange(int from, int removed, int added)
{
    const int count = m_document->blockCount();
    const int delta = count - m_reportedCount;
    m_reportedCount = count;
    // A change that begins at 0 and covers the text to its end counts as a new text, which is how
    // setPlainText() shows up here. What is cached about the old text is then dropped instead of
    // adjusted.
    const bool whole = from == 0 && added >= m_document->characterCount() - 1;

    if (whole) {
        m_folds.clear();
        m_statesKnown = 0;
        forgetFoldChunks(0);
        unshapeAll();
        scanWidestLine();
    } else {
        const QTextBlock first = m_document->findBlock(from);
        const QTextBlock end = m_document->findBlock(from + added);
        const int startLine = first.blockNumber();
        forgetFoldChunks(startLine);
        if (!m_folds.empty())
            moveFolds(from, removed, added, delta);
        if (m_highlighter && m_highlighter->carriesState()) {
            // Later lines may change colour too (an opened or closed block comment).
            m_statesKnown = std::min(m_statesKnown, std::max(0, startLine - 1));
            unshapeAll();
        } else {
            // When no state passes from line to line, only the lines from the start of the edit to
            // the end of the added text need shaping again.
            for (QTextBlock block = first; block.isValid(); block = block.next()) {
                unshape(block);
                if (block == end)
                    break;
            }
            m_statesKnown = std::min(m_statesKnown, startLine);
        }
        // The character count gives a first estimate of the width; shape() raises it if the
        // measured line is wider.
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            widen((block.length() - 1) * m_charWidth);
            if (block == end)
                break;
        }
    }
    m_hiddenDirty = true;
    // The caret or a position to keep shown may now lie in a fold, for instance after an undo.
    // That fold is opened before listeners ask for the caret's rectangle.
    revealCaret();
    if (delta != 0 || whole)
        Q_EMIT contentSizeChanged();
    Q_EMIT textChanged();
    Q_EMIT cursorRectangleChanged();
    update();
}

// A fold before the edit stays, one after it moves by the lines added; one
// that the edit reaches takes its lines from its moved positions, and ends
// when its first line was split or nothing is left to hide.
void CodeEditorView::moveFolds(int from, int removed, int added, int delta)
{
    // As a text cursor moves: text inserted at a position goes before it.
    const auto move = [&](int& position) {
        // Example: an edit at 10 removes 4 characters and adds 1. Position 8 stays, 12 lay in the
        // removed part and becomes 10, and 14 becomes 14 + 1 - 4 = 11.
        if (position < from)
            return;
        position = position >= from + removed ? position + added - removed : from;
    };
    bool changed = false;
    bool reordered = false;
    std::vector<Fold> kept;
    kept.reserve(m_folds.size());
    for (Fold fold : m_folds) {
        // Both are decided on the old positions, before move() changes them.
        const bool before = fold.lastEnd < from;
        const bool after = fold.headStart > from + removed;
        move(fold.headStart);
        move(fold.headEnd);
        move(fold.lastEnd);
        if (before) {
            // Untouched.
        } else if (after) {
            // The whole fold lies below the edit, so its line numbers shift by the change in line
            // count and need no lookup.
            fold.head += delta;
            fold.last += delta;
        } else {
            const int head = m_document->findBlock(fold.headEnd).blockNumber();
            if (m_document->findBlock(fold.headStart).blockNumber() != head) {
                changed = true;
                continue;
            }
            reordered = reordered || head != fold.head;
            fold.head = head;
            fold.last = m_document->findBlock(fold.lastEnd).blockNumber();
        }
        if (fold.last <= fold.head) {
            changed = true;
            continue;
        }
        kept.push_back(fold);
    }
    // The folds have to stay sorted by first line, since hiddenRuns() and the binary searches
    // depend on it.
    if (reordered)
        std::sort(kept.begin(), kept.end(), [](const Fold& a, const Fold& b) { return a.head < b.head; });
    m_folds = std::move(kept);
    if (changed)
        Q_EMIT foldsChanged();
}

const std::vector<CodeEditorView::HiddenRun>& CodeEditorView::hiddenRuns() const
{
    if (!m_hiddenDirty)
        return m_hidden;
    m_hiddenDirty = false;
    m_hidden.clear();
    // The folds are sorted by their first line; nested ones merge into the outer run.
    int hidden = 0;
    for (const Fold& fold : m_folds) {
        const int first = fold.head + 1;
        // The condition holds when the fold's own first line is already hidden by the run before.
        // That run is then extended, if needed, and no new one begins.
        if (!m_hidden.empty() && first <= m_hidden.back().last + 1) {
            HiddenRun& run = m_hidden.back();
            if (fold.last > run.last) {
                hidden += fold.last - run.last;
                run.last = fold.last;
            }
            continue;
        }
        m_hidden.push_back(HiddenRun { first, fold.last, hidden });
        hidden += fold.last - first + 1;
    }
    return m_hidden;
}

// The last run knows all that is hidden: with the runs 4 to 8 and 21 to 22 it has 5 before it and
// 2 of its own, so 30 lines show as 23 rows.
int CodeEditorView::shownLineCount() const
{
    const auto& runs = hiddenRuns();
    const int hidden = runs.empty() ? 0 : runs.back().hiddenBefore + runs.back().last - runs.back().first + 1;
    return lineCount() - hidden;
}

int CodeEditorView::lineAtRow(int row) const
{
    const auto& runs = hiddenRuns();
    // The last run that begins at or before the row.
    const auto after = std::upper_bound(runs.begin(), runs.end(), row,
        [](int r, const HiddenRun& run) { return r < run.first - run.hiddenBefore; });
    if (after == runs.begin())
        return std::min(row, lineCount() - 1);
    const HiddenRun& run = *(after - 1);
    return std::min(row + run.hiddenBefore + (run.last - run.first + 1), lineCount() - 1);
}

int CodeEditorView::rowOfLine(int line) const
{
    const auto& runs = hiddenRuns();
    const auto after = std::upper_bound(
        runs.begin(), runs.end(), line, [](int l, const HiddenRun& run) { return l < run.first; });
    if (after == runs.begin())
        return line;
    const HiddenRun& run = *(after - 1);
    if (line <= run.last)
        return run.first - 1 - run.hiddenBefore;
    return line - run.hiddenBefore - (run.last - run.first + 1);
}

// The runs are sorted and do not overlap, so only the last one that begins at or before the line
// can contain it.
bool CodeEditorView::isHidden(int line) const
{
    const auto& runs = hiddenRuns();
    const auto after = std::upper_bound(
        runs.begin(), runs.end(), line, [](int l, const HiddenRun& run) { return l < run.first; });
    return after != runs.begin() && line <= (after - 1)->last;
}

// True only for the first line of a fold, not for the lines it hides. The binary search needs
// m_folds sorted by first line.
bool CodeEditorView::isFolded(int line) const
{
    const auto at = std::lower_bound(
        m_folds.begin(), m_folds.end(), line, [](const Fold& fold, int l) { return fold.head < l; });
    return at != m_folds.end() && at->head == line;
}

// Asked for each unfolded row when the gutter is painted, so the answer is kept per line until
// forgetFoldChunks() clears it on an edit, a new language or a new document.
bool CodeEditorView::canFold(int line) const
{
    if (!m_folding.enabled())
        return false;
    if (const auto known = m_foldable.constFind(line); known != m_foldable.cend())
        return *known;
    const bool foldable = m_folding.hasChunkAt(
        line, lineCount(), foldLines(), [this](int n) { return foldStateAt(n); });
    m_foldable.insert(line, foldable);
    return foldable;
}

// The returned function holds a plain pointer to the present document, so it is for immediate use
// and must not outlive a swap.
CodeFolding::LineAt CodeEditorView::foldLines() const
{
    const QTextDocument* doc = m_document.get();
    return [doc](int n) { return doc->findBlockByNumber(n).text(); };
}

int CodeEditorView::foldStateAt(int line) const
{
    if (!m_folding.carriesState() || line <= 0)
        return CodeFolding::kPlain;
    if (m_foldStates.empty())
        m_foldStates.push_back(CodeFolding::kPlain);
    if (line < int(m_foldStates.size()))
        return m_foldStates[size_t(line)];
    // Read down from the last line known: only comment and string openings matter.
    int known = int(m_foldStates.size()) - 1;
    int state = m_foldStates.back();
    for (QTextBlock block = m_document->findBlockByNumber(known); block.isValid() && known < line;
         block = block.next(), ++known) {
        state = m_folding.stateAfter(block.text(), state);
        m_foldStates.push_back(state);
    }
    // The minimum covers a line number past the end of the text, for which the last known state is
    // returned.
    return m_foldStates[size_t(std::min(line, int(m_foldStates.size()) - 1))];
}

void CodeEditorView::forgetFoldChunks(int fromLine)
{
    // An edit can open or close a bracket, a comment or a string for any line
    // above it as for those below: the answers go; the states above stay.
    m_foldable.clear();
    if (int(m_foldStates.size()) > fromLine + 1)
        m_foldStates.resize(size_t(std::max(0, fromLine + 1)));
}

// Hides the chunk that starts at the given line. It returns false and leaves the folds alone if no
// chunk starts there or if the chunk contains a position that has to stay shown.
bool CodeEditorView::fold(int line)
{
    finishLoading();
    if (!m_folding.enabled() || line < 0 || line >= lineCount())
        return false;
    const auto chunk = m_folding.chunkAt(line, lineCount(), foldLines(), [this](int n) { return foldStateAt(n); });
    if (!chunk)
        return false;
    // The chunk's first line remains visible, so a position on it does not count as inside.
    const auto inside = [&](int position) {
        if (position < 0)
            return false;
        const int at = m_document->findBlock(position).blockNumber();
        return at > chunk->head && at <= chunk->last;
    };
    if (inside(m_keepShownStart) || inside(m_keepShownEnd))
        return false;
    if (inside(m_cursor.position()) || inside(m_cursor.anchor())) {
        // The caret goes to the end of the first line rather than out of sight.
        const QTextCursor before = m_cursor;
        const QTextBlock head = m_document->findBlockByNumber(chunk->head);
        // The caret moves before the fold is stored, because revealCaret() opens any fold that
        // hides the caret. Taking 1 off the length stops ahead of the paragraph separator.
        m_cursor.setPosition(head.position() + head.length() - 1);
        m_preferredX = -1;
        cursorMoved(before);
    }
    const QTextBlock head = m_document->findBlockByNumber(chunk->head);
    const QTextBlock last = m_document->findBlockByNumber(chunk->last);
    // Besides its line numbers a fold keeps the start and end of its first line and the end of its
    // last, so that moveFolds() can follow it through edits.
    Fold made { chunk->head, chunk->last, head.position(), head.position() + head.length() - 1,
        last.position() + last.length() - 1 };
    const auto at = std::lower_bound(
        m_folds.begin(), m_folds.end(), line, [](const Fold& fold, int l) { return fold.head < l; });
    // A chunk that was folded already gets its data refreshed. Otherwise the fold goes in at the
    // search result, which keeps the list sorted.
    if (at != m_folds.end() && at->head == line)
        *at = std::move(made);
    else
        m_folds.insert(at, std::move(made));
    m_hiddenDirty = true;
    Q_EMIT foldsChanged();
    Q_EMIT contentSizeChanged();
    Q_EMIT cursorRectangleChanged();
    update();
    return true;
}

// Removes only the fold that starts at this line. Folds nested in it stay in the list and show as
// folded once the outer one is open.
void CodeEditorView::unfold(int line)
{
    const auto at = std::lower_bound(
        m_folds.begin(), m_folds.end(), line, [](const Fold& fold, int l) { return fold.head < l; });
    if (at == m_folds.end() || at->head != line)
        return;
    m_folds.erase(at);
    m_hiddenDirty = true;
    Q_EMIT foldsChanged();
    Q_EMIT contentSizeChanged();
    Q_EMIT cursorRectangleChanged();
    update();
}

void CodeEditorView::toggleFold(int line)
{
    if (isFolded(line))
        unfold(line);
    else
        fold(line);
}

void CodeEditorView::unfoldAll()
{
    if (m_folds.empty())
        return;
    m_folds.clear();
    m_hiddenDirty = true;
    Q_EMIT foldsChanged();
    Q_EMIT contentSizeChanged();
    Q_EMIT cursorRectangleChanged();
    update();
}

// Opens each fold that hides the line, nested ones included. A fold that begins at the line stays
// closed, as its first line is visible anyway.
void CodeEditorView::revealLine(int line)
{
    if (!isHidden(line))
        return;
    std::erase_if(m_folds, [line](const Fold& fold) { return line > fold.head && line <= fold.last; });
    m_hiddenDirty = true;
    Q_EMIT foldsChanged();
    Q_EMIT contentSizeChanged();
    Q_EMIT cursorRectangleChanged();
    update();
}

void CodeEditorView::revealCaret()
{
    if (m_folds.empty())
        return;
    const auto reveal = [this](int position) {
        // An unset or outdated position may be negative or past the end, and such a one opens
        // nothing.
        if (position >= 0 && position <= length())
            revealLine(m_document->findBlock(position).blockNumber());
    };
    reveal(m_cursor.position());
    reveal(m_cursor.anchor());
    reveal(m_keepShownStart);
    reveal(m_keepShownEnd);
}

// A hidden line after this one belongs to a fold, and the next visible line is one row below that
// fold's first line. When a fold runs to the end of the text, lineAtRow() clamps to the last line
// and no invalid block comes back, so loops must also stop at the number of rows, as in paint().
QTextBlock CodeEditorView::nextShown(const QTextBlock& block) const
{
    QTextBlock next = block.next();
    if (!next.isValid() || m_folds.empty())
        return next;
    const int line = next.blockNumber();
    if (!isHidden(line))
        return next;
    return m_document->findBlockByNumber(lineAtRow(rowOfLine(line) + 1));
}

// rowOfLine() maps a hidden line to the row of the visible line above it, so converting that row
// back gives the line wanted.
QTextBlock CodeEditorView::previousShown(const QTextBlock& block) const
{
    QTextBlock previous = block.previous();
    if (!previous.isValid() || m_folds.empty())
        return previous;
    const int line = previous.blockNumber();
    if (!isHidden(line))
        return previous;
    return m_document->findBlockByNumber(lineAtRow(rowOfLine(line)));
}

// Shaping and colouring.

const QTextLayout* CodeEditorView::shapedLine(int line) const
{
    const QTextBlock block = m_document->findBlockByNumber(line);
    // The index names a slot in the document that can be used again after a block is deleted. The
    // stored block and text are therefore compared too before the layout is used.
    const auto found = m_layouts.constFind(block.fragmentIndex());
    if (!block.isValid() || found == m_layouts.cend() || found->block != block || found->layout->text() != block.text())
        return nullptr;
    return found->layout.get();
}

bool CodeEditorView::isShaped(int line) const
{
    return shapedLine(line) != nullptr;
}

// The view's own layouts, not the blocks': a block's layout reports new
// colours to the document as a change of its text.
QTextLayout* CodeEditorView::shapedLayout(const QTextBlock& block) const
{
    const auto found = m_layouts.constFind(block.fragmentIndex());
    if (found != m_layouts.cend() && found->block == block && found->layout->text() == block.text())
        return found->layout.get();
    // The pointer belongs to the cache and is good only until the entry is removed, by an edit, a
    // new font or trimShaped().
    return shape(block);
}

// Gives the highlighting state in which a line starts, which is the state the line above ends in.
// End states are stored in the blocks themselves, and m_statesKnown tells how many lines from the
// top have a valid one.
int CodeEditorView::stateBefore(const QTextBlock& block) const
{
    if (!m_highlighter || !m_highlighter->carriesState())
        return CodeHighlighter::kPlain;
    const int number = block.blockNumber();
    if (number == 0)
        return CodeHighlighter::kPlain;
    if (number - 1 < m_statesKnown)
        return std::max(CodeHighlighter::kPlain, block.previous().userState());
    // Only the comment openings and closings of the lines between matter here.
    QTextBlock at = m_document->findBlockByNumber(m_statesKnown);
    int state = m_statesKnown == 0 ? CodeHighlighter::kPlain : std::max(CodeHighlighter::kPlain, at.previous().userState());
    for (; at.isValid() && at.blockNumber() < number; at = at.next()) {
        state = m_highlighter->stateAfter(at.text(), state);
        at.setUserState(state);
        ++m_statesKnown;
    }
    return state;
}

// Lays out one line with its colours and puts it into the cache, replacing an older entry for the
// same block.
QTextLayout* CodeEditorView::shape(const QTextBlock& block) const
{
    const QString text = block.text();
    auto layout = std::make_shared<QTextLayout>(text, m_font);
    QList<QTextLayout::FormatRange> formats;
    if (m_highlighter) {
        const int before = stateBefore(block);
        const int after = m_highlighter->highlightLine(text, before, &formats);
        if (m_highlighter->carriesState()) {
            // Setting the state needs a non-const block; the copy refers to the same block of the
            // document.
            QTextBlock writable = block;
            writable.setUserState(after);
        }
    }
    layout->setFormats(formats);
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(kUnboundedWidth);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    // Tabs or wide glyphs can take more room than the character count suggested. Shaping happens
    // in const methods, so the width has to be raised through a cast.
    if (line.isValid())
        const_cast<CodeEditorView*>(this)->widen(line.naturalTextWidth());
    m_layouts.insert(block.fragmentIndex(), Shaped { layout, block });
    return layout.get();
}

void CodeEditorView::unshape(const QTextBlock& block) const
{
    m_layouts.remove(block.fragmentIndex());
}

void CodeEditorView::unshapeAll()
{
    m_layouts.clear();
}

void CodeEditorView::trimShaped() const
{
    const int first = lineAtRow(rowAtY(0)) - kShapedMargin;
    const int last = lineAtRow(rowAtY(height())) + kShapedMargin;
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        const QTextBlock& block = it->block;
        const int number = block.isValid() ? block.blockNumber() : -1;
        if (number < first || number > last)
            it = m_layouts.erase(it);
        else
            ++it;
    }
}

// Geometry.

int CodeEditorView::rowAtY(double y) const
{
    const int rows = shownLineCount();
    return std::clamp(int(std::floor((y + m_contentY) / m_lineHeight)), 0, std::max(0, rows - 1));
}

// Measured from the start of the line's text, without the gutter or the scroll offset. The line is
// shaped if it is not yet.
double CodeEditorView::xOf(const QTextBlock& block, int column) const
{
    const QTextLine line = shapedLayout(block)->lineAt(0);
    return line.isValid() ? line.cursorToX(column) : 0;
}

// An x left of the text, such as from a drag into the gutter, counts as the start of the line.
int CodeEditorView::columnAt(const QTextBlock& block, double x) const
{
    const QTextLine line = shapedLayout(block)->lineAt(0);
    return line.isValid() ? line.xToCursor(std::max(0.0, x)) : 0;
}

// Expects coordinates of the whole text, unlike rowAtY(), so the mouse handlers add the scroll
// offset before they call it.
int CodeEditorView::positionAt(double x, double y) const
{
    const int rows = shownLineCount();
    const int row = std::clamp(int(std::floor(y / m_lineHeight)), 0, std::max(0, rows - 1));
    const QTextBlock block = m_document->findBlockByNumber(lineAtRow(row));
    return block.position() + columnAt(block, x - gutterWidth());
}

// A position inside a fold gets the row of the fold's first line, at its left edge, so no hidden
// line is shaped for it.
QRectF CodeEditorView::positionToRectangle(int position) const
{
    const QTextBlock block = m_document->findBlock(std::clamp(position, 0, length()));
    const int row = rowOfLine(block.blockNumber());
    const double x = isHidden(block.blockNumber()) ? 0 : xOf(block, position - block.position());
    return QRectF(gutterWidth() + x, row * m_lineHeight, 1, m_lineHeight);
}

QRectF CodeEditorView::cursorRectangle() const
{
    return positionToRectangle(m_cursor.position());
}

// Editing.

QString CodeEditorView::selectedText() const
{
    return m_cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

// Caret moves and edits end here with a copy of the cursor from before, and only what differs is
// reported. Folds are opened first, so listeners find the caret on a visible line.
void CodeEditorView::cursorMoved(const QTextCursor& before)
{
    revealCaret();
    if (before.position() != m_cursor.position())
        Q_EMIT cursorPositionChanged();
    if (before.selectionStart() != m_cursor.selectionStart() || before.selectionEnd() != m_cursor.selectionEnd()
        || before.hasSelection() != m_cursor.hasSelection())
        Q_EMIT selectionChanged();
    Q_EMIT cursorRectangleChanged();
    update();
}

void CodeEditorView::setCursorPosition(int position)
{
    finishLoading();
    const QTextCursor before = m_cursor;
    m_cursor.setPosition(std::clamp(position, 0, length()));
    m_preferredX = -1;
    cursorMoved(before);
}

// Only the position of the passed cursor is used. With keepAnchor the selection extends from the
// anchor of m_cursor, whatever anchor the other cursor has. m_preferredX is left to the callers,
// since vertical moves need to keep it.
void CodeEditorView::moveCursor(QTextCursor cursor, bool keepAnchor)
{
    const QTextCursor before = m_cursor;
    if (keepAnchor) {
        const int anchor = m_cursor.anchor();
        const int position = cursor.position();
        m_cursor.setPosition(anchor);
        m_cursor.setPosition(position, QTextCursor::KeepAnchor);
    } else {
        m_cursor.setPosition(cursor.position());
    }
    cursorMoved(before);
}

// The caret ends up at `end`, so a start greater than the end selects backwards.
void CodeEditorView::select(int start, int end)
{
    finishLoading();
    const QTextCursor before = m_cursor;
    m_cursor.setPosition(std::clamp(start, 0, length()));
    m_cursor.setPosition(std::clamp(end, 0, length()), QTextCursor::KeepAnchor);
    m_preferredX = -1;
    cursorMoved(before);
}

void CodeEditorView::selectAll()
{
    select(0, length());
}

void CodeEditorView::deselect()
{
    const QTextCursor before = m_cursor;
    m_cursor.clearSelection();
    cursorMoved(before);
}

// Edits through a cursor of its own and ignores the read-only flag, which bars only the user's
// edits. The document shifts m_cursor along as the text goes in.
void CodeEditorView::insert(int position, const QString& text)
{
    finishLoading();
    QTextCursor at(m_document.get());
    at.setPosition(std::clamp(position, 0, length()));
    const QTextCursor before = m_cursor;
    at.insertText(text);
    cursorMoved(before);
}

// Like insert(), this works in a read-only view too. The two ends may come in either order.
void CodeEditorView::remove(int start, int end)
{
    finishLoading();
    QTextCursor at(m_document.get());
    at.setPosition(std::clamp(start, 0, length()));
    at.setPosition(std::clamp(end, 0, length()), QTextCursor::KeepAnchor);
    const QTextCursor before = m_cursor;
    at.removeSelectedText();
    cursorMoved(before);
}

// Typing, pasting, cutting and deleting share this path. Inserted text replaces the selection, so
// an empty string deletes what is selected and does nothing without a selection.
void CodeEditorView::insertAtCursor(const QString& text)
{
    finishLoading();
    if (m_readOnly)
        return;
    const QTextCursor before = m_cursor;
    m_cursor.insertText(text);
    m_preferredX = -1;
    cursorMoved(before);
}

// Without a selection the clipboard keeps what it has.
void CodeEditorView::copy()
{
    if (m_cursor.hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void CodeEditorView::cut()
{
    finishLoading();
    if (m_readOnly || !m_cursor.hasSelection())
        return;
    copy();
    insertAtCursor(QString());
}

void CodeEditorView::paste()
{
    finishLoading();
    const QString text = QGuiApplication::clipboard()->text();
    // The pairs are replaced first; otherwise each "\r\n" would turn into two line breaks.
    if (!text.isEmpty())
        insertAtCursor(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
}

void CodeEditorView::undo()
{
    finishLoading();
    if (m_readOnly)
        return;
    const QTextCursor before = m_cursor;
    // Passing the cursor lets the document place it where the change was undone.
    m_document->undo(&m_cursor);
    m_preferredX = -1;
    cursorMoved(before);
}

void CodeEditorView::redo()
{
    finishLoading();
    if (m_readOnly)
        return;
    const QTextCursor before = m_cursor;
    m_document->redo(&m_cursor);
    m_preferredX = -1;
    cursorMoved(before);
}

// Tries the shortcuts first, then the moves and last, unless the view is read-only, the keys that
// edit. A key that nothing here uses is ignored, so that the parent item can have it.
void CodeEditorView::keyPressEvent(QKeyEvent* event)
{
    finishLoading();
    const auto run = [event](auto action) {
        action();
        event->accept();
    };
    if (event == QKeySequence::Copy)
        return run([this] { copy(); });
    if (event == QKeySequence::SelectAll)
        return run([this] { selectAll(); });
    // In a read-only view these shortcuts are not matched and the event ends up ignored, while
    // copying and moving still work.
    if (!m_readOnly) {
        if (event == QKeySequence::Cut)
            return run([this] { cut(); });
        if (event == QKeySequence::Paste)
            return run([this] { paste(); });
        if (event == QKeySequence::Undo)
            return run([this] { undo(); });
        if (event == QKeySequence::Redo)
            return run([this] { redo(); });
    }

    const bool keep = event->modifiers() & Qt::ShiftModifier;
    const bool word = event->modifiers() & Qt::ControlModifier;
    const QTextCursor::MoveMode mode = keep ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    QTextCursor moved = m_cursor;
    // Moves by visible rows, so folded lines are stepped over. The x of the first move is
    // remembered and used for the following ones, so passing through a short line does not lose
    // the column.
    const auto rows = [&](int by) {
        const QTextBlock block = m_cursor.block();
        const double x = m_preferredX >= 0 ? m_preferredX : xOf(block, m_cursor.positionInBlock());
        const int row = std::clamp(rowOfLine(block.blockNumber()) + by, 0, std::max(0, shownLineCount() - 1));
        const QTextBlock target = m_document->findBlockByNumber(lineAtRow(row));
        moved.setPosition(target.position() + columnAt(target, x), mode);
        moveCursor(moved, keep);
        m_preferredX = x;
    };
    const auto horizontal = [&](QTextCursor::MoveOperation operation, bool forward) {
        // Without Shift, a selection collapses to its end on the side of the move, and the caret
        // goes no further.
        if (!keep && m_cursor.hasSelection()) {
            moved.setPosition(forward ? m_cursor.selectionEnd() : m_cursor.selectionStart());
        } else {
            moved.movePosition(operation, mode);
            // Across a fold: to the end of its first line, or past its last.
            const int line = moved.block().blockNumber();
            if (isHidden(line)) {
                const QTextBlock shown = m_document->findBlockByNumber(lineAtRow(rowOfLine(line) + (forward ? 1 : 0)));
                moved.setPosition(forward ? shown.position() : shown.position() + shown.length() - 1, mode);
            }
        }
        m_preferredX = -1;
        moveCursor(moved, keep);
    };
    const int pageRows = std::max(1, int(height() / m_lineHeight) - 1);
    switch (event->key()) {
    case Qt::Key_Left:
        return run([&] { horizontal(word ? QTextCursor::PreviousWord : QTextCursor::PreviousCharacter, false); });
    case Qt::Key_Right:
        return run([&] { horizontal(word ? QTextCursor::NextWord : QTextCursor::NextCharacter, true); });
    case Qt::Key_Up:
        return run([&] { rows(-1); });
    case Qt::Key_Down:
        return run([&] { rows(1); });
    case Qt::Key_PageUp:
        return run([&] { rows(-pageRows); });
    case Qt::Key_PageDown:
        return run([&] { rows(pageRows); });
    case Qt::Key_Home:
        return run([&] {
            moved.movePosition(word ? QTextCursor::Start : QTextCursor::StartOfBlock, mode);
            m_preferredX = -1;
            moveCursor(moved, keep);
        });
    case Qt::Key_End:
        return run([&] {
            moved.movePosition(word ? QTextCursor::End : QTextCursor::EndOfBlock, mode);
            m_preferredX = -1;
            moveCursor(moved, keep);
        });
    default:
        break;
    }
    if (m_readOnly) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        return run([&] {
            // Without a selection the piece before the caret is selected first. At the start of
            // the text nothing gets selected, so the empty insertion below changes nothing.
            if (!m_cursor.hasSelection()) {
                m_cursor.movePosition(word ? QTextCursor::PreviousWord : QTextCursor::PreviousCharacter,
                    QTextCursor::KeepAnchor);
            }
            insertAtCursor(QString());
        });
    case Qt::Key_Delete:
        return run([&] {
            if (!m_cursor.hasSelection())
                m_cursor.movePosition(word ? QTextCursor::NextWord : QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            insertAtCursor(QString());
        });
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return run([&] { insertAtCursor(QStringLiteral("\n")); });
    case Qt::Key_Tab:
        // With a modifier held, Tab inserts nothing and the event is passed on.
        if (event->modifiers() == Qt::NoModifier)
            return run([&] { insertAtCursor(QStringLiteral("\t")); });
        break;
    default: {
        const QString text = event->text();
        // Text that comes with Control or Meta held belongs to a shortcut and is not typed.
        // Control characters, such as that of Escape, fail the isPrint() test.
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text.at(0).isPrint())
            return run([&] { insertAtCursor(text); });
        break;
    }
    }
    event->ignore();
}

// Only committed text enters the document; text still being composed is not drawn.
void CodeEditorView::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (event->replacementLength() > 0) {
            // The replaced range counts from the caret: with the caret at 10, a start of -3 and a
            // length of 3 select 7 to 10, which the committed text then replaces.
            const int at = m_cursor.position() + event->replacementStart();
            m_cursor.setPosition(std::clamp(at, 0, length()));
            m_cursor.setPosition(std::clamp(at + event->replacementLength(), 0, length()), QTextCursor::KeepAnchor);
        }
        insertAtCursor(event->commitString());
    }
    event->accept();
}

// The text around the caret is given as the caret's line alone, so the caret and anchor positions
// count from the start of that line.
QVariant CodeEditorView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return !m_readOnly;
    case Qt::ImCursorRectangle:
        // cursorRectangle() is in the coordinates of the whole text, so the scroll offset is taken
        // off for the item's.
        return cursorRectangle().translated(-m_contentX, -m_contentY);
    case Qt::ImCursorPosition:
        return m_cursor.positionInBlock();
    case Qt::ImAnchorPosition:
        // Negative or past the line's end when the selection began on another line.
        return m_cursor.anchor() - m_cursor.block().position();
    case Qt::ImSurroundingText:
        return m_cursor.block().text();
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    case Qt::ImFont:
        return m_font;
    default:
        return QQuickPaintedItem::inputMethodQuery(query);
    }
}

void CodeEditorView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The press of a double click: the double click itself follows.
    if (event->flags() & Qt::MouseEventCreatedDoubleClick) {
        // Accepted without effect: a fold marker is handled in the double click, and handling this
        // press too would toggle it twice.
        event->accept();
        return;
    }
    if (!m_readOnly)
        forceActiveFocus(Qt::MouseFocusReason);
    const QPointF at = event->position();
    // The gutter does not scroll sideways, so its bounds are compared without m_contentX. Only the
    // marker column reacts; a click on a line number does nothing.
    if (at.x() < gutterWidth()) {
        if (at.x() >= gutterWidth() - kFoldColumn)
            toggleFold(lineAtRow(rowAtY(at.y())));
        event->accept();
        return;
    }
    const int position = positionAt(at.x() + m_contentX, at.y() + m_contentY);
    QTextCursor moved = m_cursor;
    const bool keep = event->modifiers() & Qt::ShiftModifier;
    moved.setPosition(position, keep ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    m_preferredX = -1;
    moveCursor(moved, keep);
    m_selecting = true;
    // A drag selects; the flickable around must not take it for a flick.
    setKeepMouseGrab(true);
    event->accept();
}

void CodeEditorView::mouseMoveEvent(QMouseEvent* event)
{
    // Set only by a press on the text, so a drag that began in the gutter selects nothing.
    if (!m_selecting) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    QTextCursor moved = m_cursor;
    // The anchor set here does not matter, because moveCursor() keeps the one of m_cursor, where
    // the press was.
    moved.setPosition(positionAt(at.x() + m_contentX, at.y() + m_contentY));
    moveCursor(moved, true);
    event->accept();
}

void CodeEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    m_selecting = false;
    setKeepMouseGrab(false);
    event->accept();
}

void CodeEditorView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Two quick clicks on a fold marker fold and unfold.
    if (event->position().x() < gutterWidth()) {
        if (event->position().x() >= gutterWidth() - kFoldColumn)
            toggleFold(lineAtRow(rowAtY(event->position().y())));
        event->accept();
        return;
    }
    // m_selecting stays false on this path, so moving the mouse after a double click leaves the
    // word selected.
    const QTextCursor before = m_cursor;
    m_cursor.setPosition(positionAt(event->position().x() + m_contentX, event->position().y() + m_contentY));
    m_cursor.select(QTextCursor::WordUnderCursor);
    cursorMoved(before);
    event->accept();
}

void CodeEditorView::focusInEvent(QFocusEvent* event)
{
    QQuickPaintedItem::focusInEvent(event);
    // The caret is painted only while the view has active focus, so gaining it needs a repaint;
    // losing it does too.
    update();
}

void CodeEditorView::focusOutEvent(QFocusEvent* event)
{
    QQuickPaintedItem::focusOutEvent(event);
    update();
}

// Painting.

void CodeEditorView::paintGutter(QPainter* painter, int firstRow, int lastRow)
{
    const double gutter = gutterWidth();
    painter->fillRect(QRectF(0, 0, gutter, height()), CodeHighlighter::background());
    painter->setFont(m_font);
    const double numberRight = gutter - kFoldColumn - 4;
    QTextBlock block = m_document->findBlockByNumber(lineAtRow(firstRow));
    // Row and block advance together: the row gives the place on screen and the block the line
    // number, and the two drift apart below a fold.
    for (int row = firstRow; row <= lastRow && block.isValid(); ++row, block = nextShown(block)) {
        const double y = row * m_lineHeight - m_contentY;
        const int line = block.blockNumber();
        painter->setPen(m_gutterColor);
        painter->drawText(QRectF(0, y, numberRight, m_lineHeight), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(line + 1));
        const bool folded = isFolded(line);
        // The folded state is tested first, which spares canFold() for lines whose marker is drawn
        // anyway.
        if (!folded && !canFold(line))
            continue;
        // A chevron: pointing down over an open chunk, right over a folded one.
        const QPointF centre(gutter - kFoldColumn / 2, y + m_lineHeight / 2);
        const double r = std::min(kFoldColumn, m_lineHeight) * 0.18;
        QPainterPath chevron;
        if (folded) {
            chevron.moveTo(centre + QPointF(-r / 2, -r));
            chevron.lineTo(centre + QPointF(r / 2, 0));
            chevron.lineTo(centre + QPointF(-r / 2, r));
        } else {
            chevron.moveTo(centre + QPointF(-r, -r / 2));
            chevron.lineTo(centre + QPointF(0, r / 2));
            chevron.lineTo(centre + QPointF(r, -r / 2));
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(folded ? m_color : m_gutterColor, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(chevron);
        painter->restore();
    }
}

// Draws the visible rows with selection, fold markers and caret, then the gutter, and last drops
// the layouts far from the view. Lines are shaped here when they first come into sight.
void CodeEditorView::paint(QPainter* painter)
{
    const double gutter = gutterWidth();
    const int rows = shownLineCount();
    const int firstRow = rowAtY(0);
    // Rounded up, so that a row only partly in view at the bottom is drawn, and limited to the
    // rows that exist.
    const int lastRow = std::min(rows - 1, int(std::ceil((m_contentY + height()) / m_lineHeight)));
    painter->fillRect(QRectF(0, 0, width(), height()), CodeHighlighter::background());

    painter->save();
    // Text scrolled to the left would otherwise run into the gutter.
    painter->setClipRect(QRectF(gutter, 0, width() - gutter, height()));
    painter->setFont(m_font);
    const int selStart = m_cursor.selectionStart();
    const int selEnd = m_cursor.selectionEnd();
    const bool caret = hasActiveFocus() && !m_readOnly;
    QTextBlock block = m_document->findBlockByNumber(lineAtRow(firstRow));
    for (int row = firstRow; row <= lastRow && block.isValid(); ++row, block = nextShown(block)) {
        const QPointF origin(gutter - m_contentX, row * m_lineHeight - m_contentY);
        QTextLayout* layout = shapedLayout(block);
        const int start = block.position();
        const int end = start + block.length() - 1;
        QList<QTextLayout::FormatRange> selections;
        // Tests whether the selection touches this line at all; an empty selection fails the first
        // condition.
        if (selEnd > selStart && selStart <= end && selEnd >= start) {
            QTextCharFormat format;
            format.setBackground(m_selectionColor);
            // The range counts from the start of the line: for a line from 100 to 120 and a
            // selection from 90 to 110 it starts at 0 and has a length of 10.
            const int from = std::max(selStart, start) - start;
            selections.append(QTextLayout::FormatRange { from, std::min(selEnd, end) - start - from, format });
        }
        // This pen colours the text for which the highlighter gave no colour.
        painter->setPen(m_color);
        layout->draw(painter, origin, selections);
        const QTextLine line = layout->lineAt(0);
        const double textEnd = line.isValid() ? line.naturalTextWidth() : 0;
        // The line break inside a selection, and the marker of a folded chunk.
        const bool folded = isFolded(block.blockNumber());
        // One character's width stands for the selected line break, which also makes a selected
        // empty line visible.
        if (selEnd > end && selStart <= end)
            painter->fillRect(QRectF(origin.x() + textEnd, origin.y(), m_charWidth, m_lineHeight), m_selectionColor);
        if (folded) {
            const QRectF box(origin.x() + textEnd + m_charWidth, origin.y() + 2, 3 * m_charWidth, m_lineHeight - 4);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0xe5, 0xe5, 0xe6));
            painter->drawRoundedRect(box, 3, 3);
            painter->setPen(m_gutterColor);
            painter->drawText(box, Qt::AlignCenter, QStringLiteral("\u22ef"));
            painter->restore();
        }
        if (caret && m_cursor.block() == block) {
            const double x = origin.x() + xOf(block, m_cursor.positionInBlock());
            painter->fillRect(QRectF(x, origin.y(), 1.5, m_lineHeight), m_color);
        }
    }
    painter->restore();
    paintGutter(painter, firstRow, lastRow);
    // Done last, because the layouts drawn above have to stay in the cache until then.
    trimShaped();
}

} // namespace vantorel
