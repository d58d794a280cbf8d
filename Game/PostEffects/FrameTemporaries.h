// The temporary render textures one frame of a post-effect takes: each goes back to the pool
// when the frame releases it or, at the latest, when the scope ends, however the frame ends (a
// managed exception included), so that no temporary stays in use for good.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
class RenderTexture;
}

namespace PostEffects
{
class FrameTemporaries
{
public:
    FrameTemporaries() = default;
    FrameTemporaries(const FrameTemporaries&) = delete;
    FrameTemporaries& operator=(const FrameTemporaries&) = delete;
    ~FrameTemporaries();

    // Depth 0, bilinear as the pool gives it.
    VornaEngine::RenderTexture* Take(int32_t width, int32_t height, int32_t format);
    // Back to the pool now; null leaves the texture held by no one.
    void Release(VornaEngine::RenderTexture*& texture);

private:
    std::vector<Managed::Ref<VornaEngine::RenderTexture>> m_Held;
};
} // namespace PostEffects
