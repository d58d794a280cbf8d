// Engine-side form of the managed layer mask, which has no engine struct of the same
// serialized shape.
#pragma once

#include <cstdint>

// A 32-bit layer mask. Version 1 held 16 layers: a stored mask with bit 5 set is widened to
// the upper 16 layers as well.
struct ScriptLayerMask
{
    uint32_t bits = 0;

    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(bits, "m_Bits", 0x400001);
        if (transfer.IsReading() && transfer.IsOldVersion(1) && (bits & 0x20) != 0)
            bits |= 0xFFFF0000u;
    }
};

static_assert(sizeof(ScriptLayerMask) == 4, "managed layout");
