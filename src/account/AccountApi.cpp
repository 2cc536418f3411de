/*
 * Turns each account action into a request and its answer into JSON. The action methods fill a
 * Call and hand it to send, which picks the address and the client, encrypts the parameters of a
 * Post, awaits the answer and opens it in the shape the Call asks for. Order answers are brought
 * to one form with status, msg and data, while raw ones go back undecoded for isTradePaid to read.
 * The codec key and the base address live outside this class, in RequestCodec and ApiHelper, and
 * signInAt in ProgramHome.h sets both before it signs in. A body that is not a JSON object ends in
 * an AccountError whatever the shape.
 */
#include "account/AccountApi.h"

#include "account/AccountError.h"
#include "account/ApiHelper.h"
#include "account/RequestCodec.h"
#include "l10n/AppLocalizations.h"

#include <QCoroTimer>

namespace vantorel {

namespace {

// JSON texts must be UTF-8, which is what toStdString gives.
std::string text(const QString& value)
{
    return value.toStdString();
}

// The text form of a member: a text as it stands, anything else as JSON.
QString textOf(const AccountApi::Json& value)
{
    // dump would put quotes around a text, so a text is taken out directly. A number such as 42
    // becomes "42", and an object becomes its compact JSON.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

std::optional<AccountApi::Json> parseObject(const QByteArray& body)
{
    // The last argument turns exceptions off: a broken or empty body gives a discarded value,
    // which the next line turns into nullopt. Valid JSON that is a list or a bare value is refused
    // too, as the callers look up members by name.
    auto json = AccountApi::Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

} // namespace

// The login client may be null, in which case send falls back to AccountHttpClient::loginClient().
// When one is given, send dereferences the pointer, so it must live as long as calls can be made.
// One client may serve as both, as signInAt does.
AccountApi::AccountApi(AccountHttpClient& shared, AccountHttpClient* login)
    : m_shared(shared)
    , m_login(login)
{
}

// The params are copied over the two defaults, so a parameter named "token" or "safeVersion" would
// replace the one set here. They must be an object, because key() throws for the items of a list.
AccountApi::Json AccountApi::withToken(const QString& token, Json params)
{
    Json result = {{"token", text(token)}, {"safeVersion", "3.0"}};
    for (auto it = params.begin(); it != params.end(); ++it)
        result[it.key()] = it.value();
    return result;
}

// Takes the Call by value, so that it lives in the coroutine's frame after the action method, a
// plain function, has returned. The task uses this object's members, so the object must outlive
// it. Errors thrown in here, the client's included, reach whoever awaits the task.
QCoro::Task<AccountApi::Json> AccountApi::send(Call call)
{
    const QUrl url(ApiHelper::buildApiUrl(call.action));
    // Stays unset for Get and for PostWithoutBody; only Post has its parameters encrypted.
    std::optional<QString> form;
    if (call.method == Method::Post) {
        const Json body = RequestCodec::encryptRequestParams(call.params);
        // The body is const, so looking up "data" cannot add a missing member:
        // encryptRequestParams has to deliver it, and as a text.
        form = QString::fromStdString(body["data"].get<std::string>());
    }
    AccountHttpClient& client = call.client == Client::Login
                                    ? (m_login ? *m_login : AccountHttpClient::loginClient())
                                    : m_shared;
    AccountHttpClient::Options options;
    options.acceptEveryStatus = call.acceptEveryStatus;
    options.limit = call.limit;
    // Two statements: GCC mishandles co_await inside a conditional expression.
    AccountHttpClient::Answer answer;
    // Everything but Get goes through postForm, so PostWithoutBody arrives there with no form at
    // all.
    if (call.method == Method::Get)
        answer = co_await client.get(url, options);
    else
        answer = co_await client.postForm(url, form, options);
    const auto parsed = parseObject(answer.body);
    // Let go before the answer is opened: a sync's answer carries the whole subscription.
    answer.body = QByteArray();
    switch (call.shape) {
    case Shape::Order:
        // A body that is no map is a failed request, not an order answer.
        if (!parsed)
            throw AccountError(QStringLiteral("Answer is not a JSON object"));
        co_return normalizeOrderResponse(*parsed);
    case Shape::Raw:
        if (!parsed)
            throw AccountError(QStringLiteral("Answer is not a JSON object"));
        co_return *parsed;
    case Shape::Decoded:
        break;
    }
    // Only the Decoded shape gets here; the other two have returned or thrown inside the switch.
    if (!parsed)
        throw AccountError(QStringLiteral("Answer is not a JSON object"));
    co_return RequestCodec::decodeApiResponse(*parsed);
}

// Brings two kinds of order answer to one form. A text status or a "message" member marks a plain
// answer, which is rewritten here; anything else goes to the codec. For example,
// {"status":"success","message":"ok","data":"T1"} becomes {"status":1,"msg":"ok","data":"T1"}.
AccountApi::Json AccountApi::normalizeOrderResponse(const Json& raw)
{
    // Built on each call, so the message follows the localization that is current at that moment.
    const Json failed = {{"status", 0}, {"msg", text(l10n::AppLocalizations::current().panelResponseParseFailed())}};
    if (!raw.is_object())
        return failed;
    const auto status = raw.find("status");
    const bool textStatus = status != raw.end() && status->is_string();
    if (textStatus || raw.contains("message")) {
        // Success is the text "success", true, or a number equal to 1. Any other status, or none
        // beside a "message", counts as failed and becomes 0.
        const bool success = status != raw.end()
                             && ((status->is_string() && status->get<std::string>() == "success")
                                 || (status->is_boolean() && status->get<bool>())
                                 || (status->is_number() && status->get<double>() == 1.0));
        QString msg;
        // A null "message" does not hide a usable "msg". With neither, the text stays empty.
        if (raw.contains("message") && !raw["message"].is_null())
            msg = textOf(raw["message"]);
        else if (raw.contains("msg") && !raw["msg"].is_null())
            msg = textOf(raw["msg"]);
        Json result = {{"status", success ? 1 : 0}, {"msg", text(msg)}};
        // "data" is always set, as null when the answer had none, so readers find the member
        // either way.
        result["data"] = raw.contains("data") ? raw["data"] : Json();
        return result;
    }
    // An answer the codec cannot open becomes a status 0 with a message, not an exception.
    // Failures of the request itself still throw from send.
    try {
        return RequestCodec::decodeApiResponse(raw);
    } catch (const std::exception&) {
        return failed;
    }
}

// Looks for the token in four places and takes the first text that is not empty: "token", "data"
// itself, then "token" and "auth_data" inside "data". So {"token":"","data":{"auth_data":"abc"}}
// gives "abc". Nullopt means that the answer holds no token.
std::optional<QString> AccountApi::loginTokenOf(const Json& answer)
{
    const auto nonEmptyText = [](const Json& object, const char* key) -> std::optional<QString> {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    if (!answer.is_object())
        return std::nullopt;
    if (auto token = nonEmptyText(answer, "token"))
        return token;
    if (auto data = nonEmptyText(answer, "data"))
        return data;
    const auto data = answer.find("data");
    if (data != answer.end() && data->is_object()) {
        if (auto token = nonEmptyText(*data, "token"))
            return token;
        if (auto token = nonEmptyText(*data, "auth_data"))
            return token;
    }
    return std::nullopt;
}

QCoro::Task<AccountApi::Json> AccountApi::config(Client client)
{
    // The Call is filled by position: action, method, params, client, acceptEveryStatus, limit,
    // shape. Members left off at the end keep their defaults, so a new member placed in the middle
    // would shift the values in the calls below.
    return send({QStringLiteral("config"), Method::Get, Json::object(), client, true});
}

QCoro::Task<AccountApi::Json> AccountApi::alert()
{
    return send({QStringLiteral("alert"), Method::Get});
}

QCoro::Task<AccountApi::Json> AccountApi::notice()
{
    return send({QStringLiteral("notice"), Method::PostWithoutBody});
}

QCoro::Task<AccountApi::Json> AccountApi::login(QString email, QString password, Client client)
{
    Json params = {{"email", text(email)}, {"password", text(password)}, {"safeVersion", "3.0"}};
    // The status option follows the client: every status is accepted only when the request goes
    // through the login client.
    return send({QStringLiteral("login"), Method::Post, std::move(params), client, client == Client::Login});
}

QCoro::Task<AccountApi::Json> AccountApi::registerAccount(QString email, QString password,
                                                          std::optional<QString> emailCode,
                                                          std::optional<QString> inviteCode)
{
    Json params = {{"email", text(email)}, {"password", text(password)}};
    // A given email code is sent even when it is empty, while an empty invite code is left out
    // like a missing one.
    if (emailCode)
        params["email_code"] = text(*emailCode);
    if (inviteCode && !inviteCode->isEmpty())
        params["invite_code"] = text(*inviteCode);
    return send({QStringLiteral("register"), Method::Post, std::move(params)});
}

QCoro::Task<AccountApi::Json> AccountApi::sendEmailVerify(QString email)
{
    return send({QStringLiteral("sendEmailVerify"), Method::Post, {{"email", text(email)}}});
}

QCoro::Task<AccountApi::Json> AccountApi::forgetPassword(QString email, QString emailCode, QString password,
                                                         QString passwordConfirmation)
{
    Json params = {{"email", text(email)},
                   {"email_code", text(emailCode)},
                   {"password", text(password)},
                   {"password_confirmation", text(passwordConfirmation)}};
    return send({QStringLiteral("forgetPassword"), Method::Post, std::move(params)});
}

QCoro::Task<AccountApi::Json> AccountApi::sync(QString token, std::chrono::milliseconds limit)
{
    // The limit travels with the Call into the client's options, so a caller can set its own time
    // for this request.
    return send({QStringLiteral("sync"), Method::Post, withToken(token), Client::Shared, true, limit});
}

QCoro::Task<AccountApi::Json> AccountApi::update(QString version)
{
    Json params = {{"system", "mac"}, {"version", text(version)}, {"safeVersion", "3.0"}};
    return send({QStringLiteral("update"), Method::Post, std::move(params), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::shop(QString token)
{
    return send({QStringLiteral("shop"), Method::Post, withToken(token), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::homepage(QString token)
{
    Json params = {{"token", text(token)}, {"redirect", "shop"}, {"safeVersion", "3.0"}};
    return send({QStringLiteral("homepage"), Method::Post, std::move(params), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::orderList(QString token)
{
    return send({QStringLiteral("orderList"), Method::Post, withToken(token), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::paymentMethod(QString token)
{
    return send({QStringLiteral("paymentMethod"), Method::Post, withToken(token), Client::Shared, true});
}

// Sends the order and repeats it while the answer's status is -1. That value can only come from
// the decoded kind of answer, since normalizeOrderResponse gives plain ones 0 or 1. The plan id
// stays JSON, so it keeps the type it came with. This is a coroutine of its own, hence the
// parameters by value.
QCoro::Task<AccountApi::Json> AccountApi::saveOrder(QString token, Json planId, QString period,
                                                    std::optional<QString> couponCode, std::function<bool()> stop)
{
    Json params = {{"plan_id", planId}, {"period", text(period)}};
    if (couponCode && !couponCode->isEmpty())
        params["coupon_code"] = text(*couponCode);
    // Const and copied into each send, so that every repeat asks for the same order.
    const Call call{QStringLiteral("saveOrder"), Method::Post, withToken(token, params), Client::Shared, true,
                    std::nullopt, Shape::Order};
    Json answer = co_await send(call);
    // The limit counts repeats, not requests: with 3 there are at most four requests. When it is
    // used up, the last answer goes back to the caller, even if its status is still -1.
    for (int resent = 0; resent < m_saveOrderResendLimit; ++resent) {
        if (!answer.contains("status") || answer["status"] != -1)
            break;
        co_await QCoro::sleepFor(m_saveOrderWait);
        // Asked after the wait, so a stop that comes during the pause prevents the next request.
        // The caller then gets the -1 answer already received. An empty function means that
        // nothing stops the repeats early.
        if (stop && stop())
            break;
        // Built again: a fresh endpoint and IV, the same parameters.
        answer = co_await send(call);
    }
    co_return answer;
}

QCoro::Task<AccountApi::Json> AccountApi::orderDetail(QString token, QString tradeNo)
{
    return send({QStringLiteral("orderDetail"), Method::Post, withToken(token, {{"trade_no", text(tradeNo)}}),
                 Client::Shared, true, std::nullopt, Shape::Order});
}

QCoro::Task<AccountApi::Json> AccountApi::checkout(QString token, QString tradeNo, QString methodId)
{
    return send({QStringLiteral("checkout"), Method::Post,
                 withToken(token, {{"trade_no", text(tradeNo)}, {"method", text(methodId)}}), Client::Shared, true,
                 std::nullopt, Shape::Order});
}

QCoro::Task<AccountApi::Json> AccountApi::checkTrade(QString token, QString tradeNo)
{
    // Raw, because isTradePaid looks at the outer status first and opens the encrypted data
    // itself.
    return send({QStringLiteral("checkTrade"), Method::Post, withToken(token, {{"trade_no", text(tradeNo)}}),
                 Client::Shared, true, std::nullopt, Shape::Raw});
}

// Checks the outer status, then the one inside the encrypted data. Whatever cannot be read, such
// as a missing key or data that does not decrypt, counts as not paid.
bool AccountApi::isTradePaid(const Json& raw)
{
    const auto paid = [](const Json& answer) {
        const auto status = answer.find("status");
        // Compared as a number, so 3 and 3.0 both match but the text "3" does not.
        return status != answer.end() && status->is_number() && status->get<double>() == 3.0;
    };
    if (!raw.is_object())
        return false;
    if (paid(raw))
        return true;
    // A sealed answer carries the order's status inside its encrypted data.
    const auto data = raw.find("data");
    if (data == raw.end() || !data->is_string() || !RequestCodec::hasKey())
        return false;
    const auto opened = RequestCodec::decryptApiPayload(QString::fromStdString(data->get<std::string>()),
                                                        RequestCodec::key());
    return opened && paid(*opened);
}

QCoro::Task<AccountApi::Json> AccountApi::couponCheck(QString token, QString code, Json planId)
{
    // Spaces around a typed or pasted code are cut off first: " SAVE10 " is checked as "SAVE10".
    return send({QStringLiteral("couponCheck"), Method::Post,
                 withToken(token, {{"code", text(code.trimmed())}, {"plan_id", planId}}), Client::Shared, true,
                 std::nullopt, Shape::Order});
}

QCoro::Task<AccountApi::Json> AccountApi::tickets(QString token)
{
    return send({QStringLiteral("ticket"), Method::Post, withToken(token), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::ticket(QString token, qint64 id)
{
    // The same action as tickets; the id is all that makes the request ask for one ticket. It
    // travels as text, 42 as "42", as in the other ticket calls.
    return send({QStringLiteral("ticket"), Method::Post, withToken(token, {{"id", std::to_string(id)}}),
                 Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::ticketSave(QString token, QString subject, int level, QString message)
{
    Json params = {{"subject", text(subject)}, {"level", std::to_string(level)}, {"message", text(message)}};
    return send({QStringLiteral("ticketSave"), Method::Post, withToken(token, params), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::ticketReply(QString token, qint64 id, QString message)
{
    Json params = {{"id", std::to_string(id)}, {"message", text(message)}};
    return send({QStringLiteral("ticketReply"), Method::Post, withToken(token, params), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::ticketClose(QString token, qint64 id)
{
    return send({QStringLiteral("ticketClose"), Method::Post, withToken(token, {{"id", std::to_string(id)}}),
                 Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::invite(QString token)
{
    return send({QStringLiteral("invite"), Method::Post, withToken(token), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::inviteDetails(QString token, int page)
{
    // Both numbers travel as text, and the page size is fixed here: page 3 is sent as "3" with a
    // size of "10". Code that works out the number of pages has to count with the same ten.
    Json params = {{"current", std::to_string(page)}, {"page_size", "10"}};
    return send({QStringLiteral("inviteDetails"), Method::Post, withToken(token, params), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::newInviteCode(QString token)
{
    return send({QStringLiteral("newInviteCode"), Method::Post, withToken(token), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::withdraw(QString token, QString method, QString account)
{
    Json params = {{"withdraw_method", text(method)}, {"withdraw_account", text(account)}};
    return send({QStringLiteral("withdraw"), Method::Post, withToken(token, params), Client::Shared, true});
}

QCoro::Task<AccountApi::Json> AccountApi::transfer(QString token, double amount)
{
    // A JSON real number: ten travels as 10.0, not as a text.
    return send({QStringLiteral("transfer"), Method::Post, withToken(token, {{"transfer_amount", amount}}),
                 Client::Shared, true});
}

} // namespace vantorel
