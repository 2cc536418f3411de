#pragma once

#include "model/state/TypeArgumentName.h"

namespace vantorel {

// A tuple of 3 values that a selector returns when it watches several values at
// once. Every field compares deeply; VM3 of other type arguments is another kind.
template <class TA, class TB, class TC> struct VM3 final {
    TA a {};
    TB b {};
    TC c {};

    friend bool operator==(const VM3& x, const VM3& y)
    {
        return genericFieldEquals(x.a, y.a) && genericFieldEquals(x.b, y.b) && genericFieldEquals(x.c, y.c);
    }

    QString toString() const
    {
        return RecordText(QString(u"VM3" + typeArgumentList<TA, TB, TC>()))
            .field(u"a", a)
            .field(u"b", b)
            .field(u"c", c)
            .finish();
    }
};

template <class TA, class TB, class TC> size_t qHash(const VM3<TA, TB, TC>& r, size_t seed = 0)
{
    return hashFields(qHash(QStringView(u"VM3"), seed), genericFieldHash(r.a), genericFieldHash(r.b), genericFieldHash(r.c));
}

} // namespace vantorel
