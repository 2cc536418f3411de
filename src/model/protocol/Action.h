#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// One request line from the app to the core. The app only writes it.
struct Action final {
    ActionMethod method = ActionMethod::message;
    // For a parameter record: its JSON text (a string), never a nested object.
    AnyValue data;
    QString id;

    friend bool operator==(const Action&, const Action&) = default;
    QString toString() const;

    // "method", "data", "id".
    Json toJson() const;
    // The compact JSON text of the line, without its line end.
    QByteArray toJsonText() const;

    // A request whose data is the JSON text of a parameter record.
    template <class P>
        requires requires(const P& p) { { p.toJson() } -> std::convertible_to<Json>; }
    static Action withParams(ActionMethod method, const P& params, QString id)
    {
        return Action { method, AnyValue(Json(json::dump(params.toJson()))), std::move(id) };
    }
};

inline size_t qHash(const Action& r, size_t seed = 0)
{
    return hashRecord(seed, u"Action", r.method, r.data, r.id);
}

} // namespace vantorel
