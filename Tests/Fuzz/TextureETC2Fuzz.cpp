// The CPU decoder of ETC2 punch-through and EAC-alpha blocks (TextureImageFuzzing.h).
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/TextureImageFuzzing.h"

namespace
{
constexpr TextureFormat kFormats[] = {kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8};

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    return ReadFuzzedTextureImage(data, size, kFormats, sizeof(kFormats) / sizeof(kFormats[0]), digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
