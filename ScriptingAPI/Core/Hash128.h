// VornaEngine.Hash128: a 128-bit hash as four 32-bit words.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class Object;
class String;
}

namespace VornaEngine
{
struct Hash128
{
    uint32_t word0;
    uint32_t word1;
    uint32_t word2;
    uint32_t word3;

    // The four words in that order.
    static Hash128 Construct(uint32_t u0, uint32_t u1, uint32_t u2, uint32_t u3) { return Hash128{u0, u1, u2, u3}; }
    // 32 lowercase hexadecimal digits of the sixteen bytes in memory order.
    Managed::Ref<System::String> FormatDigits() const;
    // Only a boxed Hash128 with the same words is equal.
    bool EqualsObject(System::Object* other) const;
    static bool OperatorEquals(const Hash128& a, const Hash128& b);
    int32_t HashValue() const { return static_cast<int32_t>(word0 ^ word1 ^ word2 ^ word3); }

    static Managed::Ref<System::String> Internal_Hash128ToString(uint32_t d0, uint32_t d1, uint32_t d2, uint32_t d3);
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Hash128)
