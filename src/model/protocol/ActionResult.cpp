/*
 * Reads one reply line of the core and turns it into a Result for the caller. fromJson maps the
 * numeric code to a ResultType, and toResult then decides by it whether data is the payload or the
 * error text.
 */
#include "model/protocol/ActionResult.h"

namespace vantorel {

QString ActionResult::toString() const
{
    return RecordText(u"ActionResult")
        .field(u"method", method)
        .field(u"data", data)
        .field(u"id", id)
        .field(u"code", code)
        .finish();
}

Json ActionResult::toJson() const
{
    Json json = Json::object();
    json["method"] = vantorel::toJson(method);
    json["data"] = data.json();
    json["id"] = vantorel::toJson(id);
    json["code"] = code == ResultType::success ? 0 : -1;
    return json;
}

ActionResult ActionResult::fromJson(const Json& json)
{
    const JsonFields in(json, "ActionResult");
    ActionResult result;
    result.method = in.require<ActionMethod>("method");
    if (const Json* data = in.find("data"))
        result.data = AnyValue(*data);
    in.read("id", result.id);
    // An absent code keeps success; 0 and -1 are mapped, and a code such as 1 throws rather than
    // pass as either outcome.
    if (const auto code = in.get<qint64>("code")) {
        if (*code == 0)
            result.code = ResultType::success;
        else if (*code == -1)
            result.code = ResultType::error;
        else
            throw JsonError(u"unknown ResultType code " % QString::number(*code) % u" (accepted: 0, -1)",
                QStringLiteral("ActionResult"), QStringLiteral("code"));
    }
    return result;
}

Result<AnyValue> ActionResult::toResult() const&
{
    if (code == ResultType::success)
        return Result<AnyValue>::success(data);
    return Result<AnyValue>::error(data.toString());
}

// Chosen for an rvalue reply; on success data is moved from, so the reply's data must not be read
// afterwards.
Result<AnyValue> ActionResult::toResult() &&
{
    if (code == ResultType::success)
        return Result<AnyValue>::success(std::move(data));
    return Result<AnyValue>::error(data.toString());
}

} // namespace vantorel
