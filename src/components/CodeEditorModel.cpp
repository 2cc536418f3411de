/*
 * Keeps the state of a code editor page in step with the text in its view: whether the text or the
 * title differs from the stored one, where the search matches lie, and what an import brings in.
 * An edit reaches it as two document signals: contentsChange narrows the stretch that may differ
 * and repairs the matches around the edit, then contentsChanged compares the text, at most once
 * per revision. Changed search options search the whole text at once, while patterns that may span
 * lines are searched again after a pause in typing. Imports end in a signal with the decoded text
 * or in a message, so the editor's text is not replaced here.
 */
#include "components/CodeEditorModel.h"

#include "components/CodeEditorView.h"
#include "components/Dialogs.h"
#include "components/EngineScoped.h"
#include "components/InputDialogModel.h"
#include "components/MessageQueue.h"
#include "components/Validation.h"
#include "l10n/Localizer.h"
#include "l10n/AppLocalizations.h"

#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vantorel {

CodeEditorModel::CodeEditorModel(QObject* parent)
    : QObject(parent)
{
    // Each start() pushes the shot back, so a burst of typing leads to one search 300 ms after its
    // last edit.
    m_researchTimer.setSingleShot(true);
    m_researchTimer.setInterval(300);
    connect(&m_researchTimer, &QTimer::timeout, this, [this] { runSearch(false); });
    // The result reads "none" in the current language.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &CodeEditorModel::findChanged);
}

CodeEditorModel::~CodeEditorModel() = default;

// Null without an editor, and also once the view has been destroyed, because m_editor is a
// QPointer.
QTextDocument* CodeEditorModel::textDocument() const
{
    return m_editor ? m_editor->document() : nullptr;
}

void CodeEditorModel::setEditor(CodeEditorView* editor)
{
    if (m_editor == editor)
        return;
    // The old document is let go before m_editor changes: textDocument() reads m_editor and would
    // return the new document afterwards.
    if (QTextDocument* old = textDocument())
        disconnect(old, nullptr, this, nullptr);
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    attachDocument();
    if (m_editor) {
        // When a large text has finished loading, the view holds another QTextDocument, so the
        // connections to the former one are of no more use and have to be made again.
        connect(m_editor, &CodeEditorView::documentReplaced, this, [this] {
            attachDocument();
            // The whole text is there now: the matches reach all of it.
            if (m_findOpen)
                runSearch(false);
        });
    }
    Q_EMIT editorChanged();
}

void CodeEditorModel::attachDocument()
{
    if (QTextDocument* doc = textDocument()) {
        // Attaching the same document twice would otherwise connect the slots twice and run
        // onEdited() two times for one edit.
        disconnect(doc, nullptr, this, nullptr);
        connect(doc, &QTextDocument::contentsChange, this, &CodeEditorModel::onEdited);
        connect(doc, &QTextDocument::contentsChanged, this, &CodeEditorModel::onContentsChanged);
    }
    // No document revision is -1, so the call below compares afresh. Without m_sameKnown it
    // measures the common start and end anew instead of using lengths taken from another document.
    m_revision = -1;
    m_sameKnown = false;
    onContentsChanged();
}

void CodeEditorModel::setContent(const QString& content)
{
    if (m_content == content)
        return;
    m_content = content;
    // The common start and end were measured against the old content, so both they and the
    // compared revision are void now. Only the reference text changes here; the editor's text
    // stays.
    m_revision = -1;
    m_sameKnown = false;
    onContentsChanged();
    Q_EMIT contentChanged();
}

void CodeEditorModel::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    updateCanSave();
    Q_EMIT titleChanged();
}

void CodeEditorModel::setCurrentTitle(const QString& title)
{
    if (m_currentTitle == title)
        return;
    m_currentTitle = title;
    updateCanSave();
}

// Without an editor the stored content stands in, so a search still has a text to work on.
QString CodeEditorModel::text() const
{
    return m_editor ? m_editor->text() : m_content;
}

