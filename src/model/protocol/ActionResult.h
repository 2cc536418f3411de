#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Result.h"

namespace vantorel {

// One reply line from the core. A reply whose id is the empty text is an event
// (its data is a CoreEvent object).
struct ActionResult final {
    ActionMethod method = ActionMethod::message;
    AnyValue data;
    std::optional<QString> id;
    // "code" on the wire: 0 success, -1 error; absent counts as success.
    ResultType code = ResultType::success;

    friend bool operator==(const ActionResult&, const ActionResult&) = default;
    QString toString() const;

    Json toJson() const;
    // "method" is required; a "code" other than 0 and -1 fails.
    static ActionResult fromJson(const Json& json);

    // Success: the reply's data; error: no data and the data as text ("null" for null).
    Result<AnyValue> toResult() const&;
    // The same, the data moved out: a reply of megabytes is not copied.
    Result<AnyValue> toResult() &&;
};

inline size_t qHash(const ActionResult& r, size_t seed = 0)
{
    return hashRecord(seed, u"ActionResult", r.method, r.data, r.id, r.code);
}

} // namespace vantorel
