// The analytics client's JSON: RapidJSON documents whose memory pool takes its chunks from the
// engine allocator under a label (CloudService for events and settings, TempAlloc for the transfer
// writer's short-lived documents), and the compact writing of a value into an engine string.
// Object and array storage starts at 16 entries and grows by half its capacity, rounded up.
#pragma once

#include <cstddef>

#include <rapidjson/document.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Utilities/EngineString.h"

namespace VornaEngine::CloudWebService
{
// RapidJSON's base-allocator concept over the engine allocator.
template<MemoryLabel Label>
class EngineJsonAllocator
{
public:
    static const bool kNeedFree = true;
    void* Malloc(size_t size) { return size != 0 ? VORNA_MALLOC(Label, size) : nullptr; }
    void* Realloc(void* original, size_t, size_t size)
    {
        if (size == 0)
        {
            Free(original);
            return nullptr;
        }
        return VORNA_REALLOC_ALIGNED(Label, original, size, 16);
    }
    static void Free(void* pointer)
    {
        if (pointer != nullptr)
            VORNA_FREE(Label, pointer);
    }
    bool operator==(const EngineJsonAllocator&) const { return true; }
    bool operator!=(const EngineJsonAllocator&) const { return false; }
};

template<MemoryLabel Label>
using JsonPoolAllocator = rapidjson::MemoryPoolAllocator<EngineJsonAllocator<Label>>;
template<MemoryLabel Label>
using JsonDocumentOf = rapidjson::GenericDocument<rapidjson::UTF8<>, JsonPoolAllocator<Label>, EngineJsonAllocator<Label>>;

using JsonAllocator = JsonPoolAllocator<kMemCloudService>;
using JsonDocument = JsonDocumentOf<kMemCloudService>;
using JsonValue = rapidjson::GenericValue<rapidjson::UTF8<>, JsonAllocator>;

// The value as compact JSON (no spaces or line breaks).
template<class Value>
core::string WriteCompactJson(const Value& value);
}