// The comparison may read the whole text, so a revision that was already compared is skipped.
// Without an editor nothing can differ from the content and only the titles count.
void CodeEditorModel::onContentsChanged()
{
    QTextDocument* doc = textDocument();
    if (doc && doc->revision() == m_revision)
        return;
    m_revision = doc ? doc->revision() : -1;
    m_textDiffers = m_editor && textDiffersFromContent();
    updateCanSave();
}

// Answers from the stretches known to be equal where it can. With the content "abcdef" and the
// text "abXdef" the first call finds a prefix of 2 and a suffix of 3; after a later edit of the X
// that keeps the length at 6, only the range from 2 to 3 is compared.
bool CodeEditorModel::textDiffersFromContent()
{
    const qsizetype length = m_editor->length();
    // During a load the view's document is still to be swapped for the full one, so nothing
    // measured then is kept as known.
    if (!m_sameKnown || m_editor->loading()) {
        // The text as it was given: known without reading it.
        if (m_editor->hasText(m_content)) {
            // Both stretches take the full length, so they cover the whole text until an edit
            // shortens them.
            m_samePrefix = m_sameSuffix = length;
            m_sameKnown = !m_editor->loading();
            return false;
        }
        const QString text = m_editor->text();
        const qsizetype shorter = std::min(text.size(), m_content.size());
        qsizetype prefix = 0;
        while (prefix < shorter && text.at(prefix) == m_content.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        // The bound keeps the two stretches from overlapping: "aa" against "aaa" gives a prefix of
        // 2 and a suffix of 0, not 2 and 2.
        while (suffix < shorter - prefix && text.at(text.size() - 1 - suffix) == m_content.at(m_content.size() - 1 - suffix))
            ++suffix;
        m_samePrefix = prefix;
        m_sameSuffix = suffix;
        m_sameKnown = !m_editor->loading();
        return text.size() != m_content.size() || prefix != text.size();
    }
    // The length first: most edits change it.
    if (length != m_content.size())
        return true;
    // The lengths are equal here, so a known start and end that meet or overlap cover the whole
    // text.
    if (m_samePrefix + m_sameSuffix >= length)
        return false;
    // Equal lengths also let the same two offsets be used in the text and in the content.
    const qsizetype to = length - m_sameSuffix;
    if (m_editor->textBetween(int(m_samePrefix), int(to)) != QStringView(m_content).mid(m_samePrefix, to - m_samePrefix))
        return true;
    // The text is the content again, as after retyping a deleted character, so all of it counts as
    // known once more.
    m_samePrefix = m_sameSuffix = length;
    return false;
}

// Runs before onContentsChanged() for the same edit. It first shortens the stretches known to be
// equal, then updates the matches on the edited lines and shifts those behind them.
void CodeEditorModel::onEdited(int from, int removed, int added)
{
    // Example: in a text of 10 characters, 2 are replaced by 3 at position 4. The length before is
    // 11 - 3 + 2 = 10, so the prefix is at most 4 and the suffix at most 10 - 6 = 4. The floor of
    // zero covers a reported range that reaches past the end of the text.
    if (m_sameKnown) {
        // What lies before the edit and after what it replaced is as it was.
        const qsizetype lengthBefore = (m_editor ? m_editor->length() : 0) - added + removed;
        m_samePrefix = std::min<qsizetype>(m_samePrefix, from);
        m_sameSuffix = std::max<qsizetype>(0, std::min<qsizetype>(m_sameSuffix, lengthBefore - (from + removed)));
    }
    if (!m_findOpen || m_findText.isEmpty() || m_searching)
        return;
    QTextDocument* doc = textDocument();
    if (!doc)
        return;
    // Only the edited lines are searched again: a plain pattern of one line
    // matches within a line. A regular expression or a pattern with a line
    // break may also span lines: the whole text follows once typing pauses.
    if (m_regex || m_findText.contains(u'\n'))
        m_researchTimer.start();
    m_searching = true;
    // characterCount() includes the final paragraph separator, which is not part of the text.
    const int length = doc->characterCount() - 1;
    const int delta = added - removed;
    // The edited lines, in the new text.
    const QTextBlock first = doc->findBlock(qBound(0, from, length));
    const QTextBlock last = doc->findBlock(qBound(0, from + added, length));
    const int lineStart = first.position();
    // The block's own separator is left out, so the range ends where the visible line does.
    const int lineEnd = last.isValid() ? last.position() + last.length() - 1 : length;
    const int oldCurrentStart = matchStart();

    // Old matches outside the edit, moved to the new text; those on the
    // edited lines are found again below.
    QList<Match> before;
    QList<Match> after;
    // Example: 3 characters are typed at 10 on a line that now spans 8 to 20. A match at 2 of
    // length 3 stays, one at 30 moves to 33, and one at 12 would move to 15, which is on the line,
    // so it is dropped here and found again. The line's end counts in the new text, hence the
    // comparison after the shift.
    for (const Match& match : std::as_const(m_matches)) {
        if (match.start + match.length <= from) {
            if (match.start + match.length <= lineStart)
                before << match;
        } else if (match.start >= from + removed) {
            const Match moved { match.start + delta, match.length };
            if (moved.start >= lineEnd)
                after << moved;
        }
    }
    QTextCursor cursor(doc);
    cursor.setPosition(lineStart);
    cursor.setPosition(lineEnd, QTextCursor::KeepAnchor);
    // One character replaces one, so offsets in this string plus lineStart are still document
    // positions.
    const QString lines = cursor.selectedText().replace(QChar(0x2029), u'\n');
    QList<Match> found = findMatches(lines, m_findText, m_caseSensitive, m_regex);
    for (Match& match : found)
        match.start += lineStart;

    const QList<Match> oldMatches = m_matches;
    const int oldCurrent = m_current;
    m_matches = before + found + after;
    // Stay at the match that was current, or the first one after where it was.
    const int anchor = oldCurrentStart < from ? oldCurrentStart
        : oldCurrentStart >= from + removed ? oldCurrentStart + delta : from;
    // The first match is taken when none lies at or after the anchor. An anchor of -1, meaning
    // that no match was current, skips the loop and gives the first one too.
    m_current = m_matches.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_matches.size() && anchor >= 0; ++i) {
        if (m_matches.at(i).start >= anchor) {
            m_current = i;
            break;
        }
    }
    if (oldMatches != m_matches || oldCurrent != m_current)
        Q_EMIT findChanged();
    m_searching = false;
}

