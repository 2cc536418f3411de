#pragma once

// The update check: the service answers whether a newer build exists for
// this platform and version; the client compares nothing itself.

#include <QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

class QObject;

namespace vantorel {

class AccountApi;
struct PanelPageServices;

struct UpdateAnswer {
    enum class Kind { available, latest, failed };
    Kind kind = Kind::failed;
    QString message;
    QString link;
    // Why it failed, for the log.
    QString failure;
};

// The answer as it came: status 1 is an update, a readable status 0 none;
// an answer the codec cannot open, one without a status and any other
// status are failures.
UpdateAnswer readUpdateAnswer(const nlohmann::ordered_json& raw);

// Posts "update" with the version; an HTTP status outside 200–299, a
// failed request or a body that is not a JSON object is a failure.
QCoro::Task<UpdateAnswer> requestUpdate(AccountApi& api, QString version);

// The check of a page (the context): the update dialog when there is an
// update; unless silent, a toast that says there is none or that the check
// failed. Nothing once the context is gone.
QCoro::Task<> checkForUpdate(QObject* context, PanelPageServices services, bool silent);

// Where Update Now may go: web links only.
bool isOpenableUpdateLink(const QString& link);

} // namespace vantorel
