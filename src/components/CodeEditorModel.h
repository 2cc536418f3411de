#pragma once

#include "components/CodeEditorView.h"
#include "l10n/Localizer.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QTextDocument;

namespace vantorel {

// The code-editor page's state: whether saving is possible, the find with its
// options and "n/m" result, and the entries of the context menu. The page's
// text lives in the editor's document; it is read only when a comparison or a
// search needs it.
// Not final: QML makes its creatable types by deriving from them.
class CodeEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CodeEditorModel)
    Q_PROPERTY(vantorel::CodeEditorView* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle WRITE setCurrentTitle NOTIFY canSaveChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(QString findText READ findText WRITE setFindText NOTIFY findChanged)
    Q_PROPERTY(bool caseSensitive READ caseSensitive WRITE setCaseSensitive NOTIFY findChanged)
    Q_PROPERTY(bool regex READ regex WRITE setRegex NOTIFY findChanged)
    Q_PROPERTY(bool findOpen READ findOpen NOTIFY findChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY findChanged)
    Q_PROPERTY(int currentMatch READ currentMatch NOTIFY findChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY findChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY findChanged)
    Q_PROPERTY(int matchStart READ matchStart NOTIFY findChanged)
    Q_PROPERTY(int matchEnd READ matchEnd NOTIFY findChanged)
    // Where the open-file dialog of the import starts.
    Q_PROPERTY(QUrl downloadsFolder READ downloadsFolder CONSTANT)

public:
    // Fetches a URL's body through the app's proxied client; throws on failure.
    using Download = std::function<QCoro::Task<QByteArray>(QString url)>;
    // The largest file or download the import takes.
    static constexpr qint64 kImportLimit = 64LL * 1024 * 1024;

    struct Match {
        int start = 0;
        int length = 0;
        friend bool operator==(const Match&, const Match&) = default;
    };

    explicit CodeEditorModel(QObject* parent = nullptr);
    ~CodeEditorModel() override;

    CodeEditorView* editor() const { return m_editor; }
    void setEditor(CodeEditorView* editor);
    QString content() const { return m_content; }
    void setContent(const QString& content);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString currentTitle() const { return m_currentTitle; }
    void setCurrentTitle(const QString& title);

    bool canSave() const { return m_canSave; }

    QString findText() const { return m_findText; }
    void setFindText(const QString& text);
    bool caseSensitive() const { return m_caseSensitive; }
    void setCaseSensitive(bool on);
    bool regex() const { return m_regex; }
    void setRegex(bool on);
    bool findOpen() const { return m_findOpen; }
    int matchCount() const { return int(m_matches.size()); }
    int currentMatch() const { return m_current; }
    bool hasResult() const { return !m_matches.isEmpty() && m_current >= 0; }
    // "none" without a result, else "2/7".
    QString resultText() const;
    int matchStart() const { return hasResult() ? m_matches.at(m_current).start : -1; }
    int matchEnd() const { return hasResult() ? m_matches.at(m_current).start + m_matches.at(m_current).length : -1; }

    // The whole text (lines joined with line breaks).
    Q_INVOKABLE QString text() const;
    // Opens the find panel; a selection within one line becomes the search text.
    Q_INVOKABLE void openFind(const QString& selectedText);
    Q_INVOKABLE void closeFind();
    Q_INVOKABLE void search();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    // The context menu's entries for the selection: "copy", "paste", "cut", "selectAll".
    Q_INVOKABLE QStringList contextMenuEntries(int selectionStart, int selectionEnd, bool readOnly) const;

    QUrl downloadsFolder() const;
    // Asks for a URL, downloads it and hands its text to `imported`.
    Q_INVOKABLE void importFromUrl();
    // Reads a chosen file and hands its text to `imported`.
    Q_INVOKABLE void importFile(const QUrl& file);
    // The UTF-8 text of imported bytes; malformed input throws.
    static QString decodeImport(const QByteArray& bytes);

    // Runs the editor's action of a context-menu entry.
    Q_INVOKABLE void runEntry(const QString& entry, QObject* editor) const;

    // The matches of a pattern in a text: plain or regular expression, with or without case.
    static QList<Match> findMatches(const QString& text, const QString& pattern, bool caseSensitive, bool regex);

Q_SIGNALS:
    void editorChanged();
    void contentChanged();
    void titleChanged();
    void canSaveChanged();
    void findChanged();
    // The current match is to be selected in the text: after a search or a
    // step, not after an edit (the caret stays where the user types).
    void matchSelected();
    // The text an import fetched: it replaces the whole text.
    void imported(const QString& text);

private:
    QCoro::Task<> runUrlImport();
    void reportImportFailure(const QString& error);
    void attachDocument();
    void onContentsChanged();
    bool textDiffersFromContent();
    // Keeps the find result in step with an edit of the text.
    void onEdited(int from, int removed, int added);
    void runSearch(bool selectMatch);
    void updateCanSave();
    QTextDocument* textDocument() const;

    QPointer<CodeEditorView> m_editor;
    QString m_content;
    QString m_title;
    QString m_currentTitle;
    bool m_textDiffers = false;
    // Outside [m_samePrefix, length - m_sameSuffix) the text is known to be
    // the content's: an edit that keeps the length compares only that stretch.
    bool m_sameKnown = false;
    qsizetype m_samePrefix = 0;
    qsizetype m_sameSuffix = 0;
    // The document revision last compared; selections and formats leave it.
    int m_revision = -1;
    bool m_canSave = false;
    QString m_findText;
    bool m_caseSensitive = false;
    bool m_regex = false;
    bool m_findOpen = false;
    QList<Match> m_matches;
    int m_current = -1;
    bool m_searching = false;
    QTimer m_researchTimer;
    l10n::Localizer m_localizer;
};

// What the editor's URL import uses, handed to a QML engine by the
// composition root (or a test) before an editor is made.
struct CodeEditorServices {
    CodeEditorModel::Download download;
};

void installCodeEditorServices(QQmlEngine& engine, CodeEditorServices services);
// The services of the engine that created the object; none outside QML.
const CodeEditorServices* codeEditorServices(const QObject* object);

} // namespace vantorel
