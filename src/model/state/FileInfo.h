#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// Size and time of a file.
struct FileInfo final {
    // In bytes.
    qint64 size = 0;
    DateTime lastModified;

    friend bool operator==(const FileInfo&, const FileInfo&) = default;
    QString toString() const;
};

inline size_t qHash(const FileInfo& r, size_t seed = 0)
{
    return hashRecord(seed, u"FileInfo", r.size, r.lastModified);
}

} // namespace vantorel
