/*
 * Passes profile file checks and deletions on to the core service and hands its answers back
 * unchanged.
 */
#include "profiles/CoreProfileCore.h"

#include "core/CoreService.h"

namespace vantorel {

CoreProfileCore::CoreProfileCore(CoreService& service)
    : m_service(service)
{
}

QCoro::Task<std::optional<QString>> CoreProfileCore::validateConfigFile(QString path)
{
    // When limitFor() has no value for this action, the fallback is kValidationLimit, 10 s cast to
    // 10000 ms.
    const std::optional<std::chrono::milliseconds> limit = m_service.limitFor(ActionMethod::validateConfig)
        .value_or(std::chrono::duration_cast<std::chrono::milliseconds>(kValidationLimit));
    std::optional<QString> verdict = co_await m_service.connection().invokeCore<QString>(
        ActionMethod::validateConfig, Json(json::toStdString(path)), limit);
    co_return verdict;
}

QCoro::Task<QString> CoreProfileCore::deleteFile(QString path)
{
    QString answer = co_await m_service.deleteFile(std::move(path));
    co_return answer;
}

} // namespace vantorel
