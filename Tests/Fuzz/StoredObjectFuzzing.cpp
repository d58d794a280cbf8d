#include "Tests/Fuzz/StoredObjectFuzzing.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
// The object and whether its bytes read without a report. What awakening reports (a shader's
// parse errors, the keyword table's limit, logged once in the process) is the object's own
// account of what it read, not a failed read.
Object* ReadObject(int32_t classID, const dynamic_array<uint8_t>& bytes, bool awaken, bool& read)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t errorsBefore = CountFuzzErrorRecords();
    ReadObjectFromMemory(*object, bytes, 0);
    read = CountFuzzErrorRecords() == errorsBefore;
    object->CheckConsistency();
    if (awaken)
        object->AwakeFromLoad(kAwakeFromLoadDefault);
    return object;
}
} // namespace

void BringUpStoredObjectClasses(void (*invokeRegistrations)())
{
    InvokeCoreClassRegistrations();
    invokeRegistrations();
    StartRegisteredClassesForTests();
}

bool ReadFuzzedStoredObject(int32_t classID, const uint8_t* data, size_t size, std::string& digest, bool awaken)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    bool read = false;
    Object* object = ReadObject(classID, bytes, awaken, read);
    if (read)
    {
        dynamic_array<uint8_t> written(kMemTempAlloc), rewritten(kMemTempAlloc);
        WriteObjectToMemory(*object, written, 0);
        bool copyRead = false;
        Object* copy = ReadObject(classID, written, awaken, copyRead);
        WriteObjectToMemory(*copy, rewritten, 0);
        DestroySingleObject(copy);
        if (!copyRead || written.size() != rewritten.size() ||
            !std::equal(written.begin(), written.end(), rewritten.begin()))
        {
            std::fprintf(stderr, "the stored form read %zu bytes that did not survive a write and a read\n", size);
            std::abort();
        }
        digest.assign(reinterpret_cast<const char*>(written.data()), written.size());
    }
    DestroySingleObject(object);
    return read;
}
