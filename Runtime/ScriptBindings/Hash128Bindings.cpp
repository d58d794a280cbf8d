// Engine side of VornaEngine.Hash128's internal call: the hash's text form.
#include <cstdio>
#include <cstring>

#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace Hash128Bindings
{
// The sixteen bytes in memory order (each word little-endian, the first word first), two
// lowercase hexadecimal digits each.
ScriptingStringPtr Internal_Hash128ToString(uint32_t word0, uint32_t word1, uint32_t word2, uint32_t word3)
{
    const uint32_t words[4] = {word0, word1, word2, word3};
    char text[33];
    for (int32_t i = 0; i < 16; ++i)
    {
        const uint8_t byte = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
        std::snprintf(text + 2 * i, 3, "%02hhx", byte);
    }
    return ScriptingStringNew(text);
}
}

void RegisterHash128Bindings()
{
    RegisterInternalCall("VornaEngine.Hash128::Internal_Hash128ToString",
                         reinterpret_cast<const void*>(&Hash128Bindings::Internal_Hash128ToString));
}
