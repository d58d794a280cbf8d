/*
 * Maps a compression type to a newly allocated codec; more types can be decoded than compressed.
 */
#include "Runtime/Archive/Compression.h"

#include "Runtime/Archive/Lz4Codec.h"
#include "Runtime/Archive/LzmaDecompressor.h"
#include "Runtime/Memory/Allocation.h"

ICompressor* CreateCompressor(uint32_t type, MemoryLabel label)
{
    if (type == kCompressionLZ4)
        return VORNA_NEW(Lz4Compressor, label)();
    return nullptr;
}

IDecompressor* CreateDecompressor(uint32_t type, MemoryLabel label)
{
    // LZ4HC differs only in how the compressor searches for matches, so one decoder reads both.
    if (type == kCompressionLZ4 || type == kCompressionLZ4HC)
        return VORNA_NEW(Lz4Decompressor, label)();
    if (type == kCompressionLZMA)
        return VORNA_NEW(LzmaDecompressor, label)();
    return nullptr;
}
