#pragma once

#include "l10n/Localizer.h"
#include "model/Enums.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <QtQml/qqmlregistration.h>

#include <QQuickTextDocument>

class QTextDocument;

namespace vantorel {

class CodeDocumentLayout;

// The code-editor page's state: the highlighting of its document, whether
// saving is possible, the find with its options and "n/m" result, and the
// entries of the context menu. The page's text lives in the document; it is
// read only when a comparison or a search needs it.
// Not final: QML makes its creatable types by deriving from them.
class CodeEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CodeEditorModel)
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QStringList languages READ languages WRITE setLanguages NOTIFY languagesChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString currentTitle READ currentTitle WRITE setCurrentTitle NOTIFY canSaveChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY lineCountChanged)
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
    // The part of the text in view (document coordinates): only these lines are shaped and coloured.
    Q_PROPERTY(double viewportTop READ viewportTop WRITE setViewportTop NOTIFY viewportChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportChanged)
    // Every line is this high; the widest line seen so far is contentWidth wide.
    Q_PROPERTY(double lineHeight READ lineHeight NOTIFY metricsChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY metricsChanged)
    // Where the open-file dialog of the import starts.
    Q_PROPERTY(QUrl downloadsFolder READ downloadsFolder CONSTANT)
    // Changes with the language: `text: model.label("search", model.revision)`.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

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

    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    QStringList languages() const { return m_languages; }
    void setLanguages(const QStringList& languages);
    QString content() const { return m_content; }
    void setContent(const QString& content);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString currentTitle() const { return m_currentTitle; }
    void setCurrentTitle(const QString& title);

    bool canSave() const { return m_canSave; }
    int lineCount() const { return m_lineCount; }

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

    double viewportTop() const { return m_viewportTop; }
    void setViewportTop(double top);
    double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    double lineHeight() const;
    double contentWidth() const;

    // The text of a message key in the current language.
    Q_INVOKABLE QString label(const QString& key, int revision = 0) const;
    int revision() const { return m_localizer.revision(); }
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

    // The app's download for the URL import (the composition root sets it).
    static void setDownload(Download download);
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
    static QList<Language> parseLanguages(const QStringList& names);

Q_SIGNALS:
    void documentChanged();
    void languagesChanged();
    void contentChanged();
    void titleChanged();
    void canSaveChanged();
    void lineCountChanged();
    void findChanged();
    // The current match is to be selected in the text: after a search or a
    // step, not after an edit (the caret stays where the user types).
    void matchSelected();
    void viewportChanged();
    // The text an import fetched: it replaces the whole text.
    void imported(const QString& text);
    void metricsChanged();
    void revisionChanged();

private:
    QCoro::Task<> runUrlImport();
    void reportImportFailure(const QString& error);
    void attachLayout();
    void attachHighlighter();
    void onContentsChanged();
    // Keeps the find result in step with an edit of the text.
    void onEdited(int from, int removed, int added);
    void runSearch(bool selectMatch);
    void updateCanSave();
    QTextDocument* textDocument() const;

    QPointer<QQuickTextDocument> m_document;
    QPointer<CodeDocumentLayout> m_layout;
    double m_viewportTop = 0;
    double m_viewportHeight = 0;
    double m_reportedLineHeight = -1;
    double m_reportedWidth = -1;
    QStringList m_languages;
    QString m_content;
    QString m_title;
    QString m_currentTitle;
    bool m_textDiffers = false;
    // The document revision last compared; selections and formats leave it.
    int m_revision = -1;
    bool m_canSave = false;
    int m_lineCount = 1;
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

} // namespace vantorel
