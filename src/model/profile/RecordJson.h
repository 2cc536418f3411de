#pragma once

// Reading helpers shared by the profile and rule JSON forms.

#include "model/RecordSupport.h"

#include <utility>

namespace vantorel::recordjson {

// Runs read(); a JsonError from it is rethrown with the record named by its id
// ("Profile 42"), so a failure in a long list of records says which one it was.
template <class F> auto namedById(QStringView kind, qint64 id, F&& read) -> decltype(read())
{
    try {
        return std::forward<F>(read)();
    } catch (const JsonError& error) {
        throw JsonError(error.reason(), kind.toString() % u' ' % QString::number(id), error.field());
    }
}

} // namespace vantorel::recordjson
