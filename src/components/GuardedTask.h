#pragma once

// The app-wide guarded-task helpers: a task whose failure is logged and shown
// to the user, never rethrown, and the same under a loading flag.
//
//   std::optional<Profile> added = co_await runSafely([&] { return operations.addProfile(url); });
//   const bool done = co_await runWithLoadingState(LoadingTag::profiles, [&] { return updateAll(); },
//       { .title = texts().updateAll() });
//
// The task is given as a callable that makes it: QCoro tasks start when they
// are made, and the start action must come first.

#include "model/Enums.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantorel {

class AppController;
class OverlayStack;

struct GuardedTaskOptions {
    // A failure as a toast when true, else in the message dialog.
    bool silent = true;
    // The dialog's title and the log line's head; the dialog says `tip` without one.
    std::optional<QString> title;
    std::function<void()> onStart;
    std::function<void()> onEnd;
    // Where the dialog opens; the app-wide stack when none.
    OverlayStack* stack = nullptr;
    // Whose loading flags runWithLoadingState raises; none are raised without one.
    AppController* controller = nullptr;
    // With `silent` false: the task ends once the failure dialog is answered,
    // its loading state ended before the dialog opens.
    bool awaitDialog = false;
};

// The result of a guarded task: the value, or none after a failure; true or
// false for a task without a value.
template <class T> struct GuardedResult {
    using type = std::optional<T>;
};
template <> struct GuardedResult<void> {
    using type = bool;
};

namespace detail {
// Logs "<title> ===> <error>, " as a warning in the in-app log and shows the
// error's text; a dialog is opened without waiting for its answer.
void reportGuardedFailure(const std::exception_ptr& error, const GuardedTaskOptions& options);
// The same for `awaitDialog`: the dialog is awaited.
QCoro::Task<> reportGuardedFailureAwaited(std::exception_ptr error, GuardedTaskOptions options);
// The controller's loading operations; nothing without one or before it is attached.
void beginGuardedLoading(AppController* controller, std::optional<LoadingTag> tag);
void finishGuardedLoading(AppController* controller, std::optional<LoadingTag> tag);
} // namespace detail

// The text a user is shown for a caught error.
QString guardedErrorText(const std::exception_ptr& error);

template <class Make>
auto runSafely(Make make, GuardedTaskOptions options = {})
    -> QCoro::Task<typename GuardedResult<typename std::invoke_result_t<Make>::value_type>::type>
{
    using T = typename std::invoke_result_t<Make>::value_type;
    using Result = typename GuardedResult<T>::type;
    if (options.onStart)
        options.onStart();
    Result result {};
    std::exception_ptr failure;
    try {
        auto task = make();
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result = true;
        } else {
            result = co_await std::move(task);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && options.awaitDialog && !options.silent) {
        if (options.onEnd)
            options.onEnd();
        QCoro::Task<> reporting = detail::reportGuardedFailureAwaited(failure, options);
        co_await reporting;
        co_return result;
    }
    if (failure) {
        // A failing report still ends the task's loading state, then propagates.
        try {
            detail::reportGuardedFailure(failure, options);
        } catch (...) {
            if (options.onEnd)
                options.onEnd();
            throw;
        }
    }
    if (options.onEnd)
        options.onEnd();
    co_return result;
}

// runSafely with the tag's loading flag raised for the task's duration (the
// flag stays on at least one second); without a tag no flag is touched.
// A failure shows in the message dialog unless `silent` is asked for.
template <class Make>
auto runWithLoadingState(std::optional<LoadingTag> tag, Make make, GuardedTaskOptions options = { .silent = false })
{
    AppController* controller = options.controller;
    options.onStart = [controller, tag] { detail::beginGuardedLoading(controller, tag); };
    options.onEnd = [controller, tag] { detail::finishGuardedLoading(controller, tag); };
    return runSafely(std::move(make), std::move(options));
}

} // namespace vantorel
