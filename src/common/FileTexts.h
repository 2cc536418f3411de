#pragma once

// The user's texts of file failures, rendered in their language on the
// user-interface thread and handed as values to the worker that may fail, which
// fills in the paths and reasons (QString::arg with all of them at once, so a
// "%1" inside a path stays as it is).

#include <QString>

namespace vantorel {

struct FileTexts {
    QString cannotRead; // %1 the path, %2 the reason
    QString cannotWrite; // %1 the path, %2 the reason
    QString cannotCreate; // %1 the path, %2 the reason
    QString cannotCopy; // %1 the path, %2 where to
    QString cannotMove; // %1 the path, %2 where to, %3 the reason
    QString cannotMakeFolder; // %1 the path
    QString cannotMakePrivateFolder; // %1 the folder it goes in, %2 the reason
    QString cannotReadFolder; // %1 the path
    QString missingToSave; // %1 the path
};

} // namespace vantorel
