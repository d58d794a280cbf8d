#include "Runtime/Utilities/UnicodeConversion.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
// Trailing bytes by lead byte: 0x00-0xBF 0, 0xC0-0xDF 1, 0xE0-0xEF 2, 0xF0-0xF7 3,
// 0xF8-0xFB 4, 0xFC-0xFF 5.
inline int TrailingBytes(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Removes the lead-byte marks and trailing-byte tags folded in by the accumulation.
const uint32_t kOffsetsFromUTF8[6] = { 0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u };
const uint8_t kFirstByteMark[7] = { 0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC };

constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kHighSurrogateStart = 0xD800;
constexpr uint32_t kHighSurrogateEnd = 0xDBFF;
constexpr uint32_t kLowSurrogateStart = 0xDC00;
constexpr uint32_t kLowSurrogateEnd = 0xDFFF;
}

bool IsLegalUTF8(const uint8_t* bytes, int32_t length)
{
    if (length < 1 || length > 4)
        return false;
    const uint8_t lead = bytes[0];
    for (int32_t i = 1; i < length; ++i)
    {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return false;
    }
    if (length >= 2)
    {
        const uint8_t first = bytes[1];
        switch (lead)
        {
            case 0xE0: if (first < 0xA0) return false; break;
            case 0xED: if (first >= 0xA0) return false; break;
            case 0xF0: if (first < 0x90) return false; break;
            case 0xF4: if (first >= 0x90) return false; break;
            default: break;
        }
    }
    if (lead >= 0x80 && lead < 0xC2)
        return false;
    return lead <= 0xF4;
}

ConversionResult ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                                    ConversionFlags flags)
{
    ConversionResult result = kConversionOK;
    const uint8_t* source = *sourceStart;
    uint16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        // Runs of ASCII widen unit for unit, sixteen or eight bytes at a time while no high bit
        // shows.
#if defined(__SSE2__)
        while (sourceEnd - source >= 16)
        {
            const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
            if (_mm_movemask_epi8(sixteen) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_unpacklo_epi8(sixteen, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 8), _mm_unpackhi_epi8(sixteen, _mm_setzero_si128()));
            source += 16;
            target += 16;
        }
#endif
        while (sourceEnd - source >= 8)
        {
            uint64_t eight;
            std::memcpy(&eight, source, 8);
            if ((eight & 0x8080808080808080ull) != 0)
                break;
            for (int i = 0; i < 8; ++i)
                target[i] = source[i];
            source += 8;
            target += 8;
        }
        while (source < sourceEnd && *source < 0x80)
            *target++ = *source++;
        if (source == sourceEnd)
            break;
        const int extra = TrailingBytes(*source);
        if (extra >= sourceEnd - source)
        {
            result = kConversionSourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, extra + 1))
        {
            result = kConversionSourceIllegal;
            break;
        }
        const uint8_t* characterStart = source;
        uint32_t ch = 0;
        for (int i = 0; i < extra; ++i)
        {
            ch += *source++;
            ch <<= 6;
        }
        ch += *source++;
        ch -= kOffsetsFromUTF8[extra];

        if (ch <= 0xFFFF)
        {
            if (ch >= kHighSurrogateStart && ch <= kLowSurrogateEnd)
            {
                if (flags == kConversionStrict)
                {
                    source = characterStart;
                    result = kConversionSourceIllegal;
                    break;
                }
                *target++ = static_cast<uint16_t>(kReplacementCharacter);
            }
            else
                *target++ = static_cast<uint16_t>(ch);
        }
        else if (ch >= 0x110000 && flags == kConversionStrict)
        {
            source = characterStart;
            result = kConversionSourceIllegal;
            break;
        }
        else
            *target++ = static_cast<uint16_t>(kReplacementCharacter);
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

ConversionResult ConvertUTF16toUTF8(const uint16_t** sourceStart, const uint16_t* sourceEnd, uint8_t** targetStart,
                                    uint8_t* targetEnd, ConversionFlags flags)
{
    ConversionResult result = kConversionOK;
    const uint16_t* source = *sourceStart;
    uint8_t* target = *targetStart;
    while (source < sourceEnd)
    {
        // Runs of ASCII narrow unit for unit while there is room, eight units at a time while no
        // unit has a bit above the seventh.
#if defined(__SSE2__)
        while (sourceEnd - source >= 8 && targetEnd - target >= 8)
        {
            const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
            const __m128i high = _mm_and_si128(eight, _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(target), _mm_packus_epi16(eight, eight));
            source += 8;
            target += 8;
        }
#endif
        while (source < sourceEnd && *source < 0x80 && target < targetEnd)
            *target++ = static_cast<uint8_t>(*source++);
        if (source == sourceEnd)
            break;
        const uint16_t* unitStart = source;
        uint32_t ch = *source++;
        if (ch >= kHighSurrogateStart && ch <= kHighSurrogateEnd)
        {
            // A high surrogate as the last unit is encoded unchanged in both modes.
            if (source < sourceEnd)
            {
                const uint32_t low = *source;
                if (low >= kLowSurrogateStart && low <= kLowSurrogateEnd)
                {
                    ch = ((ch - kHighSurrogateStart) << 10) + (low - kLowSurrogateStart) + 0x10000;
                    ++source;
                }
                else if (flags == kConversionStrict)
                {
                    source = unitStart;
                    result = kConversionSourceIllegal;
                    break;
                }
            }
        }
        else if (ch >= kLowSurrogateStart && ch <= kLowSurrogateEnd && flags == kConversionStrict)
        {
            source = unitStart;
            result = kConversionSourceIllegal;
            break;
        }

        const int bytes = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
        if (targetEnd - target < bytes)
        {
            source = unitStart;
            result = kConversionTargetExhausted;
            break;
        }
        target += bytes;
        switch (bytes)
        {
            case 4: *--target = static_cast<uint8_t>((ch | 0x80) & 0xBF); ch >>= 6; [[fallthrough]];
            case 3: *--target = static_cast<uint8_t>((ch | 0x80) & 0xBF); ch >>= 6; [[fallthrough]];
            case 2: *--target = static_cast<uint8_t>((ch | 0x80) & 0xBF); ch >>= 6; [[fallthrough]];
            case 1: *--target = static_cast<uint8_t>(ch | kFirstByteMark[bytes]); break;
            default: break;
        }
        target += bytes;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool UTF8ToUTF16(const char* utf8, size_t byteCount, uint16_t* utf16, size_t* unitCount)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    uint16_t* target = utf16;
    const ConversionResult result = ConvertUTF8toUTF16(&source, source + byteCount, &target, kConversionLenient);
    if (result == kConversionSourceIllegal)
    {
        *unitCount = 0;
        return false;
    }
    *unitCount = static_cast<size_t>(target - utf16);
    return true;
}

bool UTF16ToUTF8(const uint16_t* utf16, size_t unitCount, char* utf8, size_t* byteCount)
{
    const uint16_t* source = utf16;
    uint8_t* target = reinterpret_cast<uint8_t*>(utf8);
    ConvertUTF16toUTF8(&source, utf16 + unitCount, &target, target + 4 * unitCount, kConversionLenient);
    *byteCount = static_cast<size_t>(target - reinterpret_cast<uint8_t*>(utf8));
    return true;
}
