/*
 * Feeds the run log page: a worker reads and masks the log, the result lands in m_entries, and
 * updateShown copies the entries that pass the filter into the list model the view reads. Reload,
 * clear and export are coroutines started detached, so the page can be destroyed while one waits;
 * each takes what it needs beforehand and checks a QPointer before touching the page again. Clear
 * and export share the busy flag, while loads may overlap and are told apart by a generation
 * number.
 */
#include "pages/panel/more/RunLogModel.h"

#include "account/AccountSession.h"
#include "common/Detached.h"
#include "common/DebugLogFile.h"
#include "common/PrivateTempFile.h"
#include "l10n/AppLocalizations.h"
#include "l10n/FileFailureTexts.h"
#include "store/ProviderContainer.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace vantorel {

RunLogEntriesModel::RunLogEntriesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

RunLogEntriesModel::~RunLogEntriesModel() = default;

int RunLogEntriesModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant RunLogEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const RunLogEntry& entry = m_entries.at(index.row());
    switch (role) {
    case FirstLineRole:
        return entry.lines.value(0);
    case RestRole:
        // mid(1) is empty for a one-line entry, so the rest is then an empty string.
        return entry.lines.mid(1).join(u'\n');
    case LevelRole:
        return entry.level() == RunLogEntry::Level::error ? QStringLiteral("error")
            : entry.level() == RunLogEntry::Level::warning ? QStringLiteral("warning")
                                                            : QStringLiteral("normal");
    case IssueRole:
        return entry.isIssue();
    default:
        return {};
    }
}

QHash<int, QByteArray> RunLogEntriesModel::roleNames() const
{
    return { { FirstLineRole, "firstLine" }, { RestRole, "rest" }, { LevelRole, "level" }, { IssueRole, "issue" } };
}

