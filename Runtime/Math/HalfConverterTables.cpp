/*
 * Fills, for each float exponent byte, the half's base bits and the mantissa shift that
 * FloatToHalf combines, and hands out one shared instance.
 */
#include "Runtime/Math/HalfConverterTables.h"

void HalfConverterTables::Initialize()
{
    for (int i = 0; i < 256; ++i)
    {
        int e = i - 127;
        if (e < -24)
        {
            base[i] = 0;
            // Shifting by 24 clears the whole 23-bit mantissa.
            shift[i] = 24;
        }
        else if (e < -14)
        {
            // Subnormal halves store the implicit leading one explicitly: e = -15 gives base
            // 0x0200 and shift 14.
            base[i] = static_cast<uint16_t>(0x0400 >> (-e - 14));
            shift[i] = static_cast<uint8_t>(-e - 1);
        }
        else if (e <= 15)
        {
            base[i] = static_cast<uint16_t>((e + 15) << 10);
            shift[i] = 13;
        }
        else if (e < 128)
        {
            base[i] = 0x7c00;
            shift[i] = 24;
        }
        else
        {
            base[i] = 0x7c00;
            shift[i] = 13;
        }
    }
    filled = true;
}

const HalfConverterTables& GetHalfConverterTables()
{
    static HalfConverterTables s_Tables = [] {
        HalfConverterTables tables{};
        tables.Initialize();
        return tables;
    }();
    return s_Tables;
}
