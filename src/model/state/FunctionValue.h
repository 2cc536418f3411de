#pragma once

// A function held by a record. Functions have no equality of their own, so a
// FunctionValue equals only itself and its copies (the same callable object);
// an empty one equals another empty one.

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <memory>

namespace vantorel {

template <class Signature> class FunctionValue final {
public:
    FunctionValue() = default;
    template <class F>
        requires std::is_constructible_v<std::function<Signature>, F>
    FunctionValue(F f)
        : m_function(std::make_shared<const std::function<Signature>>(std::move(f)))
    {
    }

    explicit operator bool() const { return m_function && *m_function; }
    template <class... Args> decltype(auto) operator()(Args&&... args) const
    {
        return (*m_function)(std::forward<Args>(args)...);
    }

    QString toString() const { return m_function ? QStringLiteral("Function") : QStringLiteral("null"); }

    friend bool operator==(const FunctionValue& a, const FunctionValue& b) { return a.m_function == b.m_function; }
    friend size_t qHash(const FunctionValue& f, size_t seed = 0) { return ::qHash(quintptr(f.m_function.get()), seed); }

private:
    std::shared_ptr<const std::function<Signature>> m_function;
};

} // namespace vantorel
