/*
 * Builds a decode request from a five-byte header and the data after it, decodes into a buffer
 * prefilled with one known byte, and aborts if a refused decode changed that buffer; inputs too
 * short for the header or the chosen image return early with the digest unchanged.
 */
#include "Tests/Fuzz/TextureImageFuzzing.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Graphics/TextureDecompression.h"

namespace
{
constexpr size_t kHeaderBytes = 5;
constexpr uint8_t kUntouched = 0xA5;
} // namespace

bool ReadFuzzedTextureImage(const uint8_t* data, size_t size, const TextureFormat* formats, int32_t formatCount, std::string& digest)
{
    if (size < kHeaderBytes)
        return true;
    const TextureFormat format = formats[data[0] % formatCount];
    // Up to 64 x 64 pixels: the decoders' work is per block, and larger images only slow the search.
    const int32_t width = data[1] % 64 + 1, height = data[2] % 64 + 1;
    // The destination is mostly the image itself, sometimes smaller or larger than it.
    const int32_t rowLength = data[3] < 192 ? width : data[3] % 70 + 1;
    // A byte of 100 keeps the image's height, while 200 gives 200 % 70 + 1 = 61 rows whatever the
    // height.
    const int32_t rows = data[4] < 192 ? height : data[4] % 70 + 1;
    const uint8_t* source = data + kHeaderBytes;
    const uint32_t sourceBytes = static_cast<uint32_t>(size - kHeaderBytes);
    if (sourceBytes < GetDecompressionSourceSize(format, width, height))
        return true;

    const size_t destinationBytes = static_cast<size_t>(rowLength) * rows * 4;
    uint8_t* destination = static_cast<uint8_t*>(std::malloc(destinationBytes));
    // The fill also gives pixels the decoder leaves alone a fixed value, so the digest doesn't
    // depend on what malloc returned.
    std::memset(destination, kUntouched, destinationBytes);
    const bool decoded = DecompressTextureImage(format, width, height, source, sourceBytes, rowLength, rows, destination);
    if (!decoded)
    {
        for (size_t i = 0; i < destinationBytes; ++i)
        {
            if (destination[i] != kUntouched)
                std::abort();
        }
    }
    digest.assign(decoded ? "1" : "0");
    digest.append(reinterpret_cast<const char*>(destination), destinationBytes);
    std::free(destination);
    return true;
}
