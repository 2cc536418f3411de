/*
 * Asks the account service whether an update exists and turns the reply into a dialog, a toast or
 * a log line. checkForUpdate awaits requestUpdate, which sends the call and passes the raw JSON to
 * readUpdateAnswer. Trouble at either stage comes back as an UpdateAnswer of kind failed with a
 * reason text, so the page's outcome is settled in one switch. The page may vanish during the
 * request, so it is looked at again before anything is shown.
 */
#include "pages/panel/more/UpdateCheck.h"

#include "account/AccountApi.h"
#include "account/AccountLog.h"
#include "account/RequestCodec.h"
#include "common/AppVersion.h"
#include "common/JsonNumber.h"
#include "components/PanelToasts.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/PanelPageServices.h"
#include "shell/ShellContext.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

#include <exception>
#include <optional>

namespace vantorel {

namespace {

using Json = nlohmann::ordered_json;

// The kind is left at its default, which is failed; only the reason is filled in.
UpdateAnswer failed(const QString& why)
{
    UpdateAnswer answer;
    answer.failure = why;
    return answer;
}

// A missing or null member gives an empty text. A value that is no string is written as JSON, so
// the number 7 becomes "7".
QString textOf(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// An integer, or a text that is one; nothing else is a readable status.
std::optional<qint64> statusOf(const Json& object)
{
    const auto it = object.find("status");
    if (it == object.end())
        return std::nullopt;
    if (it->is_number())
        return json::wholeNumberOf(*it, json::Fraction::refused);
    if (it->is_string()) {
        bool ok = false;
        // Blanks around the digits are accepted, so " 1 " reads as 1, while "1.5" or an empty text
        // leaves ok false and falls through to no status.
        const qint64 value = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

void showUpdate(const PanelPageServices& services, QObject* context, const QString& message, const QString& link)
{
    // The dialog function in the services goes first. The shell, found through the context's QML
    // engine, is the fallback; without either nothing is shown.
    if (services.showUpdateDialog) {
        services.showUpdateDialog(message, link);
        return;
    }
    if (ShellContext* shell = ShellContext::of(qmlEngine(context)))
        shell->showUpdateDialog(message, link);
}

} // namespace

UpdateAnswer readUpdateAnswer(const Json& raw)
{
    if (!raw.is_object())
        return failed(QStringLiteral("the answer is not a JSON object"));
    // Tested ahead of the sealed check, so without a key even a plain answer is a failure.
    if (!RequestCodec::hasKey())
        return failed(QStringLiteral("E4303"));
    const auto data = raw.find("data");
    // Sealed means that data is a non-empty text other than "null". An object, a null or the text
    // "null" counts as plain, and such an answer must carry its own status.
    const bool sealed = data != raw.end() && data->is_string() && !data->get<std::string>().empty()
        && data->get<std::string>() != "null";
    // The codec's own failure answer looks like a real status 0: tell them
    // apart before decoding.
    if (sealed && !RequestCodec::decryptApiPayload(QString::fromStdString(data->get<std::string>()), RequestCodec::key()))
        return failed(QStringLiteral("the answer could not be decrypted"));
    if (!sealed && !raw.contains("status"))
        return failed(QStringLiteral("the answer has no status"));
    Json decoded;
    try {
        decoded = RequestCodec::decodeApiResponse(raw);
    } catch (const std::exception& error) {
        return failed(QString::fromUtf8(error.what()));
    }
    // An empty optional equals neither 1 nor 0, so an unreadable status ends in the failure branch
    // below. A status of 7 is reported there as "unexpected status 7", with the kind still at
    // failed.
    const std::optional<qint64> status = statusOf(decoded);
    UpdateAnswer answer;
    answer.message = textOf(decoded, "msg");
    answer.link = textOf(decoded, "link");
    if (status == 1)
        answer.kind = UpdateAnswer::Kind::available;
    else if (status == 0)
        answer.kind = UpdateAnswer::Kind::latest;
    else
        answer.failure = QStringLiteral("unexpected status ") + textOf(decoded, "status");
    return answer;
}

QCoro::Task<UpdateAnswer> requestUpdate(AccountApi& api, QString version)
{
    AccountApi::Call call;
    call.action = QStringLiteral("update");
    call.method = AccountApi::Method::Post;
    call.params = { { "system", "mac" }, { "version", version.toStdString() }, { "safeVersion", "3.0" } };
    call.acceptEveryStatus = false;
    // readUpdateAnswer does the decrypting and decoding itself, so the call asks for the raw
    // shape.
    call.shape = AccountApi::Shape::Raw;
    try {
        QCoro::Task<Json> sending = api.send(std::move(call));
        const Json raw = co_await sending;
        co_return readUpdateAnswer(raw);
    } catch (const std::exception& error) {
        co_return failed(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> checkForUpdate(QObject* context, PanelPageServices services, bool silent)
{
    // The services are taken by value and live in the coroutine's frame across the wait. The
    // context is only a pointer, so this guard tells whether it was destroyed meanwhile.
    QPointer<QObject> alive(context);
    const QString version = appVersion();
    // This answer stands when the services have no api, and then takes the ordinary failure path.
    UpdateAnswer answer = failed(QStringLiteral("no account service"));
    if (services.api) {
        QCoro::Task<UpdateAnswer> asking = requestUpdate(*services.api, version);
        answer = co_await asking;
    }
    if (!alive)
        co_return;
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    switch (answer.kind) {
    case UpdateAnswer::Kind::available:
        showUpdate(services, alive, answer.message, answer.link);
        break;
    case UpdateAnswer::Kind::latest:
        if (!silent)
            showPageToast(alive, texts.checkUpdateError(), true);
        break;
    case UpdateAnswer::Kind::failed:
        // Logged for silent checks too; silent holds back only the toast.
        AccountLog::warn(QStringLiteral("[update] check failed: ") + answer.failure);
        if (!silent)
            showPageToast(alive, texts.networkException(), false);
        break;
    }
}

bool isOpenableUpdateLink(const QString& link)
{
    // A host is required besides the scheme, so a web address with nothing between the slashes and
    // the path is refused, as is a relative link.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

} // namespace vantorel
