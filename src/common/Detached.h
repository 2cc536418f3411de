#pragma once

// A task that nobody awaits runs to its end on its own; an exception it lets
// out is logged as "Uncaught async error" with the label and the app goes on.

#include "common/DebugLogFile.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <utility>

namespace vantorel {

namespace detail {

template <class T> QCoro::Task<> awaitDetached(QCoro::Task<T> task, QString label)
{
    try {
        co_await task;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        logError(QStringLiteral("Uncaught async error"), label.isEmpty() ? text : label + QStringLiteral(": ") + text);
    }
}

} // namespace detail

template <class T> void runDetached(QCoro::Task<T> task, QString label = {})
{
    detail::awaitDetached(std::move(task), std::move(label));
}

} // namespace vantorel
