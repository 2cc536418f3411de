#pragma once

#include "account/AccountHttpClient.h"

#include <QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>

namespace vantorel {

// The account service's actions: one encrypted URL per action, the
// parameters in one encrypted form field "data", the answer opened by the
// codec. Every failure (network, time limit, status, body, codec) reaches
// the caller as an AccountError; answers with a failing "status" do not.
class AccountApi final {
public:
    using Json = nlohmann::ordered_json;

    enum class Method { Get, Post, PostWithoutBody };
    enum class Shape { Decoded, Order, Raw };
    enum class Client { Shared, Login };

    struct Call {
        QString action;
        Method method = Method::Post;
        Json params = Json::object();
        Client client = Client::Shared;
        bool acceptEveryStatus = false;
        std::optional<std::chrono::milliseconds> limit;
        Shape shape = Shape::Decoded;
    };

    // The shared client carries every action but those of the sign-in page;
    // the sign-in client is the process-wide one unless given.
    explicit AccountApi(AccountHttpClient& shared, AccountHttpClient* login = nullptr);

    QCoro::Task<Json> send(Call call);

    // The second answer shape of the order actions; an envelope that cannot be
    // opened says so in the user's language.
    static Json normalizeOrderResponse(const Json& raw);
    // The token of a "login" answer: "token", else "data" as text, else the
    // "token" or "auth_data" of the object "data"; nothing when none is set.
    static std::optional<QString> loginTokenOf(const Json& answer);

    // Actions. `token` is the cached user data's token (empty when none).
    QCoro::Task<Json> config(Client client = Client::Shared);
    QCoro::Task<Json> alert();
    QCoro::Task<Json> notice();
    QCoro::Task<Json> login(QString email, QString password, Client client = Client::Login);
    QCoro::Task<Json> registerAccount(QString email, QString password, std::optional<QString> emailCode,
                                      std::optional<QString> inviteCode);
    QCoro::Task<Json> sendEmailVerify(QString email);
    QCoro::Task<Json> forgetPassword(QString email, QString emailCode, QString password,
                                     QString passwordConfirmation);
    QCoro::Task<Json> sync(QString token, std::chrono::milliseconds limit = std::chrono::seconds(10));
    QCoro::Task<Json> update(QString version);
    QCoro::Task<Json> shop(QString token);
    QCoro::Task<Json> homepage(QString token);
    QCoro::Task<Json> orderList(QString token);
    QCoro::Task<Json> paymentMethod(QString token);
    // Sends "saveOrder" again 0.3 s after each answer of -1, at most
    // `saveOrderResendLimit` times, and stops early when `stop` says so;
    // the last answer is given back as it came (still -1 when the bound hit).
    QCoro::Task<Json> saveOrder(QString token, Json planId, QString period, std::optional<QString> couponCode,
                                std::function<bool()> stop = {});
    QCoro::Task<Json> orderDetail(QString token, QString tradeNo);
    QCoro::Task<Json> checkout(QString token, QString tradeNo, QString methodId);
    // Raw answer; paid when its "status", or that of its sealed "data", is the number 3.
    QCoro::Task<Json> checkTrade(QString token, QString tradeNo);
    static bool isTradePaid(const Json& raw);
    QCoro::Task<Json> couponCheck(QString token, QString code, Json planId);
    QCoro::Task<Json> tickets(QString token);
    QCoro::Task<Json> ticket(QString token, qint64 id);
    QCoro::Task<Json> ticketSave(QString token, QString subject, int level, QString message);
    QCoro::Task<Json> ticketReply(QString token, qint64 id, QString message);
    QCoro::Task<Json> ticketClose(QString token, qint64 id);
    QCoro::Task<Json> invite(QString token);
    QCoro::Task<Json> inviteDetails(QString token, int page);
    QCoro::Task<Json> newInviteCode(QString token);
    QCoro::Task<Json> withdraw(QString token, QString method, QString account);
    QCoro::Task<Json> transfer(QString token, double amount);

    void setSaveOrderResend(int limit, std::chrono::milliseconds wait)
    {
        m_saveOrderResendLimit = limit;
        m_saveOrderWait = wait;
    }

    static constexpr int kDefaultSaveOrderResendLimit = 20;

private:
    static Json withToken(const QString& token, Json params = Json::object());

    AccountHttpClient& m_shared;
    AccountHttpClient* m_login;
    int m_saveOrderResendLimit = kDefaultSaveOrderResendLimit;
    std::chrono::milliseconds m_saveOrderWait{300};
};

} // namespace vantorel
