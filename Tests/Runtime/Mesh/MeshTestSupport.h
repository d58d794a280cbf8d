// Helpers of the mesh tests: the engine's log lines collected while a test runs, and plain
// stored records written and read through the binary transfers.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace meshtest
{
struct LogLines
{
    LogLines() { RegisterLogMessageCallback(&LogLines::Collect, this); }
    ~LogLines() { UnregisterLogMessageCallback(&LogLines::Collect, this); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    static void Collect(const void* self, const char* message, const char*, LogType, bool)
    {
        const_cast<LogLines*>(static_cast<const LogLines*>(self))->lines.emplace_back(message);
    }
    int Count(const char* text) const
    {
        int count = 0;
        for (const std::string& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    std::vector<std::string> lines;
};

template<class T>
dynamic_array<uint8_t> WriteRecord(T& record, const char* typeName)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(record, typeName);
    write.GetWriter().CompleteWriting();
    return bytes;
}

template<class Transfer, class T>
void ReadRecord(T& record, const dynamic_array<uint8_t>& bytes, const char* typeName)
{
    MemoryCacheReader source(bytes);
    Transfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, bytes.size());
    read.TransferRoot(record, typeName);
}
}
