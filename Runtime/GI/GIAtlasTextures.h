// The output textures of one realtime-lightmap atlas that has registered systems: the kit's two
// outputs and the systems' precomputed RGB images. The kit's systems raise the dirty bytes after
// writing into the pixels (on the kit's thread); the GI manager uploads and clears them on the
// main thread once no update is outstanding.
#pragma once

#include <atomic>
#include <cstdint>

class Texture2D;

struct GIAtlasTextures
{
    enum : int32_t
    {
        kSlotCount = 3,
        kDirectionalitySlot = 2,
    };

    int32_t textureIDs[kSlotCount] = {0, 0, 0};
    uint8_t dirty[kSlotCount] = {0, 0, 0};
    // Output bindings pointing into the textures.
    int32_t userCount = 0;
    int32_t referenceCount = 0;

    GIAtlasTextures();

    void SetDirty(int32_t slot) { std::atomic_ref<uint8_t>(dirty[slot]).store(1, std::memory_order_relaxed); }
    // Clears the byte; whether it was set.
    bool TakeDirty(int32_t slot) { return std::atomic_ref<uint8_t>(dirty[slot]).exchange(0, std::memory_order_relaxed) != 0; }
    void AddUser() { std::atomic_ref<int32_t>(userCount).fetch_add(1, std::memory_order_acq_rel); }
    void RemoveUser() { std::atomic_ref<int32_t>(userCount).fetch_sub(1, std::memory_order_acq_rel); }
    int32_t GetUserCount() const { return std::atomic_ref<int32_t>(const_cast<int32_t&>(userCount)).load(std::memory_order_acquire); }
};

// Label GI. Release destroys the textures, unless the record is in use (an error then, the
// textures stay), and frees the record.
GIAtlasTextures* CreateGIAtlasTextures();
void ReleaseGIAtlasTextures(GIAtlasTextures* atlas);

// A hidden RGBA8 texture without mips, zeroed and uploaded: kinds 2 and 3 hold RGBM output (lightmap
// format 2, sampled without sRGB decoding), the others colour (format 0, colour space 1); kinds
// 0, 1, 2 and 7 are point-filtered.
Texture2D* CreateGITexture(int32_t width, int32_t height, int32_t kind, const char* name);
