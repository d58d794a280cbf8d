// An analytics event with its own small JSON document: the member object "msg" (holding "type" =
// the event's name from construction on) that event types and the connect client add members to,
// and the text it is queued as. Version 0 writes the member object itself; versions 1 and up write
// a root object of the versioned type text and the member object as "msg" (without its "type").
#pragma once

#include <cstdint>

#include "Runtime/CloudServices/JsonObjectViews.h"

namespace VornaEngine::CloudWebService
{
class CloudServiceEvent
{
public:
    // flags: 0 ordinary, 1 close its block at once, 2 save its block at once.
    CloudServiceEvent(const char* name, int32_t flags);
    virtual ~CloudServiceEvent() = default;
    CloudServiceEvent(const CloudServiceEvent&) = delete;
    CloudServiceEvent& operator=(const CloudServiceEvent&) = delete;

    // Called twice by Serialize; every event type of this build leaves it empty.
    virtual void PrepareForSerialize() {}

    void SetTimestamp(uint64_t milliseconds) { m_MsgWriter.AddUInt64("ts", milliseconds); }
    // Once per event: the member object is moved into the root for versions 1 and up.
    void Serialize(core::string& out, uint32_t protocolVersion, const char* prefix);

    const core::string& GetName() const { return m_Name; }
    int32_t GetFlags() const { return m_Flags; }

protected:
    core::string m_Name;
    JsonDocument m_Document;

public:
    JsonObjectWriter m_MsgWriter;

protected:
    JsonValue m_Msg;
    int32_t m_Flags;
};
}