void RunLogEntriesModel::setEntries(QList<RunLogEntry> entries)
{
    // The whole list is replaced as one reset, so views drop their rows and read them again rather
    // than follow single inserts and removals.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

RunLogModel::RunLogModel(QObject* parent)
    : PanelPageModel(parent)
{
}

RunLogModel::~RunLogModel() = default;

void RunLogModel::started()
{
    reload();
}

DebugLogFile& RunLogModel::debugLog() const
{
    // The services' log comes first, and the shared instance stands in when none is set. Load,
    // clear and export all go through here, so they work on the same file.
    return m_services.debugLog ? *m_services.debugLog : DebugLogFile::instance();
}

QString RunLogModel::currentToken() const
{
    // The container's token wins when it is there and not empty, then the session's cached one.
    // With neither, the empty result makes redactLogText skip its token step, while its patterns
    // still apply.
    if (m_services.container) {
        if (const std::optional<QString> token = m_services.container->authTokenProvider.value(); token && !token->isEmpty())
            return *token;
    }
    return m_services.session ? m_services.session->cachedToken() : QString();
}

void RunLogModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void RunLogModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void RunLogModel::setIssuesOnly(bool issuesOnly)
{
    if (m_issuesOnly == issuesOnly)
        return;
    m_issuesOnly = issuesOnly;
    updateShown();
}

void RunLogModel::updateShown()
{
    QList<RunLogEntry> shown;
    for (const RunLogEntry& entry : std::as_const(m_entries)) {
        if (!m_issuesOnly || entry.isIssue())
            shown.append(entry);
    }
    // The list is filled before the signal because count reads m_shown. The same signal also
    // announces issuesOnly, so a change of the filter needs no other.
    m_shown.setEntries(std::move(shown));
    Q_EMIT shownChanged();
}

void RunLogModel::reload()
{
    runDetached(loadRunLogEntries(), QStringLiteral("run log load"));
}

QCoro::Task<> RunLogModel::loadRunLogEntries()
{
    QPointer<RunLogModel> self(this);
    // Each load takes the next number. If load 1 is still reading when load 2 starts, m_generation
    // is 2, so load 1 stops after its wait and leaves both the entries and the loading flag to
    // load 2.
    const quint64 generation = ++m_generation;
    setLoading(true);
    const QString path = debugLog().getDebugLogFilePath();
    const QString token = currentToken();
    // Path and token are fetched before the worker starts and captured by value, so the worker
    // never touches the page.
    QFuture<QList<RunLogEntry>> reading = QtConcurrent::run([path, token] { return loadRunLog(path, token); });
    QList<RunLogEntry> entries = co_await reading;
    // An older load that ends late gives way to the newest.
    if (!self || generation != self->m_generation)
        co_return;
    self->m_entries = std::move(entries);
    self->updateShown();
    self->setLoading(false);
}

void RunLogModel::copy()
{
    QStringList texts;
    // Only the entries that pass the filter are copied, and their text was already masked when it
    // was loaded.
    for (const RunLogEntry& entry : m_shown.entries())
        texts.append(entry.joined());
    const QString text = texts.join(u'\n');
    if (m_services.copyText)
        m_services.copyText(text);
    else if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    toast(l10n::AppLocalizations::current().panelRunLogCopied(), true);
}

void RunLogModel::clear()
{
    runDetached(clearRunLog(), QStringLiteral("run log clear"));
}

void RunLogModel::exportLog()
{
    runDetached(exportRunLog(), QStringLiteral("run log export"));
}

QCoro::Task<> RunLogModel::clearRunLog()
{
    // The same flag stops a second clear and a clear during an export. It is tested and set with
    // no wait in between, so two quick calls cannot both get through.
    if (m_busy)
        co_return;
    QPointer<RunLogModel> self(this);
    setBusy(true);
    DebugLogFile* log = &debugLog();
    // The truncation goes through the log's own task queue instead of touching the file from here.
    // An exception from it counts as a clear that failed.
    QFuture<bool> truncating = log->queueLogFileTask([log] { return log->truncateDebugLogFile(); });
    bool cleared = false;
    try {
        cleared = co_await truncating;
    } catch (const std::exception&) {
        cleared = false;
    }
    if (!self)
        co_return;
    // The log is loaded again even after a failed clear, so the page shows what the file really
    // holds. The new generation also discards an earlier load that may have read the old text.
    QCoro::Task<> loading = self->loadRunLogEntries();
    co_await loading;
    if (!self)
        co_return;
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    self->toast(cleared ? texts.clearDebugLogDone() : texts.clearDebugLogFailed(), cleared);
    self->setBusy(false);
}

QCoro::Task<> RunLogModel::exportRunLog()
{
    if (m_busy)
        co_return;
    QPointer<RunLogModel> self(this);
    setBusy(true);
    bool saved = false;
    bool failed = false;
    try {
        QCoro::Task<bool> exporting = exportDebugLogFile();
        saved = co_await exporting;
    } catch (const std::exception& error) {
        logWarning(QStringLiteral("[runlog] export failed: ") + QString::fromUtf8(error.what()));
        failed = true;
    }
    if (!self)
        co_return;
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    // Three outcomes: saved and failed each get a toast, while a plain false, such as a save
    // dialog that gave no choice, ends without a message.
    if (saved)
        self->toast(texts.exportDebugLog(), true);
    else if (failed)
        self->toast(texts.exportDebugLogFailed(), false);
    self->setBusy(false);
}

QCoro::Task<bool> RunLogModel::exportDebugLogFile()
{
    // The log file must exist: one that cannot be made means nothing to save.
    const QString path = debugLog().getDebugLogFilePath();
    if (path.isEmpty())
        co_return false;
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Append creates the missing file without cutting off text that another writer may have
        // put there since the exists check.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            co_return false;
    }
    // Services and token are copied before the first wait; after it only locals are used, so the
    // export can finish even if the page has gone.
    const PanelPageServices services = m_services;
    const auto saveFile = services.saveFile;
    if (!saveFile)
        throw std::runtime_error("no save dialog");
    const QString token = currentToken();
    QFuture<std::optional<QByteArray>> reading = QtConcurrent::run([path, token] { return redactedDebugLog(path, token); });
    const std::optional<QByteArray> text = co_await reading;
    if (!text)
        throw std::runtime_error("the debug log cannot be read");
    // The save removes the file it is given: a private masked copy, never the log.
    QString folder = services.temporaryFolder;
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // The copy lives in the coroutine's frame until the save has answered, so it outlasts the wait
    // on saveFile.
    PrivateTempFile copy(folder, l10n::currentFileTexts(), debugLogExportName());
    copy.write(*text);
    QCoro::Task<std::optional<QString>> saving = saveFile(debugLogExportName(), copy.path());
    const std::optional<QString> chosen = co_await saving;
    co_return chosen.has_value();
}

} // namespace vantorel
