/*
 * Turns a caught exception into what the user sees and what the log keeps, and forwards loading
 * flags to the controller. Both reporting paths begin by logging the failure and take the text
 * from there, so dialog, toast and log line agree. They differ in waiting: one starts a toast or
 * dialog and returns, the other ends after the dialog does.
 */
#include "components/GuardedTask.h"

#include "common/AppLog.h"
#include "common/Detached.h"
#include "components/Dialogs.h"
#include "components/MessageQueue.h"
#include "store/AppController.h"
#include "store/db/DatabaseError.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

// The pointer must hold an exception, since rethrowing a null one is undefined.
QString guardedErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const db::DatabaseError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

namespace detail {

namespace {

QCoro::Task<> showFailureDialog(QString text, std::optional<QString> title, OverlayStack* stack)
{
    QCoro::Task<std::optional<bool>> showing = showMessageDialog(text, std::move(title), true, stack);
    co_await showing;
}

// With no title and the error "timeout" the line reads "null ===> timeout, ".
QString logGuardedFailure(const std::exception_ptr& error, const GuardedTaskOptions& options)
{
    const QString text = guardedErrorText(error);
    // C++ exceptions carry no stack: the place after the comma stays empty.
    logAppMessage(options.title.value_or(u"null"_s) % u" ===> "_s % text % u", "_s, LogLevel::warning);
    return text;
}

} // namespace

void reportGuardedFailure(const std::exception_ptr& error, const GuardedTaskOptions& options)
{
    const QString text = logGuardedFailure(error, options);
    if (options.silent)
        showMessage(text);
    else
        runDetached(showFailureDialog(text, options.title, options.stack), u"guarded task dialog"_s);
}

// Error and options are taken by value, because references could dangle once the coroutine is
// suspended at the dialog.
QCoro::Task<> reportGuardedFailureAwaited(std::exception_ptr error, GuardedTaskOptions options)
{
    const QString text = logGuardedFailure(error, options);
    QCoro::Task<> showing = showFailureDialog(text, options.title, options.stack);
    co_await showing;
}

void beginGuardedLoading(AppController* controller, std::optional<LoadingTag> tag)
{
    if (controller && controller->isAttached())
        controller->beginLoading(tag);
}

// Attachment is tested again here, independently of what the begin call found.
void finishGuardedLoading(AppController* controller, std::optional<LoadingTag> tag)
{
    if (controller && controller->isAttached())
        controller->finishLoadingAfterMinimum(tag);
}

} // namespace detail

} // namespace vantorel
