// One procedural cache file: a 20-byte little-endian header (magic 0xF0000D01, u16 width, u16
// height, the kit's format code, a second format byte kept as it is, the mip count (0 the full
// chain), a zero byte, u32 compressed size C and u32 uncompressed size U), then one LZ4 block of C
// bytes holding the U bytes of every mip level, level 0 first. The folder of a material's files is
// named by the 16 bytes of its content hash, each as a decimal number without separators.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Hash128.h"

constexpr uint32_t kProceduralCacheMagic = 0xF0000D01u;
constexpr size_t kProceduralCacheHeaderBytes = 20;

struct ProceduralCacheHeader
{
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t format = 0;
    uint8_t secondFormat = 0;
    uint8_t mipCount = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
};

core::string GetCacheFolderName(const Hash128& hash);
// "%u.cache" with the output's UID.
core::string GetCacheFileName(const ProceduralOutputDesc& output);
// True for a header of a file of that size that is whole and describes a whole mip chain of a known
// format: the magic, C non-zero and C + 20 the file's size, U no more than an LZ4 block of C bytes can
// hold, sides non-zero, U the chain's size.
bool ParseProceduralCacheHeader(const uint8_t header[kProceduralCacheHeaderBytes], uint64_t fileSize, ProceduralCacheHeader& out);
void WriteProceduralCacheHeader(const ProceduralCacheHeader& header, uint8_t out[kProceduralCacheHeaderBytes]);
// A whole file's bytes into an output whose pixels come from OnMalloc; false (nothing allocated
// that stays) for a file that is not valid or does not decode to exactly U bytes.
bool DecodeProceduralCacheFile(const uint8_t* bytes, size_t size, SubstanceGeneratedOutput& output);
