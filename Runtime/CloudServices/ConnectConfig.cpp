/*
 * Reads a configuration text level by level: "connect", then "session" inside it, then the retry
 * list and "grouping" inside that. Each level is taken out of its parent and read through its own
 * reader, and a missing level ends only its own branch. The fields of config_url are not touched.
 */
#include "Runtime/CloudServices/ConnectConfig.h"

#include <algorithm>

#include "Runtime/CloudServices/JsonObjectViews.h"

namespace VornaEngine::Connect
{
using CloudWebService::JsonDocument;
using CloudWebService::JsonObjectReader;
using CloudWebService::JsonValue;

namespace
{
void ReadUInt(const JsonObjectReader& reader, const char* name, uint32_t& field)
{
    // The field is its own default, so a member that cannot be read leaves the present value in
    // place.
    reader.GetUInt(name, field, field);
}

void ParseGrouping(JsonObjectReader& session, ConnectConfig& config)
{
    JsonValue grouping;
    if (!session.TakeObject("grouping", grouping))
        return;
    JsonObjectReader reader(session.GetDocument(), grouping);
    ReadUInt(reader, "max_num_in_queue", config.max_num_in_queue);
    ReadUInt(reader, "max_num_in_group", config.max_num_in_group);
    ReadUInt(reader, "max_timeout_in_sec", config.max_timeout_in_sec);
    ReadUInt(reader, "archived_session_expiry_time_in_sec", config.archived_session_expiry_time_in_sec);
    ReadUInt(reader, "max_continuous_request", config.max_continuous_request);
    ReadUInt(reader, "max_continuous_request_timeout_in_sec", config.max_continuous_request_timeout_in_sec);
}

void ParseSession(JsonObjectReader& connect, ConnectConfig& config)
{
    JsonValue session;
    if (!connect.TakeObject("session", session))
        return;
    JsonObjectReader reader(connect.GetDocument(), session);
    JsonValue retries;
    if (reader.TakeObject("dispatch_retry_in_sec", retries))
    {
        JsonObjectReader list(connect.GetDocument(), retries);
        std::vector<int32_t> intervals;
        // Of a list of 25 elements only the first 20 are looked at, whether or not they are
        // integers.
        const int32_t examined = std::min(list.ArraySize(), kMaxConfigRetryIntervals);
        for (int32_t i = 0; i < examined; ++i)
        {
            int32_t value = 0;
            // Other elements are skipped without ending the list: 5, "x", 10 gives 5 and 10.
            if (list.GetArrayInt(i, 0, value))
                intervals.push_back(value);
        }
        if (!intervals.empty())
            config.dispatch_retry_in_sec = intervals;
    }
    ParseGrouping(reader, config);
}
}

void ParseConfig(const core::string& text, ConnectConfig& config)
{
    if (text.empty())
        return;
    // Declared before the values taken out of it, so it is destroyed after them.
    JsonDocument document;
    JsonObjectReader root(document);
    // Valid JSON whose top level is an array or a number is refused too.
    if (!root.Parse(text.c_str()) || !document.IsObject())
        return;
    JsonValue connect;
    if (!root.TakeObject("connect", connect))
        return;
    JsonObjectReader reader(document, connect);
    reader.GetBool("enabled", config.enabled, config.enabled);
    reader.GetString("events_end_point", config.events_end_point.c_str(), config.events_end_point);
    reader.GetInt("protocol_version", config.protocol_version, config.protocol_version);
    ParseSession(reader, config);
}
}