void CodeEditorModel::updateCanSave()
{
    const bool next = m_textDiffers || m_currentTitle != m_title;
    if (next == m_canSave)
        return;
    m_canSave = next;
    Q_EMIT canSaveChanged();
}

void CodeEditorModel::setFindText(const QString& text)
{
    if (m_findText == text)
        return;
    m_findText = text;
    search();
    // Emitted even if the search found the same matches, because the search text is announced by
    // this signal as well.
    Q_EMIT findChanged();
}

void CodeEditorModel::setCaseSensitive(bool on)
{
    if (m_caseSensitive == on)
        return;
    m_caseSensitive = on;
    search();
    Q_EMIT findChanged();
}

void CodeEditorModel::setRegex(bool on)
{
    if (m_regex == on)
        return;
    m_regex = on;
    search();
    Q_EMIT findChanged();
}

QString CodeEditorModel::resultText() const
{
    if (!hasResult())
        return m_localizer.text(QStringLiteral("none"));
    return QString::number(m_current + 1) + u'/' + QString::number(m_matches.size());
}

void CodeEditorModel::openFind(const QString& selectedText)
{
    // A selection taken from a QTextCursor marks line breaks with U+2029, so both characters are
    // tested. A selection across lines leaves the former search text in place.
    if (!selectedText.isEmpty() && !selectedText.contains(u'\n') && !selectedText.contains(QChar(0x2029)))
        m_findText = selectedText;
    // Set before the search, which gives no matches while the panel counts as closed.
    m_findOpen = true;
    search();
    Q_EMIT findChanged();
}

