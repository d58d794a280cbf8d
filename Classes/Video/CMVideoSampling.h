// The texture-cache state of a movie's frames: the cache, the texture of the last frame and that
// frame's pixel buffer, at most one of each held at a time.
#pragma once

#include <cstdint>
#include <memory>

class CVPixelBuffer;
class CVTextureCache;
class CVTextureCacheTexture;
struct MediaSampleBuffer;

struct CMVideoSampling
{
    std::shared_ptr<CVTextureCache> cvTextureCache;
    std::shared_ptr<CVTextureCacheTexture> cvTextureCacheTexture;
    std::shared_ptr<CVPixelBuffer> cvImageBuffer;
    // The native handle of cvTextureCacheTexture (0 without one), kept for the per-frame poll.
    uintptr_t texture = 0;
};

// All three cleared, then the cache made for the selected API.
void InitVideoSampling(CMVideoSampling& sampling);
void ReleaseVideoSampling(CMVideoSampling& sampling);
// The native handle of a texture of the sample's frame (its width and height reported), or 0.
uintptr_t SampleVideoBuffer(CMVideoSampling& sampling, const MediaSampleBuffer& buffer, int32_t* width, int32_t* height);
// The handle of the last frame's texture, 0 when there is none.
inline uintptr_t LastSampledVideoTexture(const CMVideoSampling& sampling)
{
    return sampling.texture;
}
