#pragma once

namespace vantorel::host {

// The system's record of whether the app opens at login.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual bool isEnabled() const = 0;
    // Failures are not reported: the caller learns the outcome from isEnabled().
    virtual void setEnabled(bool enabled) = 0;
};

} // namespace vantorel::host
