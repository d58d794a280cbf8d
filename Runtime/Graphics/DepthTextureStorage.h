// What the two textures with a depth (2D arrays and volumes) share: one plain block of pixel
// memory, the upload state, and the awake, reload and copy rules over them.
#pragma once

#include <cstdint>

class ImageView;
class Texture;

struct DepthTextureStorage
{
    uint8_t* memory = nullptr;
    uint32_t dataSize = 0;
    bool uploaded = false;
    bool readable = true;
    bool unreloadable = false;

    ~DepthTextureStorage() { Free(); }
    // New memory of the size (32-byte aligned, texture label), every byte the fill; null when the
    // memory cannot be had.
    static uint8_t* AllocateFilled(uint64_t size, uint8_t fill);
    void Replace(uint8_t* newMemory, uint32_t newSize);
    void Free();

    // The device texture goes unless it cannot be rebuilt and the release is not forced.
    void ReleaseDeviceTexture(Texture& texture, bool force);
    bool CanReupload(const Texture& texture) const;
    // Level 0 of slice 0 (width x height) blitted into the image; false without memory.
    bool CopyToImage(ImageView& image, int32_t width, int32_t height, int32_t format, int32_t blitMode) const;
};
