// VornaEngine.LayerMask: one 32-bit integer, bit n set meaning layer n is included.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class String;
}

namespace VornaEngine
{
struct LayerMask
{
    int32_t m_Mask;

    static int32_t ToInt(const LayerMask& mask) { return mask.m_Mask; }
    static LayerMask FromInt(int32_t value) { return LayerMask{value}; }
    // The index of the layer with that name (exact, case-sensitive), -1 when none has it.
    static int32_t NameToLayer(System::String* name);
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::LayerMask)
