// The CPU decoder of PVRTC at 2 and 4 bits per pixel (TextureImageFuzzing.h).
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/TextureImageFuzzing.h"

namespace
{
constexpr TextureFormat kFormats[] = {kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4};

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    return ReadFuzzedTextureImage(data, size, kFormats, sizeof(kFormats) / sizeof(kFormats[0]), digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
