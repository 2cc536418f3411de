/*
 * Converts a connection record to text, to JSON and back. toJson writes ten keys and fromJson
 * reads the same ten, so the two must change together. Six of them are demanded through require,
 * while the two counters and the two speeds go through read into members that already hold their
 * defaults.
 */
#include "model/protocol/TrackerInfo.h"

#include "model/DateTimeJson.h"

namespace vantorel {

QString TrackerInfo::toString() const
{
    return RecordText(u"TrackerInfo")
        .field(u"id", id)
        .field(u"upload", upload)
        .field(u"download", download)
        .field(u"start", start)
        .field(u"metadata", metadata)
        .field(u"chains", chains)
        .field(u"rule", rule)
        .field(u"rulePayload", rulePayload)
        .field(u"downloadSpeed", downloadSpeed)
        .field(u"uploadSpeed", uploadSpeed)
        .finish();
}

Json TrackerInfo::toJson() const
{
    Json json = Json::object();
    json["id"] = vantorel::toJson(id);
    json["upload"] = vantorel::toJson(upload);
    json["download"] = vantorel::toJson(download);
    json["start"] = vantorel::toJson(start);
    // Metadata is converted by its own member function, unlike its neighbours, which use the free
    // overloads.
    json["metadata"] = metadata.toJson();
    json["chains"] = vantorel::toJson(chains);
    json["rule"] = vantorel::toJson(rule);
    json["rulePayload"] = vantorel::toJson(rulePayload);
    json["downloadSpeed"] = vantorel::toJson(downloadSpeed);
    json["uploadSpeed"] = vantorel::toJson(uploadSpeed);
    return json;
}

TrackerInfo TrackerInfo::fromJson(const Json& json)
{
    const JsonFields in(json, "TrackerInfo");
    TrackerInfo info;
    info.id = in.require<QString>("id");
    // The counter holds the header's 0 before this read.
    in.read("upload", info.upload);
    in.read("download", info.download);
    info.start = in.require<DateTime>("start");
    info.metadata = in.require<Metadata>("metadata");
    info.chains = in.require<QList<QString>>("chains");
    info.rule = in.require<QString>("rule");
    info.rulePayload = in.require<QString>("rulePayload");
    // The speeds start empty rather than at 0, which keeps an unknown speed distinct from a speed
    // of zero.
    in.read("downloadSpeed", info.downloadSpeed);
    in.read("uploadSpeed", info.uploadSpeed);
    return info;
}

} // namespace vantorel
