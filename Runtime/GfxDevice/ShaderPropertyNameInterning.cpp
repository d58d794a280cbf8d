#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"

#include <unordered_map>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Parameter sets are built on loading threads, so the table is guarded.
struct ShaderPropertyNameTable
{
    Mutex mutex;
    std::unordered_map<core::string, int32_t> ids;
    dynamic_array<const core::string*> names{kMemShader};
};

ShaderPropertyNameTable& GetShaderPropertyNameTable()
{
    static ShaderPropertyNameTable s_Table;
    return s_Table;
}
}

int32_t InternShaderPropertyName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return -1;
    BuiltinShaderParams::Initialize();
    int32_t builtin = BuiltinShaderParams::FindByName(name);
    if (builtin >= 0)
        return int32_t(kShaderPropBuiltinVectorBit | uint32_t(builtin));
    builtin = BuiltinShaderParams::FindMatrixByName(name);
    if (builtin >= 0)
        return int32_t(kShaderPropBuiltinMatrixBit | uint32_t(builtin));
    builtin = BuiltinShaderParams::FindTextureByName(name);
    if (builtin >= 0)
        return int32_t(kShaderPropBuiltinTextureBits | uint32_t(builtin));
    ShaderPropertyNameTable& table = GetShaderPropertyNameTable();
    Mutex::AutoLock lock(table.mutex);
    auto inserted = table.ids.emplace(name, int32_t(table.names.size()));
    if (inserted.second)
        table.names.push_back(&inserted.first->first);
    return inserted.first->second;
}

const char* GetInternedShaderPropertyName(int32_t id)
{
    if (id == -1)
        return nullptr;
    const uint32_t bits = uint32_t(id) & 0xC0000000u;
    const int32_t index = int32_t(uint32_t(id) & 0x3FFFFFFFu);
    if (bits == kShaderPropBuiltinVectorBit)
        return GetBuiltinVectorParamName(index);
    if (bits == kShaderPropBuiltinMatrixBit)
        return GetBuiltinMatrixParamName(index);
    if (bits == kShaderPropBuiltinTextureBits)
        return GetBuiltinDefaultTextureName(index);
    ShaderPropertyNameTable& table = GetShaderPropertyNameTable();
    Mutex::AutoLock lock(table.mutex);
    return size_t(index) < table.names.size() ? table.names[size_t(index)]->c_str() : nullptr;
}
