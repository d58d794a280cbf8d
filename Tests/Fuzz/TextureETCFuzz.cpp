// The CPU decoder of ETC1 and ETC2 colour blocks (TextureImageFuzzing.h).
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/TextureImageFuzzing.h"

namespace
{
constexpr TextureFormat kFormats[] = {kTexFormatETC_RGB4, kTexFormatETC2_RGB};

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    return ReadFuzzedTextureImage(data, size, kFormats, sizeof(kFormats) / sizeof(kFormats[0]), digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
