#include "Tests/Fuzz/ImageFuzzing.h"

#include <cstdlib>

#include "Runtime/Graphics/ImageDecoder.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
// Texture2D's largest side; larger headers are the texture's to refuse, not the decoder's.
constexpr uint64_t kMaxPixels = 16384ull * 16384ull;
// Pixels the search decodes: a header promising more costs the time of the memory, not of the
// decoder's code.
constexpr uint64_t kMaxDecodedPixels = 1ull << 22;

bool Failed(const ImageDecoder& decoder, std::string& digest)
{
    if (decoder.GetErrorText().empty() || decoder.GetWidth() != 0 || decoder.GetHeight() != 0)
        std::abort();
    digest.append("failed: ");
    digest.append(decoder.GetErrorText().c_str());
    return true;
}
} // namespace

bool ReadFuzzedImage(ImageDecoder& decoder, const uint8_t* data, size_t size, TextureFormat format, std::string& digest)
{
    decoder.InitFromMemory(data, size);
    if (decoder.HasFailed())
        return Failed(decoder, digest);
    const uint64_t width = decoder.GetWidth(), height = decoder.GetHeight();
    AppendToDigest(digest, width);
    AppendToDigest(digest, height);
    if (width * height > kMaxPixels || width * height > kMaxDecodedPixels || width * height == 0)
        return true;
    const size_t rowBytes = GetRowBytesForFormat(int32_t(width), format);
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(rowBytes * height));
    decoder.ReadPixels(pixels, rowBytes, 1, format);
    if (decoder.HasFailed())
    {
        std::free(pixels);
        return Failed(decoder, digest);
    }
    digest.append(reinterpret_cast<const char*>(pixels), rowBytes * height);
    std::free(pixels);
    return true;
}
