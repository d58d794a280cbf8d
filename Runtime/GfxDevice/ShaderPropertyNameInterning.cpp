/*
 * Keeps two function pointers, one from name to id and one from id to name, and forwards each call
 * to the installed one.
 */
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"

#include <atomic>

#include "Runtime/Utilities/Logging.h"

namespace shaderpropertynameinterning
{
// Installed on the main thread at start-up, read by loading threads.
std::atomic<ShaderPropertyNameInterner> s_Interner{nullptr};
std::atomic<ShaderPropertyNameLookup> s_Lookup{nullptr};
}

void SetShaderPropertyNameInterner(ShaderPropertyNameInterner interner, ShaderPropertyNameLookup lookup)
{
    // The release store pairs with the acquire load in the reader, so a thread that sees the
    // function also sees what was written before it was installed.
    shaderpropertynameinterning::s_Interner.store(interner, std::memory_order_release);
    shaderpropertynameinterning::s_Lookup.store(lookup, std::memory_order_release);
}

int32_t InternShaderPropertyName(const char* name)
{
    const ShaderPropertyNameInterner interner = shaderpropertynameinterning::s_Interner.load(std::memory_order_acquire);
    if (interner == nullptr)
    {
        ErrorString("Shader property names are interned before the property-name table exists");
        return -1;
    }
    return interner(name);
}

const char* GetShaderPropertyNameText(int32_t id)
{
    // One load into a local keeps the null test and the call on the same pointer.
    const ShaderPropertyNameLookup lookup = shaderpropertynameinterning::s_Lookup.load(std::memory_order_acquire);
    return lookup != nullptr ? lookup(id) : "<noninit>";
}
