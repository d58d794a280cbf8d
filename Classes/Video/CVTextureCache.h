// The texture caches movie frames and cache-backed render targets become textures through: a
// cache bound to the selected API (the main display's GLES context, or the Metal device chosen
// at launch) and cache textures made from BGRA pixel buffers. Here a cache texture is filled
// from its buffer's memory when made (the one copy a software decoder cannot avoid): on GLES a
// texture of format 0x80E1 where the context reads BGRA, else swizzled on upload; on Metal a
// BGRA8Unorm (80) texture filled by the layer's region upload.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CVPixelBuffer;
class CVTextureCacheTexture;
class MetalDevice;
class MetalTexture;

class CVTextureCache
{
public:
    // The GL textures kept for reuse go with it.
    ~CVTextureCache();
    bool IsMetal() const { return m_Metal != nullptr; }
    const std::shared_ptr<MetalDevice>& GetMetalDevice() const { return m_Metal; }

private:
    friend class CVTextureCacheTexture;
    friend std::shared_ptr<CVTextureCache> CreateCVTextureCache();
    friend void FlushCVTextureCache(const std::shared_ptr<CVTextureCache>&);
    friend std::shared_ptr<CVTextureCacheTexture> CreateTextureFromCVTextureCache(const std::shared_ptr<CVTextureCache>&,
                                                                                  const std::shared_ptr<CVPixelBuffer>&, uint32_t,
                                                                                  uint32_t);
    // A GL texture no one holds, kept so that the next frame of its size fills it in place.
    struct Spare
    {
        uint32_t name = 0;
        uint32_t width = 0;
        uint32_t height = 0;
    };
    std::shared_ptr<MetalDevice> m_Metal;
    // The GLES context takes BGRA pixels (asked once).
    bool m_ReadsBGRA = false;
    std::vector<Spare> m_Spares;
};

class CVTextureCacheTexture
{
public:
    // The GL texture goes with it (on the main display's context).
    ~CVTextureCacheTexture();
    uint32_t GetGLName() const { return m_GLName; }
    const std::shared_ptr<MetalTexture>& GetMetalTexture() const { return m_Metal; }

private:
    friend std::shared_ptr<CVTextureCacheTexture> CreateTextureFromCVTextureCache(const std::shared_ptr<CVTextureCache>&,
                                                                                  const std::shared_ptr<CVPixelBuffer>&, uint32_t,
                                                                                  uint32_t);
    uint32_t m_GLName = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::weak_ptr<CVTextureCache> m_Cache;
    std::shared_ptr<MetalTexture> m_Metal;
};

// A cache for the selected rendering API; null (printed) without a GLES device or Metal device.
std::shared_ptr<CVTextureCache> CreateCVTextureCache();
// Lets go of the GL textures no one holds but the one kept for the next frame (a GL texture given
// up returns to its cache; a Metal one goes with its last holder, as the GPU may still read it).
void FlushCVTextureCache(const std::shared_ptr<CVTextureCache>& cache);
// A texture of the pixel buffer's image 0; null (printed) on failure.
std::shared_ptr<CVTextureCacheTexture> CreateTextureFromCVTextureCache(const std::shared_ptr<CVTextureCache>& cache,
                                                                       const std::shared_ptr<CVPixelBuffer>& buffer, uint32_t width,
                                                                       uint32_t height);
// The GL texture name; asserts the API is not Metal.
uint32_t GetGLTextureFromCVTextureCache(const CVTextureCacheTexture& texture);
// The Metal texture; asserts the API is Metal.
MetalTexture* GetMetalTextureFromCVTextureCache(const CVTextureCacheTexture& texture);
// The native handle: the Metal texture's pointer, or the GL name widened to pointer size.
uintptr_t GetTextureFromCVTextureCache(const CVTextureCacheTexture& texture);
// A BGRA pixel buffer of the size, compatible with the selected API; null on failure.
std::shared_ptr<CVPixelBuffer> CreateCVPixelBuffer(uint32_t width, uint32_t height);
// A rendering-size colour target backed by a pixel buffer: the buffer (given back through
// pixelBuffer) and the cache's texture over it; null when either cannot be made.
std::shared_ptr<CVTextureCacheTexture> CreateCacheBackedTarget(const std::shared_ptr<CVTextureCache>& cache, uint32_t width, uint32_t height,
                                                               std::shared_ptr<CVPixelBuffer>& pixelBuffer);
