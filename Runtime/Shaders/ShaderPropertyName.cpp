/*
 * Gives each distinct property name one id for as long as the table stands. Requests made before
 * StaticInitialize wait in a queue; StaticInitialize builds the map, fills the waiting slots in
 * queue order and hands the lookups to the device layer. From then on Init and Find go straight to
 * Intern, which tries the built-in tables before giving out a new ordinary id. One mutex guards
 * queue, map and name list, and QueueRequest, Intern and NameOf rely on the caller holding it.
 */
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace shaderpropertyname
{
// Orders keys by their text; the default order would compare addresses and take equal names in two
// buffers for different keys.
struct LessCString
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
using NameMap = std::map<const char*, int32_t, LessCString>;

// Bare pointers: slot and text must both stay valid until StaticInitialize has served the queue.
struct PendingRequest
{
    int32_t* slot;
    const char* name;
};

// Plain static state: requests arrive from static initialisers before any allocator exists, so
// the early queue is a fixed block that grows onto the heap only when it overflows.
constexpr int32_t kFixedPending = 500;
PendingRequest s_FixedPending[kFixedPending];
PendingRequest* s_Pending = s_FixedPending;
int32_t s_PendingCount = 0;
int32_t s_PendingCapacity = kFixedPending;

NameMap* s_Map = nullptr;
dynamic_array<const char*>* s_Names = nullptr;
int32_t s_NextId = 0;

// The loading thread interns while the main thread does.
Mutex& GetLock()
{
    // Built on the first call, so static initialisers of other source files can lock it whatever
    // order they run in.
    static Mutex s_Lock;
    return s_Lock;
}

void QueueRequest(int32_t* slot, const char* name)
{
    if (s_PendingCount == s_PendingCapacity)
    {
        const int32_t capacity = s_PendingCapacity * 2;
        PendingRequest* grown = static_cast<PendingRequest*>(std::malloc(sizeof(PendingRequest) * size_t(capacity)));
        std::memcpy(grown, s_Pending, sizeof(PendingRequest) * size_t(s_PendingCount));
        // The first block is static storage and must not reach free; later ones come from malloc.
        // Capacity goes 500, 1000, 2000.
        if (s_Pending != s_FixedPending)
            std::free(s_Pending);
        s_Pending = grown;
        s_PendingCapacity = capacity;
    }
    s_Pending[s_PendingCount++] = {slot, name};
}

// The id of a built-in vector, matrix or texture name (matrix and texture ids are negative).
bool FindBuiltinID(const char* name, int32_t& id)
{
    int32_t builtin;
    // Index 5 becomes 0x40000005 as a vector, 0x80000005 as a matrix and 0xC0000005 as a texture.
    if ((builtin = BuiltinShaderParams::FindByName(name)) >= 0)
        id = int32_t(kShaderPropBuiltinVectorBit | uint32_t(builtin));
    else if ((builtin = BuiltinShaderParams::FindMatrixByName(name)) >= 0)
        id = int32_t(kShaderPropBuiltinMatrixBit | uint32_t(builtin));
    else if ((builtin = BuiltinShaderParams::FindTextureByName(name)) >= 0)
        id = int32_t(kShaderPropBuiltinTextureBits | uint32_t(builtin));
    else
        return false;
    return true;
}

int32_t Intern(const char* name)
{
    NameMap::iterator found = s_Map->find(name);
    if (found != s_Map->end())
        return found->second;
    const size_t length = std::strlen(name);
    // The map stores only the key's pointer, so the key needs text that outlives the caller's
    // buffer.
    char* copy = static_cast<char*>(VORNA_MALLOC(kMemShader, length + 1));
    std::memcpy(copy, name, length + 1);
    int32_t id;
    if (!FindBuiltinID(copy, id))
    {
        // Built-in names use up no ordinary id and stay out of s_Names, which NameOf indexes by
        // ordinary id.
        id = s_NextId++;
        s_Names->push_back(copy);
    }
    s_Map->emplace(copy, id);
    return id;
}

const char* NameOf(int32_t id)
{
    static const char* const kNoName = "<noninit>";
    // -1 has both top bits set and would otherwise be read as a built-in texture.
    if (id == -1)
        return kNoName;
    const int32_t index = int32_t(uint32_t(id) & 0x3FFFFFFFu);
    switch (uint32_t(id) & kShaderPropBuiltinMask)
    {
        case kShaderPropBuiltinMatrixBit: return GetBuiltinMatrixParamName(index);
        case kShaderPropBuiltinTextureBits: return GetBuiltinDefaultTextureName(index);
        case kShaderPropBuiltinVectorBit: return GetBuiltinVectorParamName(index);
        default: break;
    }
    if (s_Names != nullptr && size_t(index) < s_Names->size())
        return (*s_Names)[size_t(index)];
    return kNoName;
}

int32_t InternForDevice(const char* name)
{
    return name == nullptr || name[0] == '\0' ? -1 : ShaderPropertyName::Find(name);
}

InitCleanupPairRegistrar s_Registrar(ShaderPropertyName::StaticInitialize, ShaderPropertyName::StaticCleanup, 0);
} // namespace shaderpropertyname

