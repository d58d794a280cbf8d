// What the texture upload needs from the texture module above this one: format sizes, the
// CPU decompressor and the image converter. The texture module installs it at start-up;
// without it only the formats the device stores unchanged could be sized, so uploads refuse.
#pragma once

#include <cstdint>

struct TextureCodecGLES
{
    // Bytes of one image (one level of one face or slice) of the format.
    uint32_t (*imageSize)(int32_t width, int32_t height, int32_t format);
    // The smallest width and height a buffer of the format is sized for.
    int32_t (*minimumSize)(int32_t format);
    bool (*isCompressed)(int32_t format);
    // The console warning of a compressed format decompressed on the CPU.
    void (*warnDecompressing)(int32_t format);
    // One image into 8-bit R, G, B, A pixels; false when the format is not decoded.
    bool (*decompress)(int32_t format, int32_t width, int32_t height, const void* source, uint32_t sourceBytes,
                       void* destination);
    // One image converted between two formats with channel layouts; false otherwise.
    bool (*convert)(int32_t sourceFormat, int32_t destinationFormat, int32_t width, int32_t height, const void* source,
                    void* destination);
};

namespace GLES
{
// Null uninstalls.
void SetTextureCodec(const TextureCodecGLES* codec);
const TextureCodecGLES* GetTextureCodec();
}
