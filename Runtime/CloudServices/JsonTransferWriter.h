// Writes a record that transfers its fields one by one (a name and flags each) as compact JSON:
// every field becomes a member of the node being written, except those flagged 0x80000. The
// document lives under TempAlloc. The crash reports' exception record is its one user here.
#pragma once

#include <cstdint>

#include "Runtime/CloudServices/CloudJson.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace VornaEngine::CloudWebService
{
class JsonTransferWriter
{
public:
    using Document = JsonDocumentOf<kMemTempAlloc>;
    using Value = rapidjson::GenericValue<rapidjson::UTF8<>, JsonPoolAllocator<kMemTempAlloc>>;

    enum : int32_t
    {
        kSkipField = 0x80000,
    };

    JsonTransferWriter(int32_t flags, const char* name);
    JsonTransferWriter(const JsonTransferWriter&) = delete;
    JsonTransferWriter& operator=(const JsonTransferWriter&) = delete;

    void TransferString(const core::string& value, const char* name, int32_t fieldFlags);
    void TransferUInt(uint32_t value, const char* name, int32_t fieldFlags);
    void WriteText(core::string& out) const;

private:
    void Write(Value& node, const char* name, int32_t fieldFlags);

    dynamic_array<Value*> m_NodeStack;
    dynamic_array<int32_t> m_FlagStack;
    core::string m_Name;
    Value* m_CurrentNode;
    Document m_Document;
};

// A repeated exception's report (its fields in their order; the texts already cut to their limits).
struct ExceptionReport
{
    core::string projectId;
    core::string message;
    core::string stackTrace;
    core::string version;
    core::string os;
    core::string cpu;
    core::string gfx;
    uint32_t counter = 1;

    template<class Writer>
    void Transfer(Writer& writer) const
    {
        writer.TransferString(projectId, "project_id", 0);
        writer.TransferString(message, "message", 0);
        writer.TransferString(stackTrace, "stack_trace", 0);
        writer.TransferString(version, "version", 0);
        writer.TransferString(os, "os", 0);
        writer.TransferString(cpu, "cpu", 0);
        writer.TransferString(gfx, "gfx", 0);
        writer.TransferUInt(counter, "counter", 0);
    }
};

core::string ExceptionReportToJson(const ExceptionReport& report);
}