void ShaderPropertyName::Init(int32_t* slot, const char* name)
{
    using namespace shaderpropertyname;
    Mutex::AutoLock lock(GetLock());
    if (s_Map == nullptr)
    {
        QueueRequest(slot, name);
        return;
    }
    *slot = Intern(name);
}

int32_t ShaderPropertyName::Find(const char* name)
{
    using namespace shaderpropertyname;
    if (name == nullptr)
        return -1;
    Mutex::AutoLock lock(GetLock());
    return s_Map != nullptr ? Intern(name) : -1;
}

int32_t ShaderPropertyName::FindExisting(const char* name)
{
    using namespace shaderpropertyname;
    if (name == nullptr)
        return -1;
    Mutex::AutoLock lock(GetLock());
    if (s_Map == nullptr)
        return -1;
    NameMap::const_iterator found = s_Map->find(name);
    if (found != s_Map->end())
        return found->second;
    // A built-in name enters the map only once it is interned, so a miss there still needs the
    // device tables.
    int32_t id = -1;
    return FindBuiltinID(name, id) ? id : -1;
}

const char* ShaderPropertyName::GetName(int32_t id)
{
    using namespace shaderpropertyname;
    Mutex::AutoLock lock(GetLock());
    return NameOf(id);
}

uint32_t ShaderPropertyName::Hash(const char* name)
{
    return ComputeCRC32(name, std::strlen(name)) & 0x0FFFFFFFu;
}

void ShaderPropertyName::InitBuiltin(int32_t* slot, uint32_t hash)
{
    using namespace shaderpropertyname;
    *slot = -1;
    Mutex::AutoLock lock(GetLock());
    if (s_Map == nullptr)
        return;
    // The map is ordered by text, so finding a hash means hashing every entry.
    for (const NameMap::value_type& entry : *s_Map)
    {
        if (Hash(entry.first) == hash)
            *slot = entry.second;
    }
}

bool ShaderPropertyName::IsInitialized()
{
    using namespace shaderpropertyname;
    Mutex::AutoLock lock(GetLock());
    return s_Map != nullptr;
}

void ShaderPropertyName::StaticInitialize(void*)
{
    using namespace shaderpropertyname;
    // Intern consults the built-in tables, so they must be ready before the queue is served.
    BuiltinShaderParams::Initialize();
    {
        // One lock spans creating the map and serving the queue: an Init on another thread either
        // queues in time to be served here or finds the map.
        Mutex::AutoLock lock(GetLock());
        s_Map = VORNA_NEW(NameMap, kMemShader)();
        s_Names = VORNA_NEW(dynamic_array<const char*>, kMemShader)(kMemDynamicArray);
        for (int32_t i = 0; i < s_PendingCount; ++i)
            *s_Pending[i].slot = Intern(s_Pending[i].name);
    }
    SetShaderPropertyNameInterner(InternForDevice, ShaderPropertyName::GetName);
}

void ShaderPropertyName::StaticCleanup(void*)
{
    using namespace shaderpropertyname;
    SetShaderPropertyNameInterner(nullptr, nullptr);
    {
        Mutex::AutoLock lock(GetLock());
        if (s_Map == nullptr)
            return;
        // The map holds every copy, built-in names included; s_Names repeats some of these
        // pointers, so freeing through it too would free them twice.
        for (const NameMap::value_type& entry : *s_Map)
            VORNA_FREE(kMemShader, const_cast<char*>(entry.first));
        VORNA_DELETE(s_Map, kMemShader);
        VORNA_DELETE(s_Names, kMemShader);
        s_Map = nullptr;
        s_Names = nullptr;
    }
    BuiltinShaderParams::Cleanup();
}
