// PNG through libpng, decoded into the format texture image loading asks for (ImageFuzzing.h).
#include "Runtime/Graphics/ImageDecoder.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/ImageFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    PngDecoder decoder;
    return ReadFuzzedImage(decoder, data, size, kTexFormatARGB32, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
