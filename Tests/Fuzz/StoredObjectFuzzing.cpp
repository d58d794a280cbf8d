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
Object* ReadObject(int32_t classID, const dynamic_array<uint8_t>& bytes, bool awaken)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    ReadObjectFromMemory(*object, bytes, 0);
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
    const int32_t errorsBefore = CountFuzzErrorRecords();
    Object* object = ReadObject(classID, bytes, awaken);
    const bool read = CountFuzzErrorRecords() == errorsBefore;
    if (read)
    {
        dynamic_array<uint8_t> written(kMemTempAlloc), rewritten(kMemTempAlloc);
        WriteObjectToMemory(*object, written, 0);
        Object* copy = ReadObject(classID, written, awaken);
        WriteObjectToMemory(*copy, rewritten, 0);
        DestroySingleObject(copy);
        if (CountFuzzErrorRecords() != errorsBefore || written.size() != rewritten.size() ||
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
