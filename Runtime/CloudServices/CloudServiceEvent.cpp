/*
 * Turns one named event into the text that gets queued. Members gather in the message object after
 * construction, and Serialize then writes that object alone or under a versioned root.
 */
#include "Runtime/CloudServices/CloudServiceEvent.h"

#include "Runtime/Utilities/Logging.h"

namespace VornaEngine::CloudWebService
{
CloudServiceEvent::CloudServiceEvent(const char* name, int32_t flags)
    : m_Name(name), m_MsgWriter(m_Document.GetAllocator(), m_Msg), m_Msg(rapidjson::kObjectType), m_Flags(flags)
{
    m_Document.SetObject();
    m_MsgWriter.AddString("type", m_Name.c_str());
}

void CloudServiceEvent::Serialize(core::string& out, uint32_t protocolVersion, const char* prefix)
{
    PrepareForSerialize();
    if (protocolVersion == 0)
    {
        m_MsgWriter.WriteText(out);
        return;
    }
    // With prefix "a", name "b" and version 2 the type reads "a.b.v2"; a null prefix gives "b.v2".
    const core::string type = prefix != nullptr ? FormatString("%s.%s.v%u", prefix, m_Name.c_str(), protocolVersion)
                                                : FormatString("%s.v%u", m_Name.c_str(), protocolVersion);
    JsonObjectWriter root(m_Document.GetAllocator(), m_Document);
    root.AddString("type", type.c_str());
    PrepareForSerialize();
    m_MsgWriter.RemoveMember("type");
    root.AddValue("msg", m_Msg);
    root.WriteText(out);
}
}
