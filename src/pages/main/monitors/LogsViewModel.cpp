/*
 * Keeps a filtered, newest-first view of the app's log and exports the whole log to a file. A
 * change of the log is only stored as a snapshot; after the throttle and a turn of the event loop
 * the mirror brings the page's copy up to date, and showEntries filters it into the model by
 * arrival number. A new query or keyword list filters the same copy again. The export bypasses
 * that copy and reads the provider directly.
 */
#include "pages/main/monitors/LogsViewModel.h"

#include "common/AppLog.h"
#include "common/AppPaths.h"
#include "common/Detached.h"
#include "common/PrivateTempFile.h"
#include "common/Throttler.h"
#include "components/Dialogs.h"
#include "components/GuardedTask.h"
#include "l10n/AppLocalizations.h"
#include "l10n/FileFailureTexts.h"
#include "l10n/Localizer.h"
#include "pages/main/monitors/LogEntries.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QCoroFuture>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

namespace vantorel {

LogsViewModel::LogsViewModel(QObject* parent)
    : QObject(parent)
    , m_model(new LogsListModel(this))
{
    m_state.autoScrollToEnd = true;
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &LogsViewModel::languageChanged);
}

LogsViewModel::~LogsViewModel() = default;

void LogsViewModel::componentComplete()
{
    const MonitorPageServices* services = monitorPageServices(this);
    // An earlier attach leaves m_container set, so completion does not attach a second time.
    if (!m_container && services && services->controller)
        attach(*services);
}

void LogsViewModel::attach(const MonitorPageServices& services)
{
    m_services = services;
    m_container = &services.controller->container();
    m_snapshot = m_container->logsProvider.value();
    // The result is ignored: the first showEntries runs even for an empty log.
    m_mirror.sync(m_snapshot, m_state.logs);
    showEntries();
    m_subscription = m_container->logsProvider.listen([this](const CappedList<Log>&, const CappedList<Log>& next) {
        m_snapshot = next;
        requestRefresh();
    });
}

void LogsViewModel::requestRefresh()
{
    Throttler& throttler = m_services.throttler ? *m_services.throttler : Throttler::instance();
    throttler.throttle(FunctionTag::logs, [this] { refresh(); }, std::chrono::milliseconds(kRefreshWindowMs), false, this);
}

void LogsViewModel::refresh()
{
    // After the frame, with the entries of the latest snapshot by then.
    QTimer::singleShot(0, this, [this] {
        // A second refresh queued before this one ran finds nothing new in the mirror and leaves
        // the rows alone.
        if (m_mirror.sync(m_snapshot, m_state.logs))
            showEntries();
    });
}

void LogsViewModel::showEntries()
{
    QList<quint64> numbers;
    const QList<Log>& logs = m_state.logs;
    numbers.reserve(logs.size());
    const quint64 first = m_mirror.firstNumber();
    // With firstNumber 40 and three entries this visits 42, 41, 40; the sync below turns 41 back
    // into index 1. The numbers fit m_state.logs only as the last mirror sync left it.
    for (qsizetype i = logs.size(); i-- > 0;)
        if (logMatches(logs.at(i), m_state.keywords, m_state.query))
            numbers.append(first + quint64(i));
    m_model->sync(numbers, [&](qsizetype at) -> const Log& { return logs.at(qsizetype(numbers.at(at) - first)); });
    ++m_shownRevision;
    Q_EMIT shownChanged();
}

QString LogsViewModel::emptyText() const
{
    return m_localizer.format(QStringLiteral("nullTip"), {m_localizer.text(QStringLiteral("logs"))});
}

void LogsViewModel::setQuery(const QString& query)
{
    if (m_state.query == query)
        return;
    m_state.query = query;
    // Entries that still match keep their numbers, so their rows stay instead of being rebuilt.
    showEntries();
}

void LogsViewModel::setKeywords(const QStringList& keywords)
{
    if (m_state.keywords == keywords)
        return;
    m_state.keywords = keywords;
    showEntries();
}

void LogsViewModel::toggleAutoScrollToEnd()
{
    m_state.autoScrollToEnd = !m_state.autoScrollToEnd;
    Q_EMIT autoScrollToEndChanged();
}

void LogsViewModel::stopAutoScrollToEnd()
{
    // Unlike the toggle, repeated calls change and signal nothing.
    if (!m_state.autoScrollToEnd)
        return;
    m_state.autoScrollToEnd = false;
    Q_EMIT autoScrollToEndChanged();
}

QCoro::Task<bool> LogsViewModel::writeLogsToFile()
{
    if (!m_container)
        co_return false;
    // Every entry, also those the filter hides.
    const QList<Log> entries = m_container->logsProvider.value().items();
    // After the first wait only locals such as this copy are used, no members of the page.
    const MonitorPageServices services = m_services;
    if (!services.saveFile)
        throw FileError("no save dialog");
    const QString folder = services.temporaryFolder.isEmpty() ? QDir::tempPath() : services.temporaryFolder;
    // Logs hold links with tokens: the scratch copy is the user's alone, and goes on every way out.
    PrivateTempFile scratch(folder, l10n::currentFileTexts());
    const QString path = scratch.path();
    // The text is built and written in a worker; its failure comes back as text.
    QFuture<QString> writing = QtConcurrent::run([entries, &scratch]() -> QString {
        try {
            scratch.write(logsToText(entries).toUtf8());
            return {};
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
    });
    const QString failure = co_await writing;
    if (!failure.isEmpty())
        throw FileError(failure.toStdString());
    const QString name = logExportFileName();
    // scratch still lives during this wait, so the file at path is there to be saved.
    QCoro::Task<std::optional<QString>> saving = services.saveFile(name, path);
    const std::optional<QString> chosen = co_await saving;
    co_return chosen.has_value();
}

QCoro::Task<> LogsViewModel::runLogExport()
{
    QPointer<LogsViewModel> self(this);
    const auto texts = l10n::AppLocalizations::current();
    // A failure is logged and shown as a toast.
    GuardedTaskOptions options;
    options.title = texts.exportLogs();
    QCoro::Task<std::optional<bool>> exporting = runSafely([this] { return writeLogsToFile(); }, std::move(options));
    const std::optional<bool> saved = co_await exporting;
    // No value means the export failed, false means it was cancelled; self is null when the page
    // went during the wait.
    if (!saved.value_or(false) || !self)
        co_return;
    const QString tip = texts.tip();
    const QString success = texts.exportSuccess();
    // The two dialog calls take tip and success in opposite order.
    if (self->m_services.showMessageDialog) {
        QCoro::Task<> showing = self->m_services.showMessageDialog(tip, success);
        co_await showing;
    } else {
        QCoro::Task<std::optional<bool>> showing = showMessageDialog(success, tip, false);
        co_await showing;
    }
}

void LogsViewModel::exportLogs()
{
    runDetached(runLogExport(), QStringLiteral("export logs"));
}

} // namespace vantorel
