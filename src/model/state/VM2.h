#pragma once

#include "model/state/TypeArgumentName.h"

namespace vantorel {

// A tuple of 2 values that a selector returns when it watches several values at
// once. Every field compares deeply; VM2 of other type arguments is another kind.
template <class TA, class TB> struct VM2 final {
    TA a {};
    TB b {};

    friend bool operator==(const VM2& x, const VM2& y)
    {
        return genericFieldEquals(x.a, y.a) && genericFieldEquals(x.b, y.b);
    }

    QString toString() const
    {
        return RecordText(QString(u"VM2" + typeArgumentList<TA, TB>()))
            .field(u"a", a)
            .field(u"b", b)
            .finish();
    }
};

template <class TA, class TB> size_t qHash(const VM2<TA, TB>& r, size_t seed = 0)
{
    return hashFields(qHash(QStringView(u"VM2"), seed), genericFieldHash(r.a), genericFieldHash(r.b));
}

} // namespace vantorel
