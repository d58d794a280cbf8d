// The CPU decoder of ASTC blocks of every footprint, through libastcenc (TextureImageFuzzing.h).
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/TextureImageFuzzing.h"

namespace
{
// The input's first byte picks an entry by its remainder over the twelve listed, so 14 picks index
// 2, RGB 6x6. Reordering or adding entries changes which format an existing input decodes as.
constexpr TextureFormat kFormats[] = {kTexFormatASTC_RGB_4x4,    kTexFormatASTC_RGB_5x5,    kTexFormatASTC_RGB_6x6,
                                      kTexFormatASTC_RGB_8x8,    kTexFormatASTC_RGB_10x10,  kTexFormatASTC_RGB_12x12,
                                      kTexFormatASTC_RGBA_4x4,   kTexFormatASTC_RGBA_5x5,   kTexFormatASTC_RGBA_6x6,
                                      kTexFormatASTC_RGBA_8x8,   kTexFormatASTC_RGBA_10x10, kTexFormatASTC_RGBA_12x12};

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    return ReadFuzzedTextureImage(data, size, kFormats, sizeof(kFormats) / sizeof(kFormats[0]), digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
