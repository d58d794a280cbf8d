/*
 * Collects a record's fields as values in an in-memory JSON document and then prints it as text.
 * The record's Transfer calls the writer once per field; each call builds a value from the
 * document's allocator, and Write attaches it to the current node, which is the root object
 * between fields. WriteText comes last, since it prints whatever has been attached by then.
 */
#include "Runtime/CloudServices/JsonTransferWriter.h"

#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Runtime/Utilities/Logging.h"

namespace VornaEngine::CloudWebService
{
namespace
{
const size_t kReservedDepth = 64;
}

JsonTransferWriter::JsonTransferWriter(int32_t flags, const char* name)
    : m_NodeStack(kMemTempAlloc), m_FlagStack(kMemTempAlloc), m_Name(name != nullptr ? name : "")
{
    m_NodeStack.reserve(kReservedDepth);
    m_FlagStack.reserve(kReservedDepth);
    // The writer's own flags hold for every field, as a field's flags hold for its children.
    m_FlagStack.push_back(flags);
    m_Document.SetObject();
    m_CurrentNode = &m_Document;
}

void JsonTransferWriter::Write(Value& node, const char* name, int32_t fieldFlags)
{
    if ((fieldFlags & kSkipField) != 0)
        return;
    // A field's flags are joined with those above it on the stack, so 1 under 2 gives 3. The entry
    // is popped below, so the next sibling starts from the parent's flags again.
    m_FlagStack.push_back(fieldFlags | m_FlagStack.back());
    Value* parent = m_CurrentNode;
    m_CurrentNode = &node;
    auto& allocator = m_Document.GetAllocator();
    // The name is copied into the document's allocator, so the caller's string may go away
    // afterwards. AddMember and PushBack move the node and leave the caller's Value null.
    if (parent->IsObject())
        parent->AddMember(Value(name, static_cast<rapidjson::SizeType>(std::strlen(name)), allocator), node, allocator);
    else if (parent->IsArray())
        parent->PushBack(node, allocator);
    else
        ErrorString("Unexpected node type.");
    m_FlagStack.pop_back();
    m_CurrentNode = parent;
}

void JsonTransferWriter::TransferString(const core::string& value, const char* name, int32_t fieldFlags)
{
    // RapidJSON keeps short strings inline and copies longer ones into a block of their own.
    Value node(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), m_Document.GetAllocator());
    Write(node, name, fieldFlags);
}

void JsonTransferWriter::TransferUInt(uint32_t value, const char* name, int32_t fieldFlags)
{
    Value node(value);
    Write(node, name, fieldFlags);
}

void JsonTransferWriter::WriteText(core::string& out) const
{
    using Buffer = rapidjson::GenericStringBuffer<rapidjson::UTF8<>, EngineJsonAllocator<kMemTempAlloc>>;
    Buffer buffer;
    rapidjson::Writer<Buffer, rapidjson::UTF8<>, rapidjson::UTF8<>, EngineJsonAllocator<kMemTempAlloc>> writer(buffer);
    m_Document.Accept(writer);
    out.assign(buffer.GetString(), buffer.GetSize());
}

core::string ExceptionReportToJson(const ExceptionReport& report)
{
    JsonTransferWriter writer(0, nullptr);
    report.Transfer(writer);
    core::string text;
    writer.WriteText(text);
    return text;
}
}
