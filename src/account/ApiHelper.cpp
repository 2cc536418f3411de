/*
 * Keeps the account API base URL in one slot for the whole process and builds action URLs from it,
 * which needs both a filled slot and a codec key.
 */
#include "account/ApiHelper.h"

#include "account/AccountError.h"
#include "account/RequestCodec.h"

namespace vantorel {

namespace {

// A local static is built on first use, so no caller depends on the start order of globals.
QString& baseSlot()
{
    static QString slot;
    return slot;
}

} // namespace

QString ApiHelper::baseURL()
{
    return baseSlot();
}

void ApiHelper::setBaseURL(const QString& url)
{
    baseSlot() = url;
}

void ApiHelper::clearBaseURL()
{
    baseSlot().clear();
}

QString ApiHelper::buildApiUrl(const QString& action)
{
    if (baseSlot().isEmpty())
        throw AccountError(QStringLiteral("ApiHelper not initialized with baseURL"));
    if (!RequestCodec::hasKey())
        throw AccountError(QStringLiteral("E4301"));
    const auto endpoint = RequestCodec::encryptEndpoint(action, RequestCodec::key());
    if (!endpoint)
        throw AccountError(QStringLiteral("Failed to encrypt endpoint"));
    return baseSlot() + QStringLiteral("/newapi/") + *endpoint;
}

} // namespace vantorel
