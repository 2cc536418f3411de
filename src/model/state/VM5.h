#pragma once

#include "model/state/TypeArgumentName.h"

namespace vantorel {

// A tuple of 5 values that a selector returns when it watches several values at
// once. Every field compares deeply; VM5 of other type arguments is another kind.
template <class TA, class TB, class TC, class TD, class TE> struct VM5 final {
    TA a {};
    TB b {};
    TC c {};
    TD d {};
    TE e {};

    friend bool operator==(const VM5& x, const VM5& y)
    {
        return genericFieldEquals(x.a, y.a) && genericFieldEquals(x.b, y.b) && genericFieldEquals(x.c, y.c) && genericFieldEquals(x.d, y.d) && genericFieldEquals(x.e, y.e);
    }

    QString toString() const
    {
        return RecordText(QString(u"VM5" + typeArgumentList<TA, TB, TC, TD, TE>()))
            .field(u"a", a)
            .field(u"b", b)
            .field(u"c", c)
            .field(u"d", d)
            .field(u"e", e)
            .finish();
    }
};

template <class TA, class TB, class TC, class TD, class TE> size_t qHash(const VM5<TA, TB, TC, TD, TE>& r, size_t seed = 0)
{
    return hashFields(qHash(QStringView(u"VM5"), seed), genericFieldHash(r.a), genericFieldHash(r.b), genericFieldHash(r.c), genericFieldHash(r.d), genericFieldHash(r.e));
}

} // namespace vantorel
