// The texture caches movie frames and cache-backed render targets become textures through: a
// cache bound to the selected API (the main display's GLES context, or the Metal device chosen
// at launch) and cache textures made from BGRA pixel buffers. Here a cache texture is filled
// from its buffer's memory when made (the one copy a software decoder cannot avoid): on GLES a
// texture of format 0x80E1 where the context reads BGRA, else swizzled on upload; on Metal a
// BGRA8Unorm (80) texture filled by the layer's region upload.
#pragma once

#include <cstdint>
#include <memory>

class CVPixelBuffer;
class MetalDevice;
class MetalTexture;

class CVTextureCache
{
public:
    bool IsMetal() const { return m_Metal != nullptr; }
    const std::shared_ptr<MetalDevice>& GetMetalDevice() const { return m_Metal; }

private:
    friend std::shared_ptr<CVTextureCache> CreateCVTextureCache();
    std::shared_ptr<MetalDevice> m_Metal;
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
    std::shared_ptr<MetalTexture> m_Metal;
};

// A cache for the selected rendering API; null (printed) without a GLES device or Metal device.
std::shared_ptr<CVTextureCache> CreateCVTextureCache();
// Lets go of the textures no one holds any more: here each one goes with its last holder, so
// there is nothing left to flush.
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
