/*
 * Renders a file's size in bytes and its modification time as text.
 */
#include "model/state/FileInfo.h"

namespace vantorel {

QString FileInfo::toString() const
{
    return RecordText(u"FileInfo")
        .field(u"size", size)
        .field(u"lastModified", lastModified)
        .finish();
}

} // namespace vantorel
