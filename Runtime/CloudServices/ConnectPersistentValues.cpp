#include "Runtime/CloudServices/ConnectPersistentValues.h"

#include "Runtime/CloudServices/JsonObjectViews.h"

namespace VornaEngine::Connect
{
using CloudWebService::JsonDocument;
using CloudWebService::JsonObjectReader;
using CloudWebService::JsonObjectWriter;

void BasePersistentValues::ReadMembers(const JsonObjectReader& reader)
{
    reader.GetString("config_etag", config_etag.c_str(), config_etag);
    reader.GetString("engine_ver", engine_ver.c_str(), engine_ver);
    reader.GetString("app_ver", app_ver.c_str(), app_ver);
    reader.GetUInt("app_info_hash", app_info_hash, app_info_hash);
    reader.GetBool("app_installed", app_installed, app_installed);
}

void BasePersistentValues::WriteMembers(JsonObjectWriter& writer) const
{
    writer.AddString("config_etag", config_etag.c_str());
    writer.AddUInt("app_info_hash", app_info_hash);
    writer.AddBool("app_installed", app_installed);
    writer.AddString("engine_ver", engine_ver.c_str());
    writer.AddString("app_ver", app_ver.c_str());
}

void BasePersistentValues::ToJson(core::string& out) const
{
    JsonDocument document;
    document.SetObject();
    JsonObjectWriter writer(document.GetAllocator(), document);
    WriteMembers(writer);
    writer.WriteText(out);
}

bool BasePersistentValues::FromJson(const core::string& text)
{
    if (text.empty())
        return false;
    JsonDocument document;
    JsonObjectReader reader(document);
    if (!reader.Parse(text.c_str()) || !document.IsObject())
        return false;
    ReadMembers(reader);
    return true;
}

void PersistentValues::ReadMembers(const JsonObjectReader& reader)
{
    BasePersistentValues::ReadMembers(reader);
    reader.GetUInt64("custom_event_time", custom_event_time, custom_event_time);
    reader.GetUInt("custom_event_count", custom_event_count, custom_event_count);
}

void PersistentValues::WriteMembers(JsonObjectWriter& writer) const
{
    BasePersistentValues::WriteMembers(writer);
    writer.AddUInt64("custom_event_time", custom_event_time);
    writer.AddUInt("custom_event_count", custom_event_count);
}
}
