#pragma once

#include <QString>
#include <QStringList>

namespace vantorel {

// The process-wide set of account API host names (lower case, insertion
// order, no duplicates); it only grows. The app's proxy choice and the core
// configuration's direct rules read it.
class KnownApiHosts final {
public:
    static QStringList hosts();
    static bool contains(const QString& host);
    // Adds the host of each candidate base URL (trimmed, "scheme://" put in
    // front when it has none); empty hosts are skipped.
    static void collectCandidateHosts(const QStringList& candidates);
};

} // namespace vantorel
