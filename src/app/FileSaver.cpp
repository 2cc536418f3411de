/*
 * Asks the user where a prepared temporary file should go and copies it there on a background
 * worker. saveFileWithDialog checks the file, waits for the dialog, then has copyReplacing do the
 * copy, with failures raised as FileError. The platform functions supply the Qt Widgets dialogs,
 * or an empty function in builds without them, which saveFileWithDialog reports as an error.
 */
#include "app/FileSaver.h"

#include "common/AppPaths.h"
#include "common/BackgroundTask.h"
#include "l10n/FileFailureTexts.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#if defined(QT_WIDGETS_LIB)
#include <QFileDialog>
#endif

namespace vantorel {

namespace {

// Deletes the prepared file when the save ends, however it ends.
class RemoveOnExit final {
public:
    explicit RemoveOnExit(QString path)
        : m_path(std::move(path))
    {
    }
    // A copy of the guard would delete the file as soon as either of the two ended, so copying is
    // ruled out.
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;
    ~RemoveOnExit() { QFile::remove(m_path); }

private:
    QString m_path;
};

} // namespace

FileSaver::FileSaver(SaveDialog dialog, QString startFolder)
    : m_dialog(std::move(dialog))
    , m_startFolder(std::move(startFolder))
{
}

void FileSaver::copyReplacing(const QString& sourcePath, const QString& targetPath, const FileTexts& texts)
{
    QFile source(sourcePath);
    // The message is built only when thrown, so errorString() describes the call that has just
    // failed.
    const auto cannotRead
        = [&] { return FileError(texts.cannotRead.arg(sourcePath, source.errorString()).toStdString()); };
    QSaveFile target(targetPath);
    const auto cannotWrite
        = [&] { return FileError(texts.cannotWrite.arg(targetPath, target.errorString()).toStdString()); };
    if (!source.open(QIODevice::ReadOnly))
        throw cannotRead();
    if (!target.open(QIODevice::WriteOnly))
        throw cannotWrite();
    QByteArray chunk;
    // Reads at most 1 MiB at a time, so memory stays small for large files. An empty chunk means
    // the end of the file or a read error; the check after the loop tells them apart.
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        if (target.write(chunk) != chunk.size())
            throw cannotWrite();
    }
    if (source.error() != QFileDevice::NoError)
        throw cannotRead();
    // Only commit replaces the target; a throw before it discards the temporary file.
    if (!target.commit())
        throw cannotWrite();
}

QCoro::Task<std::optional<QString>> FileSaver::saveFileWithDialog(QString suggestedName, QString sourcePath) const
{
    // Lives as long as the coroutine, so the file survives both waits below. It stands first so
    // that the early throws are covered too.
    RemoveOnExit removeSource(sourcePath);
    const FileTexts texts = l10n::currentFileTexts();
    // A missing prepared file means the export failed; saving an empty file
    // in its place would report that failure as a success.
    if (!QFileInfo(sourcePath).isFile())
        throw FileError(texts.missingToSave.arg(sourcePath).toStdString());
    if (!m_dialog)
        throw FileError("no save dialog on this platform");
    const std::optional<QString> chosen = co_await m_dialog(suggestedName, m_startFolder);
    if (!chosen || chosen->isEmpty())
        co_return std::nullopt;
    // A worker copies: a backup of megabytes, written through to the disk,
    // takes longer than a frame.
    const QString target = *chosen;
    // The worker gets its own copies of the strings. The wait is needed because the source is
    // deleted once this coroutine ends.
    QFuture<void> copying = runInBackground([sourcePath, target, texts] { copyReplacing(sourcePath, target, texts); });
    co_await copying;
    co_return chosen;
}

SaveDialog platformSaveDialog()
{
#if defined(QT_WIDGETS_LIB)
    return [](QString suggestedName, QString startFolder) -> QCoro::Task<std::optional<QString>> {
        // With a folder "/tmp" and the name "a.zip" the dialog starts at "/tmp/a.zip"; without a
        // folder it gets the bare name.
        const QString start = startFolder.isEmpty() ? suggestedName : QDir(startFolder).filePath(suggestedName);
        const QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), start);
        if (chosen.isEmpty())
            co_return std::nullopt;
        co_return chosen;
    };
#else
    return {};
#endif
}

OpenDialog platformOpenDialog()
{
#if defined(QT_WIDGETS_LIB)
    return [](QString startFolder) -> QCoro::Task<std::optional<QString>> {
        const QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), startFolder);
        if (chosen.isEmpty())
            co_return std::nullopt;
        co_return chosen;
    };
#else
    return {};
#endif
}

} // namespace vantorel
