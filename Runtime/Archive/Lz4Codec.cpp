/*
 * Adapts the 64-bit lengths of the codec interface to the int-based LZ4 block functions, and turns
 * their int results into a success flag plus a length.
 */
#include "Runtime/Archive/Lz4Codec.h"

#include <lz4.h>

uint64_t Lz4Compressor::GetMaxCompressedSize(uint64_t size)
{
    // Above LZ4's largest input size there is no valid bound, and 0 says so. Otherwise 131072
    // bytes give 131072 + 514 + 16 = 131602.
    if (size > 0x7E000000u)
        return 0;
    return size + size / 255 + 16;
}

bool Lz4Compressor::Compress(const void* input, uint64_t inputLength, void* output, uint64_t* outputLength, uint32_t)
{
    // Both lengths are narrowed to int below, so larger ones are refused first.
    if (inputLength >= 0x7FFFFFFFu || *outputLength >= 0x7FFFFFFFu)
        return false;
    int result = LZ4_compress_default(static_cast<const char*>(input), static_cast<char*>(output), int(inputLength),
                                      int(*outputLength));
    *outputLength = result > 0 ? uint64_t(result) : 0;
    return result > 0;
}

bool Lz4Decompressor::Decompress(const void* input, uint64_t* inputLength, void* output, uint64_t* outputLength)
{
    if (*inputLength > 0x7FFFFFFEu || *outputLength > 0x7FFFFFFEu)
        return false;
    int result = LZ4_decompress_safe(static_cast<const char*>(input), static_cast<char*>(output), int(*inputLength),
                                     int(*outputLength));
    *outputLength = result > 0 ? uint64_t(result) : 0;
    // Negative results mean malformed input or too little room; a block that decodes to zero bytes
    // also counts as failure.
    return result > 0;
}
