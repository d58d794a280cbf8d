// The one pool of short-lived render textures (grab passes, image effects, blits, script
// temporaries). A released texture stays created and goes to the next request with the same
// description; one nobody asked for during the maximum age is destroyed. Free entries and the
// in-use map's nodes come from two fixed-block pools, so a warm pool allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class RenderTexture;
class TemporaryRenderTexturePoolState;

// Two requests match when all nine values are equal.
struct TempRenderTextureDesc
{
    int32_t depthFormat;
    int32_t colorFormat;
    int32_t dimension;
    bool sRGB;
    uint8_t padding0[3];
    int32_t vrUsage;
    int32_t antiAliasing;
    bool depthSurfaceOption;
    uint8_t padding1[3];
    int32_t width;
    int32_t height;

    bool operator==(const TempRenderTextureDesc& other) const;
};

enum : uint32_t
{
    kTempRTFlagCube = 1,
    // Created lazily; a reused texture's contents are discarded.
    kTempRTFlagLazyDiscard = 2,
    kTempRTFlagDepthSurfaceOption = 4,
};

class TemporaryRenderTexturePool
{
public:
    TemporaryRenderTexturePool();
    ~TemporaryRenderTexturePool();
    TemporaryRenderTexturePool(const TemporaryRenderTexturePool&) = delete;
    TemporaryRenderTexturePool& operator=(const TemporaryRenderTexturePool&) = delete;

    // A side below 1 takes the current camera's (a negative one divided by its magnitude); null
    // for a cube so sized, without a camera, for anti-aliasing other than 1, 2, 4 or 8 and for a
    // cube that is not square and a power of two.
    RenderTexture* Acquire(int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat, uint32_t flags,
                           int32_t readWrite, int32_t vrUsage, int32_t antiAliasing);
    // Null does nothing; a texture not handed out is reported and ignored.
    void Release(RenderTexture* texture);
    // One frame more: free textures older than the maximum age are destroyed.
    void Update(int32_t maximumAge);
    // Destroys every texture of the pool, in use or free.
    void Cleanup();

    int32_t GetDefaultVRUsage() const { return m_DefaultVRUsage; }
    void SetDefaultVRUsage(int32_t usage) { m_DefaultVRUsage = usage; }
    int32_t GetFrameCounter() const { return m_FrameCounter; }
    size_t GetFreeCount() const;
    size_t GetInUseCount() const;

private:
    TemporaryRenderTexturePoolState* m_State;
    int32_t m_DefaultVRUsage = 0;
    int32_t m_NameCounter = 0;
    int32_t m_FrameCounter = 0;
};

// Made on first use.
TemporaryRenderTexturePool& GetTemporaryRenderTexturePool();
// Null once destroyed or before first use.
TemporaryRenderTexturePool* GetTemporaryRenderTexturePoolForCleanup();
void CreateTemporaryRenderTexturePool();
// Frees the record; its textures were destroyed by Cleanup before.
void DestroyTemporaryRenderTexturePool();
// The engine's calls: the frame's aging (15), the scene load's (0) and clean-up before the
// objects go. Installed with the render-texture class.
void InstallTemporaryRenderTexturePoolCallbacks();
void RemoveTemporaryRenderTexturePoolCallbacks();
