#pragma once

#include <QString>

namespace vantorel {

// Holds the discovered account API base URL and turns action names into
// the URLs of those actions. Main thread only.
class ApiHelper final {
public:
    // Scheme, host and optional port without a trailing slash; empty until
    // host discovery sets it.
    static QString baseURL();
    static void setBaseURL(const QString& url);
    static void clearBaseURL();

    // baseURL + "/newapi/" + the encrypted endpoint; throws AccountError.
    static QString buildApiUrl(const QString& action);
};

} // namespace vantorel
