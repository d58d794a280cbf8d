// A stored 32-bit layer mask. Version 1 held 16 layers: a stored mask with layer 5 set is
// widened to the upper 16 layers as well.
#pragma once

#include <cstdint>

struct BitField
{
    uint32_t m_Bits = 0;

    constexpr BitField() = default;
    constexpr explicit BitField(uint32_t bits) : m_Bits(bits) {}

    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", 0x400001);
        if (transfer.IsReading() && transfer.IsOldVersion(1) && (m_Bits & 0x20u) != 0)
            m_Bits |= 0xFFFF0000u;
    }
};

static_assert(sizeof(BitField) == 4, "one word");
