#pragma once

#include "pages/panel/auth/AuthPageModel.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

class AccountApi;
class AccountSession;

// The shop address of the service's store web page: msg, and the address
// when the answer's status is 1 and its data is not empty.
struct StoreRedirect {
    std::optional<QString> msg;
    std::optional<QString> url;
};
// Network and decoding errors reach the caller.
QCoro::Task<StoreRedirect> fetchStoreRedirectUrl(AccountApi& api, AccountSession& session);

// The store web page: asks for the shop's address (spinner, or the error
// with Retry), then shows the shop; closing it after the shop was shown
// starts a quiet sync. Only web addresses open.
class StoreWebModel : public vantorel::AuthPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(StoreWebModel)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString url READ url NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Hides the site's navigation bar and footer.
    Q_PROPERTY(QString pageScript READ pageScript CONSTANT)

public:
    explicit StoreWebModel(QObject* parent = nullptr);
    ~StoreWebModel() override;

    bool loading() const { return m_loading; }
    QString url() const { return m_url.value_or(QString()); }
    QString errorText() const { return m_errorText.value_or(QString()); }
    static QString pageScript();

    Q_INVOKABLE void loadStoreUrl();

Q_SIGNALS:
    void changed();

protected:
    void started() override { loadStoreUrl(); }

private:
    QCoro::Task<void> runLoad();

    std::optional<QString> m_url;
    std::optional<QString> m_errorText;
    bool m_loading = true;
};

} // namespace vantorel
