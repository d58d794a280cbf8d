// JPEG through libjpeg-turbo, decoded into the format texture image loading asks for (ImageFuzzing.h).
#include "Runtime/Graphics/ImageDecoder.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/ImageFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    JpegDecoder decoder;
    return ReadFuzzedImage(decoder, data, size, kTexFormatRGB24, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
