// What a device's texture upload and read-back need from the texture module above the device:
// format sizes, the CPU decompressor and the image converter. The texture module installs it at
// start-up; without it only the formats a device stores unchanged could be sized, so uploads refuse.
#pragma once

#include <cstdint>

class ImageReference;

// The pixels of an image the device reads back into.
struct TextureCodecPixels
{
    int32_t format;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    uint8_t* data;
};

struct TextureCodec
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
    // The image's format, size, row pitch and pixels; false for an image without pixels.
    bool (*describeImage)(const ImageReference& image, TextureCodecPixels& pixels);
};

// Null uninstalls.
void SetTextureCodec(const TextureCodec* codec);
const TextureCodec* GetTextureCodec();
