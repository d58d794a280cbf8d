// Engine-side forms of the managed value types that have no engine struct of the same
// serialized shape: the packed colour that keeps its byte order in every stream, and the
// layer mask.
#pragma once

#include <cstdint>

#include "Runtime/Serialize/SwapEndian.h"

// Four bytes r, g, b, a. The "rgba" word is the bytes as they lie in memory; a swapped
// stream reverses the word, so it is reversed back and the bytes keep their stored order.
struct ScriptColor32
{
    uint32_t rgba = 0;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(rgba, "rgba", 1);
        if (transfer.IsReading() && transfer.ConvertEndianess())
            SwapEndianInPlace(rgba);
    }
};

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

static_assert(sizeof(ScriptColor32) == 4 && sizeof(ScriptLayerMask) == 4, "managed layout");
