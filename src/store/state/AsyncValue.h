#pragma once

#include <QString>

#include <optional>

namespace vantorel {

// The state of a value that is loaded asynchronously (a watched query): loading
// at first, then the latest value or an error. The last loaded value stays
// readable while a reload runs or after a failure.
template <class T> struct AsyncValue final {
    enum class Status { loading, data, error };

    Status status = Status::loading;
    std::optional<T> value;
    QString error;

    static AsyncValue loaded(T v) { return AsyncValue{Status::data, std::move(v), {}}; }
    AsyncValue withError(QString message) const { return AsyncValue{Status::error, value, std::move(message)}; }

    bool isLoading() const { return status == Status::loading; }
    bool hasError() const { return status == Status::error; }
    // The loaded value, or def while none has arrived.
    T valueOr(T def) const { return value ? *value : std::move(def); }

    friend bool operator==(const AsyncValue&, const AsyncValue&) = default;
};

} // namespace vantorel
