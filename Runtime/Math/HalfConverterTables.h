// Float to half-float conversion through two 256-entry tables indexed by the float's exponent
// byte. Mantissa bits below the half's precision are dropped, not rounded.
#pragma once

#include <cstdint>
#include <cstring>

struct HalfConverterTables
{
    uint16_t base[256];
    uint8_t shift[256];
    bool filled;

    // Callers test the filled flag first.
    void Initialize();

    uint16_t FloatToHalf(float f) const
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof(bits));
        uint32_t exponent = (bits >> 23) & 0xff;
        uint32_t sign = (bits >> 16) & 0x8000;
        return static_cast<uint16_t>(base[exponent] | sign | ((bits & 0x7fffff) >> shift[exponent]));
    }
};

// The process's tables, filled on first use.
const HalfConverterTables& GetHalfConverterTables();
