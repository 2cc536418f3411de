#pragma once

// Conventions every record follows. A record is a plain struct with value
// semantics; its fields are in catalogue order, each with its default.
//
//   struct WindowProps final {
//       Real width = 0.0;                      // real fields are Real: NaN == NaN, 0.0 == -0.0
//       std::optional<Real> top;               // optional fields are std::optional; absent = nullopt
//       QList<QString> names;                  // lists compare in order
//       OrderedMap<QString, QString> hosts;    // maps: insertion order kept, equality ignores it
//       OrderedSet<KeyboardModifier> mods;     // sets: likewise
//       AnyValue data;                         // any value: deep equality (Json inside)
//       DateTime start;                        // instant + UTC flag, microseconds
//       Duration interval;
//       Mode mode = Mode::rule;                // enumerations from model/Enums.h
//
//       friend bool operator==(const WindowProps&, const WindowProps&) = default;
//       QString toString() const;              // RecordText(u"WindowProps").field(u"width", width)...finish()
//       Json toJson() const;                   // see common/Json.h
//       static WindowProps fromJson(const Json& json);
//   };
//   inline size_t qHash(const WindowProps& r, size_t seed = 0)
//   {
//       return hashRecord(seed, u"WindowProps", r.width, r.top, r.names, r.hosts, r.mods, r.data, r.mode);
//   }
//
// - operator== is defaulted: the value types above carry the rules, and records
//   of different kinds are different C++ types, so they never compare equal.
//   Write it by hand only for a record whose rules differ (and say why).
// - toString masks secrets: RecordText(u"DAVProps").field(u"uri", uri).secret(u"password").finish().
// - Copy-with is a copy with one field assigned: `auto next = props; next.top = std::nullopt;`
//   (assigning nullopt clears an optional field; a required field cannot be cleared).
// - Collections are read through const access; a record never changes after it is handed on.

#include "common/EnumInfo.h"
#include "common/Hashing.h"
#include "common/Json.h"
#include "common/OrderedMap.h"
#include "common/OrderedSet.h"
#include "model/AnyValue.h"
#include "model/DateTime.h"
#include "model/DateTimeJson.h"
#include "model/Duration.h"
#include "model/Enums.h"
#include "model/Number.h"
#include "model/Real.h"
#include "model/RecordText.h"

#include <QStringView>

namespace vantorel {

// The hash of a record: its kind's name, then every field in catalogue order.
template <class... Ts> size_t hashRecord(size_t seed, QStringView kind, const Ts&... fields)
{
    return hashFields(qHash(kind, seed), fields...);
}

// Equality for a hand-written operator==: the same rules as the defaulted one.
template <class T> bool fieldEquals(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return Real(a) == Real(b);
    else if constexpr (std::is_same_v<T, Json>)
        return jsonDeepEquals(a, b);
    else
        return a == b;
}

} // namespace vantorel
