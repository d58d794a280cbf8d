// Conversion between UTF-8 (engine strings) and UTF-16 (managed strings).
//
// UTF-8 input is decoded one character at a time; code points above U+FFFF become the
// single unit U+FFFD (no surrogate pairs are produced). UTF-16 input pairs surrogates;
// unpaired surrogates are refused in strict mode and encoded unchanged in lenient mode.
#pragma once

#include <cstddef>
#include <cstdint>

enum ConversionResult : int32_t
{
    kConversionOK = 0,
    kConversionSourceExhausted = 1, // the source ends in the middle of a character
    kConversionTargetExhausted = 2,
    kConversionSourceIllegal = 3,
};

enum ConversionFlags : int32_t
{
    kConversionStrict = 0,
    kConversionLenient = 1,
};

// Both cursors advance; on a failure they stand before the character concerned. No
// target bound is tested: the target needs one unit per source byte.
ConversionResult ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                                    ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const uint16_t** sourceStart, const uint16_t* sourceEnd, uint8_t** targetStart,
                                    uint8_t* targetEnd, ConversionFlags flags);

// One character of length bytes (1 to 4): trailing bytes 0x80-0xBF, the first of them
// further limited after 0xE0, 0xED, 0xF0 and 0xF4, the lead byte below 0x80 or 0xC2-0xF4.
bool IsLegalUTF8(const uint8_t* bytes, int32_t length);

// Lenient conversion; false with a count of 0 when the input holds an illegal sequence.
// A character cut off at the end ends the conversion (true, the units so far).
// The output needs one unit per input byte.
bool UTF8ToUTF16(const char* utf8, size_t byteCount, uint16_t* utf16, size_t* unitCount);
// Lenient conversion, never fails; the output needs 4 bytes per input unit.
bool UTF16ToUTF8(const uint16_t* utf16, size_t unitCount, char* utf8, size_t* byteCount);
