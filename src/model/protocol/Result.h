#pragma once

#include "model/RecordSupport.h"

#include <utility>

namespace vantorel {

// The name a Result prints for its type argument.
template <class T> struct ResultTypeName {
    static QString get() { return QStringLiteral("Object"); }
};
template <> struct ResultTypeName<QString> {
    static QString get() { return QStringLiteral("String"); }
};
template <> struct ResultTypeName<bool> {
    static QString get() { return QStringLiteral("bool"); }
};
template <> struct ResultTypeName<qint64> {
    static QString get() { return QStringLiteral("int"); }
};
template <> struct ResultTypeName<AnyValue> {
    static QString get() { return QStringLiteral("dynamic"); }
};

// The outcome of an operation that can fail. Results over different type
// arguments are different C++ types, so they never compare equal.
template <class T> struct Result final {
    std::optional<T> data;
    ResultType type = ResultType::success;
    QString message;

    static Result success(T value) { return Result { std::move(value), ResultType::success, QString() }; }
    static Result error(QString text) { return Result { std::nullopt, ResultType::error, std::move(text) }; }

    bool isSuccess() const { return type == ResultType::success; }
    bool isError() const { return type == ResultType::error; }

    friend bool operator==(const Result&, const Result&) = default;
    QString toString() const
    {
        return RecordText(QString(u"Result<" % ResultTypeName<T>::get() % u'>'))
            .field(u"data", data)
            .field(u"type", type)
            .field(u"message", message)
            .finish();
    }
};

template <class T> size_t qHash(const Result<T>& r, size_t seed = 0)
{
    return hashRecord(seed, QString(u"Result<" % ResultTypeName<T>::get() % u'>'), r.data, r.type, r.message);
}

} // namespace vantorel
