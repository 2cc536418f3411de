#pragma once

// What the logs page reads of log entries: the filter, the level names and
// colours, and the export's text and file name.

#include "model/protocol/Log.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vantorel {

// "debug", "info", "warning", "error", "silent".
QString logLevelName(LogLevel level);

// Shown when every keyword is the entry's level name, and the query, lower-
// cased, is found in the lower-cased payload or in the level name. The empty
// query and no keywords let every entry pass.
bool logMatches(const Log& log, const QStringList& keywords, const QString& query);

// The payload's colour; none (invalid) for info, which takes the text colour.
QColor logLevelColour(LogLevel level);

// Each entry's text form, joined by "\n", no newline after the last.
QString logsToText(const QList<Log>& logs);
// "Vantorel_" + the local date (YYYY-MM-DD) + ".log".
QString logExportFileName(const QDateTime& now = QDateTime::currentDateTime());

// HSL lightness lowered by amount / 100 (0..1 clamped); below 1 unchanged, above 100 black.
QColor darkenColor(const QColor& colour, double amount = 10);

} // namespace vantorel
