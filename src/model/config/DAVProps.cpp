/*
 * Writes and reads the WebDAV settings asymmetrically: the reader accepts a password that the
 * writer omits, so a round trip through JSON loses a non-empty password.
 */
#include "model/config/DAVProps.h"

namespace vantorel {

QString DAVProps::toString() const
{
    return RecordText(u"DAVProps")
        .field(u"uri", uri)
        .field(u"user", user)
        .secret(u"password")
        .field(u"fileName", fileName)
        .finish();
}

Json DAVProps::toJson() const
{
    Json json = Json::object();
    json["uri"] = vantorel::toJson(uri);
    json["user"] = vantorel::toJson(user);
    json["fileName"] = vantorel::toJson(fileName);
    return json;
}

DAVProps DAVProps::fromJson(const Json& json)
{
    const JsonFields in(json, "DAVProps");
    DAVProps p;
    // These two have no meaningful default, unlike fileName, which starts as "backup.zip".
    p.uri = in.require<QString>("uri");
    p.user = in.require<QString>("user");
    in.read("password", p.password);
    in.read("fileName", p.fileName);
    return p;
}

} // namespace vantorel
