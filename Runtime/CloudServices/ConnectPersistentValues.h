// What the connect client keeps between runs, as one compact JSON object: the configuration's
// entity tag, the versions and device hash of the last device check, whether the install event
// went out, and two custom-event counters carried through every save and load.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

namespace VornaEngine::CloudWebService
{
class JsonObjectReader;
class JsonObjectWriter;
}

namespace VornaEngine::Connect
{
class BasePersistentValues
{
public:
    virtual ~BasePersistentValues() = default;
    virtual void ReadMembers(const CloudWebService::JsonObjectReader& reader);
    virtual void WriteMembers(CloudWebService::JsonObjectWriter& writer) const;

    void ToJson(core::string& out) const;
    // False for an empty or broken text (the values stay); else each member present with its type
    // replaces its field.
    bool FromJson(const core::string& text);

    core::string config_etag;
    core::string engine_ver;
    core::string app_ver;
    uint32_t app_info_hash = 0;
    bool app_installed = false;
};

class PersistentValues : public BasePersistentValues
{
public:
    void ReadMembers(const CloudWebService::JsonObjectReader& reader) override;
    void WriteMembers(CloudWebService::JsonObjectWriter& writer) const override;

    uint64_t custom_event_time = 0;
    uint32_t custom_event_count = 0;
};
}
