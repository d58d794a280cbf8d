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
// Collects log messages from its construction to its destruction. Its own address is registered
// with the callback, so it must not be copied: a copy would collect nothing, yet its destructor
// would still try to unregister.
struct LogLines
{
    LogLines() { RegisterLogMessageCallback(&LogLines::Collect, this); }
    ~LogLines() { UnregisterLogMessageCallback(&LogLines::Collect, this); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;
    static void Collect(const void* self, const char* message, const char*, LogType, bool)
    {
        // The callback hands the object back as a const pointer, so the const has to be cast away
        // to append. A LogLines must therefore not itself be declared const. The text is copied
        // into a string and stays valid after the call.
        const_cast<LogLines*>(static_cast<const LogLines*>(self))->lines.emplace_back(message);
    }
    // Counts lines, not occurrences: a line that contains the text twice adds one.
    int Count(const char* text) const
    {
        int count = 0;
        for (const std::string& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    std::vector<std::string> lines;
};

// CompleteWriting has to run before the bytes are returned, as it ends the writing into the sink.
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

// The transfer kind comes first in the template list so that a caller names it and lets the record
// type be deduced.
template<class Transfer, class T>
void ReadRecord(T& record, const dynamic_array<uint8_t>& bytes, const char* typeName)
{
    MemoryCacheReader source(bytes);
    Transfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, bytes.size());
    read.TransferRoot(record, typeName);
}
}

#include "Runtime/Core/Object.h"
#include "Runtime/Mesh/Mesh.h"

namespace meshtest
{
// A mesh made through the class registry, destroyed through the engine's path.
class ScopedMesh
{
public:
    ScopedMesh() : m_Mesh(static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault))) {}
    ~ScopedMesh() { DestroySingleObject(m_Mesh); }
    // The destructor destroys the mesh, so a copy would destroy it a second time.
    ScopedMesh(const ScopedMesh&) = delete;
    ScopedMesh& operator=(const ScopedMesh&) = delete;
    Mesh* operator->() const { return m_Mesh; }
    Mesh& operator*() const { return *m_Mesh; }
    Mesh* get() const { return m_Mesh; }

private:
    Mesh* m_Mesh;
};

// The list's storage lasts only for the duration of the call, and its length is passed along
// because the pointer carries none.
inline void SetTriangles(Mesh& mesh, std::initializer_list<int32_t> indices, uint32_t subMesh = 0,
                         int32_t topology = kPrimitiveTriangles)
{
    mesh.SetTrianglesChecked(indices.begin(), uint32_t(indices.size()), subMesh, topology, true);
}

inline std::vector<int32_t> ToVector(const dynamic_array<int32_t>& values)
{
    return std::vector<int32_t>(values.begin(), values.end());
}
}