void CodeEditorModel::closeFind()
{
    m_findOpen = false;
    m_matches.clear();
    m_current = -1;
    Q_EMIT findChanged();
}

// The matches come in ascending order and do not overlap: "aa" in "aaaa" gives the starts 0 and 2.
// Offsets count UTF-16 units, as document positions do. An empty pattern or an invalid expression
// gives an empty list, not an error.
QList<CodeEditorModel::Match> CodeEditorModel::findMatches(
    const QString& text, const QString& pattern, bool caseSensitive, bool regex)
{
    QList<Match> out;
    if (pattern.isEmpty())
        return out;
    if (regex) {
        // The multiline option lets ^ and $ match at each line break rather than only at the ends
        // of the text.
        QRegularExpression expression(pattern,
            QRegularExpression::MultilineOption
                | (caseSensitive ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption));
        if (!expression.isValid())
            return out;
        auto it = expression.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            // An empty match finds nothing to show.
            if (match.capturedLength() > 0)
                out << Match { int(match.capturedStart()), int(match.capturedLength()) };
        }
        return out;
    }
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = text.indexOf(pattern, 0, cs); at >= 0; at = text.indexOf(pattern, at + pattern.size(), cs))
        out << Match { int(at), int(pattern.size()) };
    return out;
}

void CodeEditorModel::search()
{
    runSearch(true);
}

void CodeEditorModel::runSearch(bool selectMatch)
{
    // This search covers the whole text, so a repeat still waiting on the timer is not needed.
    m_researchTimer.stop();
    // Selecting the current match edits the document's cursor, which reports
    // a change of contents: no search from inside a search.
    if (m_searching)
        return;
    m_searching = true;
    const auto oldMatches = m_matches;
    const int oldCurrent = m_current;
    // Read before the matches are replaced, because matchStart() looks into them.
    const int previousStart = matchStart();
    m_matches = m_findOpen ? findMatches(text(), m_findText, m_caseSensitive, m_regex) : QList<Match>();
    m_current = -1;
    if (!m_matches.isEmpty()) {
        // Stay at the match that was current, or the first one after it.
        m_current = 0;
        for (int i = 0; i < m_matches.size(); ++i) {
            if (m_matches.at(i).start >= previousStart) {
                m_current = i;
                break;
            }
        }
    }
    if (oldMatches != m_matches || oldCurrent != m_current || !m_findOpen)
        Q_EMIT findChanged();
    // Cleared before matchSelected goes out, so a listener is free to start a search.
    m_searching = false;
    if (selectMatch && hasResult())
        Q_EMIT matchSelected();
}

void CodeEditorModel::next()
{
    if (!hasResult())
        return;
    m_current = (m_current + 1) % int(m_matches.size());
    Q_EMIT findChanged();
    Q_EMIT matchSelected();
}

void CodeEditorModel::previous()
{
    if (!hasResult())
        return;
    // The size is added before 1 is taken off, so the left side of % stays non-negative: from
    // index 0 of 3 matches, (0 + 3 - 1) % 3 gives 2, the last one.
    m_current = (m_current + int(m_matches.size()) - 1) % int(m_matches.size());
    Q_EMIT findChanged();
    Q_EMIT matchSelected();
}

// The entries are also the names of the methods that runEntry() calls on the editor, so the two
// have to change together. "selectAll" is offered only for a partial selection.
QStringList CodeEditorModel::contextMenuEntries(int selectionStart, int selectionEnd, bool readOnly) const
{
    const bool selected = selectionEnd > selectionStart;
    const int length = m_editor ? m_editor->length() : int(m_content.size());
    QStringList out;
    if (selected)
        out << QStringLiteral("copy");
    if (!readOnly)
        out << QStringLiteral("paste");
    if (selected && !readOnly)
        out << QStringLiteral("cut");
    if (selected && !(selectionStart == 0 && selectionEnd == length))
        out << QStringLiteral("selectAll");
    return out;
}

