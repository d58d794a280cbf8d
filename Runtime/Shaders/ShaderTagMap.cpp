/*
 * Interns tag texts in one ordered map that ignores case and hands out ids in order of first use.
 * Initialize seeds the built-ins so that their ids equal the header's constants, and GetTagId
 * triggers it when no map exists yet. The map owns a copy of each text until Cleanup, which also
 * ends the life of names from GetTagName.
 */
#include "Runtime/Shaders/ShaderTagMap.h"

#include <cstring>
#include <map>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Word.h"

namespace shadertagmap
{
struct LessIgnoreCase
{
    bool operator()(const char* a, const char* b) const { return CompareStringsIgnoreCase(a, b) < 0; }
};
using TagMap = std::map<const char*, int32_t, LessIgnoreCase>;

TagMap* s_Map = nullptr;

// Position is the id, so the order must match the enum: "QUEUE" is entry 7, kShaderTagQueue. A
// repeat differing only in case would shift later ids.
const char* const kBuiltinTags[kShaderTagBuiltinCount] = {
    "LIGHTMODE", "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex",         "VertexLM",      "VertexLMRGBM", "true",
    "QUEUE",     "REQUIREOPTIONS", "FORCENOSHADOWCASTING", "IGNOREPROJECTOR", "SHADOWSUPPORT", "PASSFLAGS",
};
}

void ShaderTagMap::Initialize()
{
    using namespace shadertagmap;
    if (s_Map != nullptr)
        return;
    s_Map = VORNA_NEW(TagMap, kMemShader)();
    // The map pointer is already set, so GetTagId does not call back into Initialize.
    for (const char* tag : kBuiltinTags)
        GetTagId(tag);
}

void ShaderTagMap::Cleanup()
{
    using namespace shadertagmap;
    if (s_Map == nullptr)
        return;
    for (const TagMap::value_type& entry : *s_Map)
        VORNA_FREE(kMemShader, const_cast<char*>(entry.first));
    VORNA_DELETE(s_Map, kMemShader);
    s_Map = nullptr;
}

int32_t ShaderTagMap::GetTagId(const char* text)
{
    using namespace shadertagmap;
    if (s_Map == nullptr)
        Initialize();
    TagMap::iterator found = s_Map->find(text);
    if (found != s_Map->end())
        return found->second;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(VORNA_MALLOC(kMemShader, length + 1));
    std::memcpy(copy, text, length + 1);
    // Entries are never removed singly, so the size is the next free id.
    const int32_t id = int32_t(s_Map->size());
    s_Map->emplace(copy, id);
    return id;
}

const char* ShaderTagMap::GetTagName(int32_t id)
{
    using namespace shadertagmap;
    if (s_Map != nullptr)
    {
        for (const TagMap::value_type& entry : *s_Map)
        {
            if (entry.second == id)
                return entry.first;
        }
    }
    return "<unknown tag>";
}