void installCodeEditorServices(QQmlEngine& engine, CodeEditorServices services)
{
    EngineScoped<CodeEditorServices>::install(engine, std::move(services));
}

const CodeEditorServices* codeEditorServices(const QObject* object)
{
    return EngineScoped<CodeEditorServices>::of(object);
}

QUrl CodeEditorModel::downloadsFolder() const
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

QString CodeEditorModel::decodeImport(const QByteArray& bytes)
{
    // The decoder object records malformed bytes, where QString::fromUtf8() would quietly put
    // replacement characters in their place.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw std::runtime_error(l10n::AppLocalizations::current().notUtf8Text().toStdString());
    return text;
}

void CodeEditorModel::reportImportFailure(const QString& error)
{
    // Shown, not only logged: the text stays as it was and the user should know why.
    showMessage(error);
}

void CodeEditorModel::importFile(const QUrl& file)
{
    QFile input(file.toLocalFile());
    if (!input.open(QIODevice::ReadOnly)) {
        reportImportFailure(input.errorString());
        return;
    }
    // Tested before readAll(), so a file over the limit is not read into memory.
    if (input.size() > kImportLimit) {
        reportImportFailure(l10n::AppLocalizations::current().fileTooLarge());
        return;
    }
    try {
        Q_EMIT imported(decodeImport(input.readAll()));
    } catch (const std::exception& error) {
        reportImportFailure(QString::fromUtf8(error.what()));
    }
}

// The task starts at once and runs on after the returned object is dropped, so this returns while
// the dialog is still open.
void CodeEditorModel::importFromUrl()
{
    runUrlImport();
}

QCoro::Task<> CodeEditorModel::runUrlImport()
{
    // The model may be destroyed while the coroutine waits, so self is tested after each wait
    // before a member is used.
    QPointer<CodeEditorModel> self(this);
    const CodeEditorServices* services = codeEditorServices(this);
    // Copied before the first wait, so that nothing reached through the model's engine is needed
    // later.
    const Download download = services ? services->download : Download();
    auto* dialog = new InputDialogModel();
    dialog->setTitle(m_localizer.text(QStringLiteral("import")));
    dialog->setLabelText(m_localizer.text(QStringLiteral("url")));
    dialog->setValue(QString());
    dialog->setRule(validation::validateUrlField);
    dialog->setValidateMode(InputDialogModel::ValidateMode::OnUserInteraction);
    QCoro::Task<QVariant> asking = showAppDialog(dialog);
    const QVariant answer = co_await asking;
    // An invalid answer means that no URL was given, which ends the import without a message.
    if (!self || !answer.isValid())
        co_return;
    const QString url = answer.toString();
    try {
        // Thrown inside the try block, so a missing service is reported in the same way as a
        // failed download.
        if (!download)
            throw std::runtime_error("no download service");
        QCoro::Task<QByteArray> fetching = download(url);
        const QByteArray body = co_await fetching;
        if (body.size() > kImportLimit)
            throw std::runtime_error(l10n::AppLocalizations::current().downloadTooLarge().toStdString());
        const QString text = decodeImport(body);
        if (self)
            Q_EMIT self->imported(text);
    } catch (const std::exception& error) {
        if (self)
            self->reportImportFailure(QString::fromUtf8(error.what()));
    }
}

void CodeEditorModel::runEntry(const QString& entry, QObject* editor) const
{
    // Only these four names may be called, so another string passed as an entry does nothing.
    static const QStringList actions { QStringLiteral("copy"), QStringLiteral("paste"), QStringLiteral("cut"),
        QStringLiteral("selectAll") };
    if (editor && actions.contains(entry))
        QMetaObject::invokeMethod(editor, entry.toLatin1().constData());
}

} // namespace vantorel
